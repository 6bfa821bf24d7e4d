#include "ui/settings/settings_page.h"

#include "model/year_table.h"
#include "shell/app_config.h"
#include "text/gbk.h"
#include "ui/common/fonts.h"
#include "ui/common/page_title.h"
#include "ui/common/qt_text.h"
#include "ui/common/status_flash_label.h"
#include "ui/settings/appearance.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace helvord::ui {

using settings::SettingsBox;

namespace {

QGroupBox* namedGroup(const char* objectName, const char* title, QWidget* parent)
{
    auto* group = new QGroupBox(QString::fromUtf8(title), parent);
    group->setObjectName(QString::fromUtf8(objectName));
    return group;
}

} // namespace

SettingsPage::SettingsPage(settings::SettingsFile& file, shell::TopmostWindow& window, shell::MessageBoxes& boxes,
                           const QString& siteUrl, QWidget* parent)
    : QWidget(parent), file_(file), window_(window), messageBoxes_(boxes)
{
    // The program starts in the system's look, whatever an earlier window of this process chose.
    if (currentAppearance() != settings::AppearanceStyle::Standard) {
        applyAppearance(settings::AppearanceStyle::Standard);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageTitleLabel(QStringLiteral("软件设置"), this));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    layout->addLayout(grid);

    auto* info = namedGroup("F分组框1", "软件信息", this);
    info->setFocusPolicy(Qt::StrongFocus);
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->addWidget(new QLabel(QStringLiteral("软件版本：%1 build %2")
                                        .arg(QString::fromLatin1(shell::kVersion, 4), QString::fromLatin1(shell::kVersion)),
                                    info));
    auto* site = new QLabel(info);
    site->setObjectName(QStringLiteral("F标签_官方网站"));
    site->setText(QStringLiteral("官方网站：<a href=\"%1\">%2</a>")
                      .arg(siteUrl.toHtmlEscaped(), QUrl(siteUrl).host().toHtmlEscaped()));
    site->setTextFormat(Qt::RichText);
    site->setTextInteractionFlags(Qt::TextBrowserInteraction);
    site->setOpenExternalLinks(true);
    infoLayout->addWidget(site);
    grid->addWidget(info, 0, 0);

    auto* styles = namedGroup("F分组框2", "软件风格", this);
    auto* stylesLayout = new QVBoxLayout(styles);
    auto* topmost = addBox(SettingsBox::Topmost, QStringLiteral("窗口置顶"), styles);
    stylesLayout->addWidget(topmost);
    connect(topmost, &QCheckBox::clicked, this, [this] { settings::topmostBoxClicked(*this); });
    auto* styleRow = new QHBoxLayout;
    const std::pair<SettingsBox, const char*> styleBoxes[] = {
        {SettingsBox::StandardStyle, "标准风格"},
        {SettingsBox::BlueStyle, "蓝色风格"},
        {SettingsBox::GreenStyle, "绿色风格"},
        {SettingsBox::SilverStyle, "银色风格"},
    };
    for (const auto& [which, caption] : styleBoxes) {
        QCheckBox* styleBox = addBox(which, QString::fromUtf8(caption), styles);
        styleRow->addWidget(styleBox);
        connect(styleBox, &QCheckBox::clicked, this, [this, which = which] { settings::styleBoxClicked(*this, which); });
    }
    styleRow->addStretch(1);
    stylesLayout->addLayout(styleRow);
    boxes_.at(SettingsBox::StandardStyle)->setChecked(true);
    grid->addWidget(styles, 1, 0);

    // The arrangement boxes' clicks belong to the pick board, which connects to them.
    auto* board = namedGroup("F分组框3", "挑码面版排列方式", this);
    auto* boardLayout = new QVBoxLayout(board);
    boardLayout->addWidget(addBox(SettingsBox::ResultNumbersOnly, QStringLiteral("挑码结果只显示号码"), board));
    boardLayout->addWidget(
        addBox(SettingsBox::ArrangeByNumber, QStringLiteral("挑码面版按号码（010203040506）排列"), board));
    boardLayout->addWidget(
        addBox(SettingsBox::ArrangeByZodiac, QStringLiteral("挑码面版按生肖（鼠牛虎兔龙蛇）排列"), board));
    boxes_.at(SettingsBox::ArrangeByNumber)->setChecked(true);
    grid->addWidget(board, 0, 1);

    auto* records = namedGroup("F分组框4", "开奖记录、统计器", this);
    auto* recordsLayout = new QVBoxLayout(records);
    recordsLayout->addWidget(addBox(SettingsBox::FilterBrackets, QStringLiteral("统计时过滤括号内容"), records));
    recordsLayout->addWidget(addBox(SettingsBox::RecordDetails, QStringLiteral("开奖记录显示详细项目"), records));
    // The lunar year whose signs the board, the kill options, the tooltips and the statistics use.
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("生肖年份："), records));
    signYearBox_ = new QComboBox(records);
    signYearBox_->setObjectName(QStringLiteral("F组合框_生肖年份"));
    signYearBox_->addItem(QStringLiteral("自动"), 0);
    for (int year = kFirstSignYear; year <= kLastSignYear; ++year) {
        signYearBox_->addItem(QString::number(year), year);
    }
    signYearBox_->setMaxVisibleItems(20);
    signYearBox_->setToolTip(QStringLiteral("自动：按今天的农历年份；选定年份后，生肖、五行都按该年排列"));
    connect(signYearBox_, &QComboBox::activated, this, [this] { settings::signYearChosen(*this); });
    yearRow->addWidget(signYearBox_);
    yearRow->addStretch(1);
    recordsLayout->addLayout(yearRow);
    grid->addWidget(records, 1, 1);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("保存设置"), this);
    save->setObjectName(QStringLiteral("F按钮_保存"));
    connect(save, &QPushButton::clicked, this, [this] { settings::saveSettings(file_, *this); });
    auto* restore = new QPushButton(QStringLiteral("恢复默认设置"), this);
    restore->setObjectName(QStringLiteral("F按钮_恢复默认设置"));
    connect(restore, &QPushButton::clicked, this, [this] { settings::restoreDefaults(file_, *this, true); });
    auto* statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("F标签_软件设置提示"));
    statusLabel->setFont(cjkFont(Face::Hei, 10, true));
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("F时钟"));
    status_ = new StatusFlashLabel(statusLabel, timer, this);
    buttons->addWidget(save);
    buttons->addWidget(restore);
    buttons->addSpacing(16);
    buttons->addWidget(statusLabel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

QCheckBox* SettingsPage::addBox(SettingsBox which, const QString& caption, QWidget* group)
{
    auto* checkBox = new QCheckBox(caption, group);
    checkBox->setObjectName(name(settings::boxName(which)));
    boxes_[which] = checkBox;
    return checkBox;
}

void SettingsPage::loadSettings(settings::FolderNotice notice)
{
    settings::loadSettings(file_, *this, notice);
}

void SettingsPage::processEvents()
{
    QApplication::processEvents();
}

bool SettingsPage::isChecked(SettingsBox which) const
{
    return boxes_.at(which)->isChecked();
}

void SettingsPage::setChecked(SettingsBox which, bool checked)
{
    boxes_.at(which)->setChecked(checked);
}

void SettingsPage::setAlwaysOnTop(bool on)
{
    window_.setAlwaysOnTop(on);
}

void SettingsPage::applyStyle(settings::AppearanceStyle style)
{
    applyAppearance(style);
}

void SettingsPage::arrangeBoard(bool byZodiac)
{
    if (arrangeBoardStep_) {
        arrangeBoardStep_(byZodiac);
    }
}

void SettingsPage::setRecordGridColumns(int columns)
{
    if (gridColumnsStep_) {
        gridColumnsStep_(columns);
    }
}

void SettingsPage::setLiveDrawAddress(int which, const std::string& address)
{
    // The live-draw page owns the three address boxes; they are found by name in the window.
    const QString boxName = QStringLiteral("B编辑框_开奖网址%1").arg(which);
    if (auto* edit = window()->findChild<QLineEdit*>(boxName)) {
        edit->setText(fromGbk(address));
    }
}

void SettingsPage::showSettingsStatus(const std::string& text)
{
    status_->show(text);
}

std::optional<int> SettingsPage::signYearChoice() const
{
    const int year = signYearBox_->currentData().toInt();
    return year == 0 ? std::nullopt : std::optional(year);
}

void SettingsPage::setSignYearChoice(std::optional<int> year)
{
    const int index = signYearBox_->findData(year.value_or(0));
    signYearBox_->setCurrentIndex(index < 0 ? 0 : index);
}

void SettingsPage::applySignYear(std::optional<int> year)
{
    if (signYearStep_) {
        signYearStep_(year);
    }
}

void SettingsPage::showWarning(const std::string& text)
{
    shell::askUser(messageBoxes_, window_, text, text::fromUtf8("提醒"), shell::Buttons::Ok, shell::Icon::Warning);
}

} // namespace helvord::ui
