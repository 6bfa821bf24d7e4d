#include "ui/records/add_draws_dialog.h"

#include "records/draw_input.h"
#include "system/file_system.h"
#include "text/gbk.h"
#include "ui/common/qt_text.h"
#include "ui/records/records_page.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace helvord::ui {

namespace {

// A number box 01..49; empty (value 0) until a number is typed or picked. An empty text is a
// valid value of its own, so a click into the empty box and two digits typed give the number.
class NumberBox : public QSpinBox {
public:
    explicit NumberBox(QWidget* parent) : QSpinBox(parent)
    {
        setRange(0, 49);
        setAlignment(Qt::AlignCenter);
        setMinimumWidth(64);
    }

protected:
    QString textFromValue(int value) const override
    {
        return value == 0 ? QString() : QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
    int valueFromText(const QString& text) const override { return text.trimmed().toInt(); }
    QValidator::State validate(QString& input, int&) const override
    {
        const QString digits = input.trimmed();
        if (digits.isEmpty()) {
            return QValidator::Acceptable;
        }
        bool number = false;
        const int value = digits.toInt(&number);
        if (!number || digits.size() > 2 || value > 49 || !digits.front().isDigit()) {
            return QValidator::Invalid;
        }
        return value == 0 ? QValidator::Intermediate : QValidator::Acceptable; // "0" before "5"
    }
    void fixup(QString& input) const override
    {
        if (input.trimmed().toInt() == 0) {
            input.clear();
        }
    }
};

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QColor verdictColour(records::AddVerdict verdict)
{
    switch (verdict) {
    case records::AddVerdict::Added:
        return QColor(0x00, 0x80, 0x00);
    case records::AddVerdict::Duplicate:
        return QColor(0x70, 0x70, 0x70);
    case records::AddVerdict::Conflict:
        return QColor(0xc0, 0x60, 0x00);
    case records::AddVerdict::Refused:
        break;
    }
    return QColor(0xc0, 0x00, 0x00);
}

const QString kUpdateReplacesTip = QStringLiteral(
    "添加的开奖记录写入本机的开奖记录文件。之后点“更新数据”时，开奖记录会换成开发者服务器上的文件，"
    "手动添加的开奖记录随之被替换（更新前的文件仍保存在备份中，可用“恢复”找回）。");

} // namespace

AddDrawsDialog::AddDrawsDialog(RecordsPage& page, shell::FileSystem& files, QWidget* parent)
    : QDialog(parent), page_(page), files_(files)
{
    setObjectName(QStringLiteral("G窗口_添加开奖"));
    setWindowTitle(QStringLiteral("添加开奖"));
    setToolTip(kUpdateReplacesTip);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("G选项卡_添加方式"));
    auto* formTab = new QWidget(tabs_);
    buildFormTab(formTab);
    auto* textTab = new QWidget(tabs_);
    buildTextTab(textTab);
    tabs_->addTab(formTab, QStringLiteral("逐期输入"));
    tabs_->addTab(textTab, QStringLiteral("粘贴文本或打开文件"));
    layout->addWidget(tabs_);

    preview_ = new QTableWidget(0, 6, this);
    preview_->setObjectName(QStringLiteral("G表格_添加预览"));
    preview_->setHorizontalHeaderLabels(
        {QStringLiteral("行"), QStringLiteral("期数"), QStringLiteral("日期"), QStringLiteral("平码"),
         QStringLiteral("特码"), QStringLiteral("结果")});
    preview_->verticalHeader()->hide();
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->setSelectionMode(QAbstractItemView::NoSelection);
    preview_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    preview_->horizontalHeader()->setStretchLastSection(true);
    preview_->setMinimumHeight(160);
    layout->addWidget(preview_, 1);

    replaceBox_ = new QCheckBox(QStringLiteral("用输入的号码替换号码不同的已有开奖记录"), this);
    replaceBox_->setObjectName(QStringLiteral("G选择框_替换不同记录"));
    replaceBox_->setEnabled(false);
    layout->addWidget(replaceBox_);

    resultLabel_ = new QLabel(this);
    resultLabel_->setObjectName(QStringLiteral("G标签_添加结果"));
    resultLabel_->setWordWrap(true);
    layout->addWidget(resultLabel_);

