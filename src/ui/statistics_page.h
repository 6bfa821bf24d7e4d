#pragma once
// Page 1: the statistics counter — the input and result boxes, the 164 token buttons, the segment
// range, the clear buttons and the page's hint line.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace helvord::ui {

class StatusFlashLabel;

// The captions of the 115 class-word buttons, in the order of the class-word table (GBK).
std::vector<std::string> statisticsClassWords();

class StatisticsPage : public QWidget {
    Q_OBJECT
public:
    // classWords: the captions of the 115 class-word buttons in table order (GBK).
    explicit StatisticsPage(const std::vector<std::string>& classWords, QWidget* parent = nullptr);

    void showStatsHint(const std::string& message);
    void appendToInput(const QString& text);

    QPlainTextEdit* input() const { return input_; }
    QPlainTextEdit* result() const { return result_; }
    QPushButton* runButton() const { return runButton_; }

private:
    void appendSegmentRange();
    QWidget* buildTokenPanel(const std::vector<std::string>& classWords);

    QPlainTextEdit* input_ = nullptr;
    QPlainTextEdit* result_ = nullptr;
    QLineEdit* segmentFrom_ = nullptr;
    QLineEdit* segmentTo_ = nullptr;
    QPushButton* runButton_ = nullptr;
    StatusFlashLabel* hint_ = nullptr;
};

} // namespace helvord::ui
