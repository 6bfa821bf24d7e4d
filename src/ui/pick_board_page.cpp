#include "ui/pick_board_page.h"

#include "board/ball_pictures.h"
#include "model/ball_number.h"
#include "model/year_table.h"
#include "ui/fonts.h"
#include "ui/picture_button.h"
#include "ui/qt_text.h"
#include "ui/web_pane.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace helvord::ui {

namespace {
constexpr int kButtonSize = 36;
constexpr int kColumnStep = 42;
constexpr int kRowStep = 38;
constexpr int kLeft = 20;
constexpr int kSlotRowY = 10;
constexpr int kFirstNumberRowY = 48;

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString slotStyle(int hoverRgb)
{
    return QStringLiteral("QPushButton:hover { color: #%1; }").arg(hoverRgb, 6, 16, QLatin1Char('0'));
}
} // namespace

PickBoardPage::PickBoardPage(QWidget* parent) : QWidget(parent), board_(*this)
{
    const YearTable& year = builtInYearTable();
    for (int slot = 1; slot <= kZodiacSlotCount; ++slot) {
        auto* button = new QPushButton(fromGbk(zodiacName(year.zodiacOfSlot(slot))), this);
        button->setObjectName(QStringLiteral("肖") + twoDigits(slot));
        button->setCheckable(true);
        button->setFont(cjkFont(Face::Hei, 11, true));
        button->setStyleSheet(slotStyle(0));
        slots_[static_cast<std::size_t>(slot)] = button;
    }
    for (int n = 1; n <= 49; ++n) {
        auto* button = new PictureButton(this);
        button->setObjectName(QStringLiteral("H") + twoDigits(n));
        button->setPicture(board::BallPictures::live(n));
        numbers_[static_cast<std::size_t>(n)] = button;
        connect(button, &PictureButton::clicked, this, [this, n] { board_.toggle(n); });
    }
    countLabel_ = new QLabel(QStringLiteral("号码数："), this);
    countLabel_->setObjectName(QStringLiteral("A标签10"));
    countLabel_->setFont(cjkFont(Face::Hei, 11, true));
    countLabel_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);

    homeView_ = new WebPane(this);
    homeView_->setObjectName(QStringLiteral("A超文本浏览框"));

    placeBoard();

    recountTimer_ = new QTimer(this);
    recountTimer_->setObjectName(QStringLiteral("A时钟1"));
    recountTimer_->setInterval(100);
    connect(recountTimer_, &QTimer::timeout, this, [this] { board_.recount(); });
    recountTimer_->start();
}

void PickBoardPage::placeBoard()
{
    for (int slot = 1; slot <= kZodiacSlotCount; ++slot) {
        slots_[static_cast<std::size_t>(slot)]->setGeometry(kLeft + kColumnStep * (slot - 1), kSlotRowY, kButtonSize,
                                                           kButtonSize);
    }
    for (int n = 1; n <= 49; ++n) {
        const int column = (n - 1) % 12;
        const int row = (n - 1) / 12;
        numbers_[static_cast<std::size_t>(n)]->setGeometry(kLeft + kColumnStep * column,
                                                           kFirstNumberRowY + kRowStep * row, kButtonSize, kButtonSize);
    }
    countLabel_->setGeometry(kLeft + kColumnStep * 3, kFirstNumberRowY + kRowStep * 4, 120, kButtonSize);
    homeView_->setGeometry(kLeft, kFirstNumberRowY + kRowStep * 5 + 8, kColumnStep * 12 - 6, 300);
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

} // namespace helvord::ui
