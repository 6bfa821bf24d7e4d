#pragma once
// The memo: its file 备忘录.txt in the run directory, the time-stamped backups kept before each
// save, the font and backup option loaded at start-up, and the hand-off through which other pages
// send their reports to it. The text itself lives only in the edit box D编辑框.

#include "settings/settings_file.h"
#include "system/clock.h"
#include "system/file_system.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace helvord::memo {

// The memo's font record. Face is GBK; an empty face or a size of 0 or less stands for the edit
// box's own font.
struct MemoFont {
    int angle = 0;
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;
    int size = 9;
    std::string face;

    bool operator==(const MemoFont&) const = default;
};

// Angle 0, no styles, size 9, face 宋体.
MemoFont defaultMemoFont();

// A choice confirmed in the font dialog: the font and its colour (0x00BBGGRR).
struct FontChoice {
    MemoFont font;
    std::uint32_t colour = 0;
};

// What the memo's handlers read and change in the window. Texts are GBK; paths UTF-8.
class MemoSurface {
public:
    virtual ~MemoSurface() = default;
    virtual void processEvents() = 0;

    // D编辑框
    virtual std::string memoText() const = 0;
    // Replaces the whole text: clears the modification flag and the undo history, caret to the end.
    virtual void replaceMemoText(const std::string& text) = 0;
    // Appends at the end, caret after it and scrolled into view. The append is not recorded for
    // undo; a non-empty one sets the modification flag.
    virtual void appendToMemo(const std::string& text) = 0;
    virtual void setMemoFont(const MemoFont& font) = 0;
    virtual void setMemoTextColour(std::uint32_t colour) = 0;
    // The edit box's modification flag: the text changed since it was last replaced as a whole.
    virtual bool memoModified() const = 0;

    // D选择框_自动备份
    virtual bool autoBackupChecked() const = 0;
    virtual void setAutoBackupChecked(bool checked) = 0;

    // StatusFlash on D标签_备忘录提示 with D时钟3, 5000 ms.
    virtual void showMemoStatus(const std::string& text) = 0;

    // The page and navigation buttons (the direct page change of the report hand-off).
    virtual void setCurrentPage(int page) = 0;
    virtual void setNavButtonChecked(int button, bool checked) = 0;

    // Memo tools: D编辑框_路径, the file list D文件框 and the font dialog D通用对话框.
    virtual void setPathText(const std::string& path) = 0;
    // Where the player saves: a note that the save writes the memo file, while the memo shows
    // another file (GBK); empty for none.
    virtual void setSaveTargetNote(const std::string& note) = 0;
    // Fills the list with the directory's text files; no file is selected afterwards.
    virtual void setFileListDirectory(const std::string& directory) = 0;
    // Reads the list's directory again (a save may have made the memo file or a backup); the
    // selected file stays selected while it is there. Neither opens a file.
    virtual void refreshFileList() = 0;
    // The name (not path) of the file selected in the list; empty when none is.
    virtual std::string selectedFileName() const = 0;
    // Opens the font dialog; nothing when it was cancelled.
    virtual std::optional<FontChoice> chooseFont() = 0;
};

// The text a memo file holds: its bytes up to the first byte 0 or 26 (Ctrl-Z).
std::string_view memoTextOf(std::string_view fileBytes);

// "20240210080509": the year, then month, day, hour, minute and second with two digits each.
std::string backupStamp(const shell::LocalDateTime& t);
// "备忘录(" + backupStamp + "备份).txt", GBK.
std::string backupFileName(const shell::LocalDateTime& t);

class MemoStore {
public:
    static constexpr std::string_view fileName = "备忘录.txt"; // UTF-8

    MemoStore(shell::FileSystem& files, settings::SettingsFile& settings, const shell::Clock& clock,
              MemoSurface& surface, std::string runDirectory);

    const std::string& runDirectory() const { return runDirectory_; }
    // The memo file's path (UTF-8).
    std::string memoPath() const;

    // Start-up: the font, the backup option and the text of the memo file.
    void loadMemo();
    // D按钮_保存: keeps a backup of the previous file when the option is on, then writes the text.
    // The memo file is replaced atomically, so it always holds either the old or the new text.
    // True when the text was written; otherwise the status line names what failed. The file list
    // is read again afterwards, so a new backup shows in it at once.
    bool saveMemo();
    // A report of another page: shows the memo page, appends the report, moves the navigation mark
    // from the sending page's button to the memo's and saves.
    void appendReport(const std::string& report, int sendingNavButton);
    // D选择框_自动备份 clicked: the option is written at once (a failure is shown on the status line).
    void autoBackupClicked();

private:
    bool writeMemoFile();

    shell::FileSystem& files_;
    settings::SettingsFile& settings_;
    const shell::Clock& clock_;
    MemoSurface& surface_;
    std::string runDirectory_;
};

} // namespace helvord::memo
