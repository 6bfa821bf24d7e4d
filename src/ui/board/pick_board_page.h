#pragma once
// Page 0: the pick board — number and zodiac buttons, the count label, the kill options, the
// pasted-numbers group and the home web view.

#include "board/arrangement.h"
#include "board/kill_options.h"
#include "board/pick_board.h"
#include "board/pick_report.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace helvord::ui {

class PictureButton;
class WebPane;

class PickBoardPage : public QWidget,
                      public board::BoardSurface,
                      public board::ArrangementSurface,
                      public board::ResetSurface {
    Q_OBJECT
public:
    explicit PickBoardPage(QWidget* parent = nullptr);

    board::PickBoard& board() { return board_; }

    // The settings page's pair of arrangement boxes; their clicks rearrange the board.
    void connectArrangementBoxes(QCheckBox* byZodiac, QCheckBox* byNumber);
    // The start-up step: applies the stored value of "排列" (GBK).
    void applyStoredArrangement(const std::string& value);

    // The memo's selection shown on the board: the list box gets the text, 出码 is selected and the
    // pasted numbers are applied.
    void showSelectionOnBoard(const std::string& selectedText);
    void applyPastedNumbers();

    // What the copy of the remaining numbers needs from the window: the report's inputs at copy
    // time and the clipboard, message boxes and memo hand-off.
    struct CopyContext {
        std::function<board::PickReportInputs()> inputs;
        board::CopyServices services;
    };
    void setCopyContext(CopyContext context);
    // The report of the latest copy (GBK), empty before the first.
    const std::string& currentReport() const { return currentReport_; }
    void copyRemaining();
    void resetBoard();

    // The year whose signs the board shows changed (model::yearInUse): the zodiac buttons' captions
    // follow it, and every ticked kill option whose numbers differ in the new year's tables gives
    // back its old numbers and strikes its new ones; numbers struck by hand or by a zodiac button
    // stay as they are (a zodiac button keeps its slot and takes the slot's new sign).
    void applyYearInUse();
    // A标签_生肖年份: "生肖年份：2026 马年", with the lunar year's first and last day as its tooltip
    // (GBK dates "2026-02-17" .. "2027-02-05"; empty when the calendar does not tell).
    void showSignYear(const QString& caption, const QString& tooltip);

    // ResetSurface
    void setKillOptionChecked(const board::KillOption& option, bool checked) override;

    // BoardSurface
    void setNumberPicture(int n, std::string_view gif) override;
    std::string_view numberPicture(int n) const override;
    void setSlotChecked(int slot, bool checked) override;
    bool slotChecked(int slot) const override;
    void setSlotHoverColour(int slot, int rgb) override;
    void setCountText(const std::string& text) override;
    void processEvents() override;

    // ArrangementSurface
    void setSlotColumnX(ZodiacSlot slot, int x) override;
    void setCountLabelX(int x) override;
    bool zodiacBoxChecked() const override;
    bool numberBoxChecked() const override;
    void setZodiacBoxChecked(bool checked) override;
    void setNumberBoxChecked(bool checked) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBoard();
    void buildPastedNumbersGroup();
    void buildKillOptions();
    // Notes the kill options of the year in use as the ones the ticked boxes stand for.
    void rememberShownOptions();

    board::PickBoard board_;
    std::array<PictureButton*, 50> numbers_{};
    std::array<QPushButton*, 13> slots_{};
    QLabel* countLabel_ = nullptr;
    QLabel* signYearLabel_ = nullptr;
    std::map<std::string, const board::KillOption*> shownOptions_; // by control name
    QTimer* recountTimer_ = nullptr;
    WebPane* homeView_ = nullptr;
    QGroupBox* pastedGroup_ = nullptr;
    QPlainTextEdit* pastedText_ = nullptr;
    QRadioButton* killMode_ = nullptr;
    QRadioButton* keepMode_ = nullptr;
    QCheckBox* cumulative_ = nullptr;
    QCheckBox* byZodiacBox_ = nullptr;
    QCheckBox* byNumberBox_ = nullptr;
    std::optional<CopyContext> copyContext_;
    std::string currentReport_;
};

} // namespace helvord::ui
