#include "ui/board/pick_board_page.h"

#include "board/ball_pictures.h"
#include "board/kill_options.h"
#include "board/pasted_numbers.h"
#include "model/ball_number.h"
#include "model/year_table.h"
#include "ui/board/picture_button.h"
#include "ui/common/fonts.h"
#include "ui/common/qt_text.h"
#include "ui/web/web_pane.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace helvord::ui {

namespace {
constexpr int kButtonSize = 36;
constexpr int kRowStep = 38;
constexpr int kSlotRowY = 10;
constexpr int kFirstNumberRowY = 48;
constexpr int kBoardWidth = board::kFirstColumnX + board::kColumnStep * 12 - 6;
constexpr int kPastedGroupY = 246;
constexpr int kPastedFoldedHeight = 72;
constexpr int kPastedOpenHeight = 378;
constexpr int kPastedEditFoldedHeight = 34;
constexpr int kPastedEditOpenHeight = 335;
constexpr int kOptionsX = kBoardWidth + 14;

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A text box that shows whole lines only: its text area is cut to a whole number of lines (at
// least one), so the folded list box shows no half line.
class WholeLinesTextEdit : public QPlainTextEdit {
public:
    WholeLinesTextEdit(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent)
    {
        // The lines start at the top of the text area whether it is scrolled or not; the margin
        // around the text is kept outside the text area, painted like it.
        document()->setDocumentMargin(0);
        // Lines wrap at the box's width; there is nothing to scroll sideways.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        fitToWholeLines();
        QPlainTextEdit::resizeEvent(event);
    }
    void changeEvent(QEvent* event) override
    {
        QPlainTextEdit::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            fitToWholeLines();
        }
    }

private:
    void fitToWholeLines()
    {
        // The lines follow each other without gaps. The text area holds a whole number of them
        // and sits in the middle.
        const double line = lineHeight();
        const int inner = height() - 2 * frameWidth();
        const int lines = std::max(1, static_cast<int>((inner - 2 * kTextMargin) / line));
        const int rest = std::max(0, inner - static_cast<int>(std::ceil(lines * line)));
        setViewportMargins(kTextMargin, rest / 2, kTextMargin, rest - rest / 2);
    }

    // The height of one line as the box lays it out: the font's line with its leading, digits and
    // Chinese alike.
    double lineHeight() const
    {
        QTextLayout probe(QStringLiteral("0中"), document()->defaultFont());
        probe.beginLayout();
        QTextLine line = probe.createLine();
        line.setLeadingIncluded(true);
        probe.endLayout();
        return std::max(1.0, line.height());
    }

    static constexpr int kTextMargin = 4;
};

QString slotStyle(int hoverRgb)
{
    return QStringLiteral("QPushButton:hover { color: #%1; }").arg(hoverRgb, 6, 16, QLatin1Char('0'));
}
} // namespace

PickBoardPage::PickBoardPage(QWidget* parent) : QWidget(parent), board_(*this)
{
    buildBoard();
    buildPastedNumbersGroup();
    buildKillOptions();
    rememberShownOptions();

    recountTimer_ = new QTimer(this);
    recountTimer_->setObjectName(QStringLiteral("A时钟1"));
    recountTimer_->setInterval(100);
    connect(recountTimer_, &QTimer::timeout, this, [this] { board_.recount(); });
    recountTimer_->start();
}

