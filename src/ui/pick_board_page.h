#pragma once
// Page 0: the pick board with its number and zodiac buttons, the count label and the home web view.

#include "board/pick_board.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QTimer;

namespace helvord::ui {

class PictureButton;
class WebPane;

class PickBoardPage : public QWidget, public board::BoardSurface {
    Q_OBJECT
public:
    explicit PickBoardPage(QWidget* parent = nullptr);

    board::PickBoard& board() { return board_; }

    // BoardSurface
    void setNumberPicture(int n, std::string_view gif) override;
    std::string_view numberPicture(int n) const override;
    void setSlotChecked(int slot, bool checked) override;
    bool slotChecked(int slot) const override;
    void setSlotHoverColour(int slot, int rgb) override;
    void setCountText(const std::string& text) override;
    void processEvents() override;

private:
    void placeBoard();

    board::PickBoard board_;
    std::array<PictureButton*, 50> numbers_{};
    std::array<QPushButton*, 13> slots_{};
    QLabel* countLabel_ = nullptr;
    QTimer* recountTimer_ = nullptr;
    WebPane* homeView_ = nullptr;
};

} // namespace helvord::ui
