#pragma once
// The tools around the memo's edit box: the font dialog, the date-and-time stamp, the list of the
// run directory's text files (open on selection, delete with the Delete key) and the page's entry step.

#include "memo/memo_store.h"
#include "system/message_boxes.h"

#include <string>

namespace helvord::memo {

// The system's date-and-time text with the units replaced: "2024-2-10 8:5:9". Without leading
// zeros; the time part shortens to "h:m:" at whole minutes, "h:" at whole hours and nothing at
// midnight (the date is then followed by one blank).
std::string dateTimeStamp(const shell::LocalDateTime& t);

class MemoTools {
public:
    MemoTools(MemoStore& store, shell::FileSystem& files, settings::SettingsFile& settings, const shell::Clock& clock,
              MemoSurface& surface, shell::MessageBoxes& boxes, shell::TopmostWindow& window);

    // D按钮_设置字体
    void chooseFont();
    // D按钮_插入日期时间
    void insertDateTime();
    // A file was selected in D文件框: its text replaces the memo's. Unsaved text is not dropped
    // without a word: the close question comes first, and Yes saves it (with the save's backup),
    // No drops it, Cancel keeps it. True when the file now shows; false when the memo was kept
    // (Cancel, or a Yes whose save failed, which the status line tells), and the list's selection
    // is to go back to where it was.
    bool fileSelected();
    // The Delete key was released in D文件框: asks, deletes the selected file and reloads the memo.
    void deleteSelectedFile();
    // The memo page's entry step (navigation button 5).
    void enterPage();

private:
    std::string selectedPath() const;
    // D编辑框_路径 names the file shown, as the player reads paths, and the save button's place
    // says where the save goes when that is not the memo file.
    void showPath(const std::string& path);

    MemoStore& store_;
    shell::FileSystem& files_;
    settings::SettingsFile& settings_;
    const shell::Clock& clock_;
    MemoSurface& surface_;
    shell::MessageBoxes& boxes_;
    shell::TopmostWindow& window_;
};

} // namespace helvord::memo