void PickBoardPage::buildBoard()
{
    const YearTable& year = yearTableInUse();
    for (int slot = 1; slot <= kZodiacSlotCount; ++slot) {
        auto* button = new QPushButton(fromGbk(zodiacName(year.zodiacOfSlot(slot))), this);
        button->setObjectName(QStringLiteral("肖") + twoDigits(slot));
        button->setCheckable(true);
        button->setFont(cjkFont(Face::Hei, 11, true));
        button->setStyleSheet(slotStyle(0));
        button->setGeometry(board::columnX(slot - 1), kSlotRowY, kButtonSize, kButtonSize);
        connect(button, &QPushButton::clicked, this,
                [this, slot](bool checked) { board::applyZodiacButton(board_, *this, slot, checked); });
        slots_[static_cast<std::size_t>(slot)] = button;
    }
    for (int n = 1; n <= 49; ++n) {
        auto* button = new PictureButton(this);
        button->setObjectName(QStringLiteral("H") + twoDigits(n));
        button->setPicture(board::BallPictures::live(n));
        button->setGeometry(board::columnX((n - 1) % 12), kFirstNumberRowY + kRowStep * ((n - 1) / 12), kButtonSize,
                            kButtonSize);
        numbers_[static_cast<std::size_t>(n)] = button;
        connect(button, &PictureButton::clicked, this, [this, n] { board_.toggle(n); });
    }
    countLabel_ = new QLabel(QStringLiteral("号码数："), this);
    countLabel_->setObjectName(QStringLiteral("A标签10"));
    countLabel_->setFont(cjkFont(Face::Hei, 11, true));
    countLabel_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    countLabel_->setGeometry(board::kCountLabelXByNumber, kFirstNumberRowY + kRowStep * 4, 120, kButtonSize);

    auto* copy = new QPushButton(QStringLiteral("复制剩余号码"), this);
    copy->setObjectName(QStringLiteral("A按钮_复制剩余号码"));
    copy->setGeometry(298, kFirstNumberRowY + kRowStep * 4 + 4, 124, 28);
    connect(copy, &QPushButton::clicked, this, [this] { copyRemaining(); });
    auto* reset = new QPushButton(QStringLiteral("复　位"), this);
    reset->setObjectName(QStringLiteral("A按钮_复位"));
    reset->setGeometry(428, kFirstNumberRowY + kRowStep * 4 + 4, 90, 28);
    connect(reset, &QPushButton::clicked, this, [this] { resetBoard(); });

    // Which lunar year's signs the board shows, under the pasted-numbers group.
    signYearLabel_ = new QLabel(this);
    signYearLabel_->setObjectName(QStringLiteral("A标签_生肖年份"));
    signYearLabel_->setGeometry(board::kFirstColumnX + 2, kPastedGroupY + kPastedFoldedHeight + 4,
                                kBoardWidth - board::kFirstColumnX - 2, 20);
    signYearLabel_->setStyleSheet(QStringLiteral("color: #3a4455;"));

    homeView_ = new WebPane(QStringLiteral("A超文本浏览框"), this);
    homeView_->setGeometry(board::kFirstColumnX, kPastedGroupY + kPastedFoldedHeight + 28,
                           kBoardWidth - board::kFirstColumnX, 280);
}

void PickBoardPage::buildPastedNumbersGroup()
{
    pastedGroup_ = new QGroupBox(QStringLiteral("杀码、出码"), this);
    pastedGroup_->setObjectName(QStringLiteral("A分组框16"));
    pastedGroup_->setGeometry(board::kFirstColumnX, kPastedGroupY, kBoardWidth - board::kFirstColumnX,
                              kPastedFoldedHeight);

    pastedText_ = new WholeLinesTextEdit(fromGbk(board::pastedNumbersHint()), pastedGroup_);
    pastedText_->setObjectName(QStringLiteral("A编辑框_杀码出码"));
    pastedText_->setGeometry(8, 28, 300, kPastedEditFoldedHeight);
    pastedText_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pastedText_->installEventFilter(this);

    killMode_ = new QRadioButton(QStringLiteral("杀码"), pastedGroup_);
    killMode_->setObjectName(QStringLiteral("A单选框_杀码"));
    killMode_->setChecked(true);
    killMode_->setGeometry(318, 22, 60, 22);
    keepMode_ = new QRadioButton(QStringLiteral("出码"), pastedGroup_);
    keepMode_->setObjectName(QStringLiteral("A单选框_出码"));
    keepMode_->setGeometry(318, 44, 60, 22);
    cumulative_ = new QCheckBox(QStringLiteral("累计"), pastedGroup_);
    cumulative_->setObjectName(QStringLiteral("A选择框_累计"));
    cumulative_->setGeometry(382, 22, 60, 22);
    auto* apply = new QPushButton(QStringLiteral("确定"), pastedGroup_);
    apply->setObjectName(QStringLiteral("A按钮_确定"));
    apply->setGeometry(382, 44, 84, 24);
    connect(apply, &QPushButton::clicked, this, [this] { applyPastedNumbers(); });
}