    auto* buttons = new QDialogButtonBox(this);
    addButton_ = buttons->addButton(QStringLiteral("添加"), QDialogButtonBox::ApplyRole);
    addButton_->setObjectName(QStringLiteral("G按钮_添加"));
    addButton_->setToolTip(kUpdateReplacesTip);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("G按钮_关闭添加"));
    layout->addWidget(buttons);

    connect(addButton_, &QPushButton::clicked, this, &AddDrawsDialog::addDraws);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(replaceBox_, &QCheckBox::toggled, this, &AddDrawsDialog::refreshPreview);
    connect(tabs_, &QTabWidget::currentChanged, this, &AddDrawsDialog::refreshPreview);

    // The history the preview checks against is read once here and again whenever the page's
    // history changes (an addition, an update or a restore), not at every key press.
    history_ = page_.handlers().recordFileHistory();
    connect(&page_, &RecordsPage::historyChanged, this, [this] {
        history_ = page_.handlers().recordFileHistory();
        refreshPreview();
    });
    const QDate today = QDate::currentDate();
    startFormAt(records::nextDrawAfter(history(), {today.year(), today.month(), today.day()}));
    resize(640, 520);
}

void AddDrawsDialog::buildFormTab(QWidget* tab)
{
    auto* form = new QFormLayout(tab);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    dateBox_ = new QDateEdit(tab);
    dateBox_->setObjectName(QStringLiteral("G日期框_开奖日期"));
    dateBox_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateBox_->setCalendarPopup(true);
    dateBox_->setMinimumWidth(140);
    dateBox_->setToolTip(QStringLiteral("默认为最新一期之后的下一个开奖日（周二、周四、周六），开奖改期时请改成实际日期"));
    form->addRow(QStringLiteral("开奖日期："), dateBox_);

    periodBox_ = new QSpinBox(tab);
    periodBox_->setObjectName(QStringLiteral("G数字框_期数"));
    periodBox_->setRange(1, 999);
    periodBox_->setMinimumWidth(80);
    periodBox_->setToolTip(QStringLiteral("期数（年份取开奖日期的年份）；新的一年从第 1 期开始"));
    form->addRow(QStringLiteral("期数："), periodBox_);

    auto* flats = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        numberBoxes_[i] = new NumberBox(tab);
        numberBoxes_[i]->setObjectName(QStringLiteral("G数字框_平码%1").arg(i + 1));
        flats->addWidget(numberBoxes_[i]);
    }
    flats->addStretch(1);
    form->addRow(QStringLiteral("平码："), flats);
    numberBoxes_[6] = new NumberBox(tab);
    numberBoxes_[6]->setObjectName(QStringLiteral("G数字框_特码"));
    auto* special = new QHBoxLayout;
    special->addWidget(numberBoxes_[6]);
    special->addStretch(1);
    form->addRow(QStringLiteral("特码："), special);

    connect(dateBox_, &QDateEdit::dateChanged, this, &AddDrawsDialog::refreshPreview);
    connect(periodBox_, &QSpinBox::valueChanged, this, &AddDrawsDialog::refreshPreview);
    for (QSpinBox* box : numberBoxes_) {
        connect(box, &QSpinBox::valueChanged, this, &AddDrawsDialog::refreshPreview);
    }
}

void AddDrawsDialog::buildTextTab(QWidget* tab)
{
    auto* layout = new QVBoxLayout(tab);
    textBox_ = new QPlainTextEdit(tab);
    textBox_->setObjectName(QStringLiteral("G编辑框_开奖文本"));
    textBox_->setPlaceholderText(QStringLiteral("每行一期，例如：\n"
                                                "2026/087 2026-08-11 05 12 19 23 38 41 + 09\n"
                                                "2026087期：05,12,19,23,38,41 特09\n"
                                                "2026-08-11,2026,87,5,12,19,23,38,41,9"));
    layout->addWidget(textBox_, 1);
    auto* row = new QHBoxLayout;
    auto* open = new QPushButton(QStringLiteral("打开文件..."), tab);
    open->setObjectName(QStringLiteral("G按钮_打开开奖文件"));
    open->setToolTip(QStringLiteral("读入一个文本文件（UTF-8 或 GBK），每行一期"));
    row->addWidget(open);
    row->addStretch(1);
    layout->addLayout(row);

    connect(textBox_, &QPlainTextEdit::textChanged, this, &AddDrawsDialog::refreshPreview);
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开开奖号码文件"), QString(),
                                                          QStringLiteral("文本文件 (*.txt *.csv);;所有文件 (*)"));
        if (!path.isEmpty() && !loadTextFile(path)) {
            resultLabel_->setText(QStringLiteral("无法读取文件：%1").arg(QDir::toNativeSeparators(path)));
        }
    });
}

const records::DrawHistory& AddDrawsDialog::history() const
{
    static const records::DrawHistory none;
    return history_ ? *history_ : none;
}

void AddDrawsDialog::setEnteredText(const QString& text)
{
    tabs_->setCurrentIndex(1);
    textBox_->setPlainText(text);
}

bool AddDrawsDialog::loadTextFile(const QString& path)
{
    const auto bytes = files_.readAll(path.toStdString());
    if (!bytes) {
        return false;
    }
    setEnteredText(QString::fromStdString(records::enteredText(*bytes)));
    return true;
}

