#pragma once
// G窗口_添加开奖: the newest draws added by the player, one by hand (date, period, six flat numbers
// and the special number) or from a pasted text or a chosen file (UTF-8 or GBK), one draw a line.
// Every change shows at once, line by line, what adding would do (添加, 跳过, 与开奖记录不同,
// 不能添加, 无法读取); 添加 writes through the records page's handlers, so the grid, the query
// and the windows over the history follow as after an update.

#include "records/draw_adding.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace helvord::shell {
class FileSystem;
}

namespace helvord::ui {

class RecordsPage;

class AddDrawsDialog : public QDialog {
    Q_OBJECT
public:
    AddDrawsDialog(RecordsPage& page, shell::FileSystem& files, QWidget* parent = nullptr);

    // The text of the text tab, as if pasted; the file tab's 打开文件 ends here too.
    void setEnteredText(const QString& text);
    // Reads a file (UTF-8 path) chosen for the text tab; false when it cannot be read.
    bool loadTextFile(const QString& path);

private:
    void buildFormTab(QWidget* tab);
    void buildTextTab(QWidget* tab);
    // The form's draw as a line of text, read by the same parser as a pasted line.
    std::string formLine() const;
    records::EnteredDraws enteredDraws() const;
    // The history the draws are checked against (empty when the record file cannot be read).
    const records::DrawHistory& history() const;
    void startFormAt(const records::NextDraw& next);
    void refreshPreview();
    void addDraws();

    RecordsPage& page_;
    shell::FileSystem& files_;
    QTabWidget* tabs_ = nullptr;
    QDateEdit* dateBox_ = nullptr;
    QSpinBox* periodBox_ = nullptr;
    QSpinBox* numberBoxes_[7] = {}; // six flats, then the special number
    QPlainTextEdit* textBox_ = nullptr;
    QTableWidget* preview_ = nullptr;
    QCheckBox* replaceBox_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    QPushButton* addButton_ = nullptr;
    // The record file's history; nothing when the file cannot be read.
    std::optional<records::DrawHistory> history_;
};

} // namespace helvord::ui