void PickBoardPage::buildKillOptions()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("killOptionsPanel"));
    auto* columns = new QHBoxLayout(panel);
    columns->setContentsMargins(0, 4, 4, 0);
    columns->setSpacing(6);
    QVBoxLayout* column[2] = {new QVBoxLayout, new QVBoxLayout};
    for (QVBoxLayout* c : column) {
        c->setSpacing(4);
        columns->addLayout(c, 1);
    }

    const auto& groups = board::killGroups();
    constexpr int kPanelWidth = 516;
    constexpr int kColumnWidth = (kPanelWidth - 10) / 2;
    struct Built {
        QGroupBox* box;
        int height;
    };
    std::vector<Built> built;
    int totalHeight = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const board::KillGroup& group = groups[g];
        auto* box = new QGroupBox(fromGbk(group.caption), panel);
        box->setObjectName(name(group.boxName));
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(6, 2, 6, 4);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(1);

        std::vector<QCheckBox*> checks;
        int widest = 0;
        for (std::size_t o = 0; o < group.options.size(); ++o) {
            const board::KillOption& option = group.options[o];
            auto* check = new QCheckBox(fromGbk(option.caption), box);
            check->setObjectName(name(option.controlName));
            // The option of the year in use at the time of the click: every year has the same
            // groups and options in the same order, with that year's numbers.
            connect(check, &QCheckBox::clicked, this, [this, g, o](bool checked) {
                board::applyKillOption(board_, *this, board::killGroups()[g].options[o], checked);
            });
            widest = std::max(widest, check->sizeHint().width());
            checks.push_back(check);
        }
        // 杀五行 shows two labelled rows: the number elements, then the zodiac elements.
        const bool labelledRows = group.secondRowStart < group.options.size();
        if (labelledRows) {
            grid->setHorizontalSpacing(2);
        }
        const int perRow = labelledRows ? 5 : std::clamp((kColumnWidth - 14) / (widest + 6), 1, 7);
        int row = 0;
        int col = 0;
        for (std::size_t i = 0; i < checks.size(); ++i) {
            if (labelledRows && (i == 0 || i == group.secondRowStart)) {
                row = i == 0 ? 0 : 1;
                col = 0;
                grid->addWidget(new QLabel(i == 0 ? QStringLiteral("(号码)") : QStringLiteral("(生肖)"), box), row,
                                col++);
            }
            grid->addWidget(checks[i], row, col++);
            if (!labelledRows && col == perRow) {
                col = 0;
                ++row;
            }
        }
        const int height = box->sizeHint().height();
        built.push_back({box, height});
        totalHeight += height;
    }
    // The left column takes the groups in layout order up to half the total height, the right
    // column the rest.
    int current = 0;
    int leftHeight = 0;
    for (const Built& b : built) {
        if (current == 0 && leftHeight > 0 && leftHeight + b.height / 2 > totalHeight / 2) {
            current = 1;
        }
        column[current]->addWidget(b.box);
        if (current == 0) {
            leftHeight += b.height;
        }
    }
    for (QVBoxLayout* c : column) {
        c->addStretch(1);
    }
    panel->setGeometry(kOptionsX, 0, kPanelWidth, 680);
}

void PickBoardPage::applyYearInUse()
{
    const YearTable& year = yearTableInUse();
    for (int slot = 1; slot <= kZodiacSlotCount; ++slot) {
        slots_[static_cast<std::size_t>(slot)]->setText(fromGbk(zodiacName(year.zodiacOfSlot(slot))));
    }
    // The ticked options whose numbers changed give back their old numbers first, then every ticked
    // option strikes the numbers it has now, so an option that overlaps a changed one keeps its own.
    const auto& groups = board::killGroups();
    std::vector<const board::KillOption*> ticked;
    for (const board::KillGroup& group : groups) {
        for (const board::KillOption& option : group.options) {
            auto* box = findChild<QCheckBox*>(name(option.controlName));
            if (!box || !box->isChecked()) {
                continue;
            }
            ticked.push_back(&option);
            // The option as it was applied (an earlier year's, kept for the whole run).
            const auto shown = shownOptions_.find(option.controlName);
            if (shown != shownOptions_.end() && shown->second->attribute->numbers != option.attribute->numbers) {
                board::applyKillOption(board_, *this, *shown->second, false);
            }
        }
    }
    for (const board::KillOption* option : ticked) {
        board::applyKillOption(board_, *this, *option, true);
    }
    rememberShownOptions();
    board_.recount();
}

void PickBoardPage::rememberShownOptions()
{
    shownOptions_.clear();
    for (const board::KillGroup& group : board::killGroups()) {
        for (const board::KillOption& option : group.options) {
            shownOptions_[option.controlName] = &option;
        }
    }
}