std::string AddDrawsDialog::formLine() const
{
    const QDate date = dateBox_->date();
    QString line = QStringLiteral("%1/%2 %3 ")
                       .arg(date.year())
                       .arg(periodBox_->value(), 3, 10, QLatin1Char('0'))
                       .arg(date.toString(QStringLiteral("yyyy-MM-dd")));
    for (int i = 0; i < 7; ++i) {
        if (i == 6) {
            line += QStringLiteral("+ ");
        }
        if (numberBoxes_[i]->value() > 0) {
            line += twoDigits(numberBoxes_[i]->value()) + QLatin1Char(' ');
        }
    }
    return line.toStdString();
}

records::EnteredDraws AddDrawsDialog::enteredDraws() const
{
    if (tabs_->currentIndex() == 0) {
        int filled = 0;
        for (const QSpinBox* box : numberBoxes_) {
            filled += box->value() > 0 ? 1 : 0;
        }
        if (filled == 0) {
            return {}; // nothing typed yet: nothing to say about it
        }
        if (filled < 7) {
            records::EnteredDraws draws;
            draws.unread.push_back({1, toGbk(QStringLiteral("请填写六个平码和一个特码（还差 %1 个）").arg(7 - filled))});
            return draws;
        }
        return records::parseEnteredDraws(formLine());
    }
    return records::parseEnteredDraws(textBox_->toPlainText().toStdString());
}

void AddDrawsDialog::startFormAt(const records::NextDraw& next)
{
    const QSignalBlocker blockDate(dateBox_);
    const QSignalBlocker blockPeriod(periodBox_);
    dateBox_->setDate(QDate(next.date.year, next.date.month, next.date.day));
    periodBox_->setValue(next.period);
    for (QSpinBox* box : numberBoxes_) {
        const QSignalBlocker block(box);
        box->setValue(0);
    }
    refreshPreview();
}

void AddDrawsDialog::refreshPreview()
{
    const bool replace = replaceBox_->isChecked();
    const bool unreadable = !history_;
    const records::AddingPlan plan = page_.handlers().checkEnteredDraws(history(), enteredDraws());
    const bool byHand = tabs_->currentIndex() == 0;

    preview_->setRowCount(static_cast<int>(plan.draws.size() + plan.unread.size()));
    int row = 0;
    const auto setRow = [&](int line, const QString& key, const QString& date, const QString& flats,
                            const QString& special, const QString& result, const QColor& colour) {
        const QString cells[] = {byHand ? QString() : QString::number(line), key, date, flats, special, result};
        for (int column = 0; column < 6; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setForeground(colour);
            if (column == 5) {
                item->setToolTip(cells[column]);
            }
            preview_->setItem(row, column, item);
        }
        ++row;
    };
    for (const records::CheckedDraw& checked : plan.draws) {
        QStringList flats;
        for (const int n : checked.draw.flats) {
            flats << twoDigits(n);
        }
        setRow(checked.draw.line, fromGbk(records::keyText(checked.draw.year, checked.draw.period)),
               checked.draw.date ? fromGbk(records::dateText(*checked.draw.date)) : QString(),
               flats.join(QLatin1Char(' ')), twoDigits(checked.draw.special),
               fromGbk(records::verdictText(checked, replace)), verdictColour(checked.verdict));
    }
    for (const records::UnreadLine& line : plan.unread) {
        setRow(line.line, QString(), QString(), QString(), QString(),
               QStringLiteral("无法读取：") + fromGbk(line.reason), verdictColour(records::AddVerdict::Refused));
    }

    replaceBox_->setEnabled(plan.count(records::AddVerdict::Conflict) > 0);
    addButton_->setEnabled(!unreadable && records::changesHistory(plan, replace));
    if (unreadable) {
        resultLabel_->setText(fromGbk(records::messages::addUnreadable()));
    } else if (!plan.draws.empty() || !plan.unread.empty()) {
        resultLabel_->setText(fromGbk(records::addingSummary(plan, replace, records::SummaryOf::Check)));
    } else {
        resultLabel_->clear();
    }
}

void AddDrawsDialog::addDraws()
{
    const records::EnteredDraws entered = enteredDraws();
    const bool replace = replaceBox_->isChecked();
    const auto outcome = page_.handlers().addEnteredDraws(entered, replace);
    if (outcome.written && tabs_->currentIndex() == 0 && !outcome.plan.draws.empty()) {
        // The form moves on to the draw after the one just added.
        startFormAt(records::nextDrawAfter(outcome.plan.draws.front().draw));
    } else {
        refreshPreview();
    }
    resultLabel_->setText(fromGbk(outcome.message));
}

} // namespace helvord::ui
