#pragma once
// Page 4: the memo — the edit box D编辑框 with its save button, automatic-backup option, font
// dialog, date stamp, the run directory's text files and the context menu.

#include "memo/memo_store.h"
#include "memo/memo_tools.h"
#include "shell/app_shell.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace helvord::ui {

class MemoFontDialog;
class StatusFlashLabel;

// GBK memo text and the edit box's text. Line breaks are CR LF in the file and one line break in
// the box; bytes that are no GBK character are carried through the box unchanged, so loading and
// saving a file that is not GBK gives back its bytes.
QString memoTextToBox(std::string_view gbk);
std::string memoTextFromBox(const QString& text);

class MemoPage : public QWidget, public memo::MemoSurface {
    Q_OBJECT
public:
    // shell: the window (page changes, navigation marks, always-on-top around message boxes).
    // A null clock is the system's.
    MemoPage(shell::FileSystem& files, settings::SettingsFile& settings, shell::ShellSurface& shell,
             shell::MessageBoxes& boxes, std::string runDirectory, const shell::Clock* clock = nullptr,
             QWidget* parent = nullptr);
    ~MemoPage() override;

    // Start-up step 3, the close question's save, the hand-off of other pages' reports (report is
    // GBK; the button is the sending page's navigation button), the page's entry step.
    void loadMemo() { store_->loadMemo(); }
    bool saveMemo() { return store_->saveMemo(); }
    void appendReport(const std::string& report, int sendingNavButton) { store_->appendReport(report, sendingNavButton); }
    void enterPage() { tools_->enterPage(); }

    // The context menu's first command: shows the selected text (GBK) on the pick board.
    void setShowSelectionOnBoard(std::function<void(const std::string&)> step) { showOnBoard_ = std::move(step); }

    QPlainTextEdit* editor() const { return editor_; }

    // MemoSurface
    void processEvents() override;
    std::string memoText() const override;
    void replaceMemoText(const std::string& text) override;
    void appendToMemo(const std::string& text) override;
    void setMemoFont(const memo::MemoFont& font) override;
    void setMemoTextColour(std::uint32_t colour) override;
    bool memoModified() const override;
    bool autoBackupChecked() const override;
    void setAutoBackupChecked(bool checked) override;
    void showMemoStatus(const std::string& text) override;
    void setCurrentPage(int page) override;
    void setNavButtonChecked(int button, bool checked) override;
    void setPathText(const std::string& path) override;
    void setSaveTargetNote(const std::string& note) override;
    void setFileListDirectory(const std::string& directory) override;
    void refreshFileList() override;
    std::string selectedFileName() const override;
    std::optional<memo::FontChoice> chooseFont() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildContextMenu();
    // Reads the list's directory into D文件框, in place: the items of files still there stay (a
    // click that is being handled keeps its item). Opens nothing.
    void fillFileList();
    // Selects the item of the file named (its name's bytes), or none; opens nothing.
    void selectFileItem(const QByteArray& name);

    shell::FileSystem& files_;
    shell::ShellSurface& shell_;
    std::unique_ptr<shell::Clock> ownClock_;
    std::unique_ptr<memo::MemoStore> store_;
    std::unique_ptr<memo::MemoTools> tools_;
    std::function<void(const std::string&)> showOnBoard_;

    QPlainTextEdit* editor_ = nullptr;
    QFont designedFont_;
    QLineEdit* path_ = nullptr;
    QLabel* saveNote_ = nullptr;
    QPushButton* save_ = nullptr;
    std::string listDirectory_;
    // The file selected in the list whose text the memo took (its name's bytes); empty for none.
    // A choice the player cancels goes back to it.
    QByteArray selectedFile_;
    QListWidget* fileList_ = nullptr;
    QCheckBox* autoBackup_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    MemoFontDialog* fontDialog_ = nullptr;
    StatusFlashLabel* status_ = nullptr;
};

} // namespace helvord::ui