void PickBoardPage::showSignYear(const QString& caption, const QString& tooltip)
{
    signYearLabel_->setText(caption);
    signYearLabel_->setToolTip(tooltip);
}

void PickBoardPage::connectArrangementBoxes(QCheckBox* byZodiac, QCheckBox* byNumber)
{
    byZodiacBox_ = byZodiac;
    byNumberBox_ = byNumber;
    connect(byZodiac, &QCheckBox::clicked, this, [this] { board::zodiacBoxClicked(*this); });
    connect(byNumber, &QCheckBox::clicked, this, [this] { board::numberBoxClicked(*this); });
}

void PickBoardPage::applyStoredArrangement(const std::string& value)
{
    board::applyStoredArrangement(*this, value);
}

void PickBoardPage::applyPastedNumbers()
{
    board::applyPastedNumbers(board_, *this, toGbk(pastedText_->toPlainText()), killMode_->isChecked(),
                              cumulative_->isChecked());
}

void PickBoardPage::showSelectionOnBoard(const std::string& selectedText)
{
    processEvents();
    pastedText_->setPlainText(fromGbk(selectedText));
    keepMode_->setChecked(true);
    killMode_->setChecked(false);
    applyPastedNumbers();
}

bool PickBoardPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pastedText_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The list box opens tall while the player pastes into it and folds back afterwards.
        const bool open = event->type() == QEvent::FocusIn;
        pastedGroup_->resize(pastedGroup_->width(), open ? kPastedOpenHeight : kPastedFoldedHeight);
        pastedText_->resize(pastedText_->width(), open ? kPastedEditOpenHeight : kPastedEditFoldedHeight);
        if (open) {
            pastedGroup_->raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PickBoardPage::setCopyContext(CopyContext context)
{
    copyContext_.emplace(std::move(context));
}

void PickBoardPage::copyRemaining()
{
    if (!copyContext_) {
        return;
    }
    currentReport_ = board::copyRemaining(board_, *this, copyContext_->inputs(), copyContext_->services);
}

void PickBoardPage::resetBoard()
{
    board::resetBoard(board_, *this, *this);
}

void PickBoardPage::setKillOptionChecked(const board::KillOption& option, bool checked)
{
    if (auto* box = findChild<QCheckBox*>(name(option.controlName))) {
        box->setChecked(checked);
    }
}

void PickBoardPage::setNumberPicture(int n, std::string_view gif)
{
    numbers_[static_cast<std::size_t>(n)]->setPicture(gif);
}

std::string_view PickBoardPage::numberPicture(int n) const
{
    return numbers_[static_cast<std::size_t>(n)]->picture();
}

void PickBoardPage::setSlotChecked(int slot, bool checked)
{
    slots_[static_cast<std::size_t>(slot)]->setChecked(checked);
}

bool PickBoardPage::slotChecked(int slot) const
{
    return slots_[static_cast<std::size_t>(slot)]->isChecked();
}

void PickBoardPage::setSlotHoverColour(int slot, int rgb)
{
    slots_[static_cast<std::size_t>(slot)]->setStyleSheet(slotStyle(rgb));
}

void PickBoardPage::setCountText(const std::string& text)
{
    countLabel_->setText(fromGbk(text));
}

void PickBoardPage::processEvents()
{
    QApplication::processEvents();
}

void PickBoardPage::setSlotColumnX(ZodiacSlot slot, int x)
{
    QPushButton* button = slots_[static_cast<std::size_t>(slot)];
    button->move(x, button->y());
    for (BallNumber n : numbersOfSlot(slot)) {
        PictureButton* number = numbers_[static_cast<std::size_t>(n.value())];
        number->move(x, number->y());
    }
}

void PickBoardPage::setCountLabelX(int x)
{
    countLabel_->move(x, countLabel_->y());
}

bool PickBoardPage::zodiacBoxChecked() const
{
    return byZodiacBox_ && byZodiacBox_->isChecked();
}

bool PickBoardPage::numberBoxChecked() const
{
    return byNumberBox_ && byNumberBox_->isChecked();
}

void PickBoardPage::setZodiacBoxChecked(bool checked)
{
    if (byZodiacBox_) {
        byZodiacBox_->setChecked(checked);
    }
}

void PickBoardPage::setNumberBoxChecked(bool checked)
{
    if (byNumberBox_) {
        byNumberBox_->setChecked(checked);
    }
}

} // namespace helvord::ui
