#pragma once
// Page 2: the date-driven prediction with its lunar date box and result box, and the page's two
// web views.

#include "analysis/prediction_handlers.h"
#include "records/record_file.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QPlainTextEdit;

namespace helvord::shell {
class Clipboard;
class Clock;
} // namespace helvord::shell

namespace helvord::ui {

class LunarDateBox;
class StatusFlashLabel;

class AnalysisPage : public QWidget, public analysis::AnalysisSurface {
    Q_OBJECT
public:
    // webAddressLine is the maker's web-address line (GBK) printed in every report. Without a
    // clipboard or a clock the page uses the system's.
    explicit AnalysisPage(std::string webAddressLine, shell::Clipboard* clipboard = nullptr,
                          const shell::Clock* clock = nullptr, QWidget* parent = nullptr);
    ~AnalysisPage() override;

    analysis::PredictionHandlers& handlers() { return *handlers_; }
    // The memo's hand-off used by C按钮_复制到备忘录.
    void setAppendReport(analysis::AppendReport appendReport);
    // Start-up: the date box shows today's date.
    void setAnalysisDateToday();
    // Where C按钮_回测 finds the draw history (the records page's); without one, or with an empty
    // history, the button asks for the records first.
    using HistorySource = std::function<const records::DrawHistory&()>;
    void setHistorySource(HistorySource source);
    // C按钮_回测: appends the backtest of the prediction over the history to the result box.
    void appendBacktestReport();

    // AnalysisSurface
    void processEvents() override;
    std::string windowCaption() const override;
    analysis::CalendarDate drawDate() const override;
    void setDrawDate(const analysis::CalendarDate& date) override;
    void moveDrawDate(int days) override;
    std::string resultText() const override;
    void setResultText(const std::string& text) override;
    void appendResultText(const std::string& text) override;

private:
    std::unique_ptr<shell::Clipboard> ownClipboard_;
    std::unique_ptr<shell::Clock> ownClock_;
    LunarDateBox* dateBox_ = nullptr;
    QPlainTextEdit* result_ = nullptr;
    StatusFlashLabel* status_ = nullptr;
    std::unique_ptr<analysis::PredictionHandlers> handlers_;
    HistorySource historySource_;
};

} // namespace helvord::ui
