#include "memo/memo_tools.h"

#include "shell/app_shell.h"
#include "text/gbk.h"

namespace helvord::memo {

using namespace helvord::literals;

std::string dateTimeStamp(const shell::LocalDateTime& t)
{
    std::string stamp = std::to_string(t.year) + '-' + std::to_string(t.month) + '-' + std::to_string(t.day) + ' ';
    if (t.second != 0) {
        stamp += std::to_string(t.hour) + ':' + std::to_string(t.minute) + ':' + std::to_string(t.second);
    } else if (t.minute != 0) {
        stamp += std::to_string(t.hour) + ':' + std::to_string(t.minute) + ':';
    } else if (t.hour != 0) {
        stamp += std::to_string(t.hour) + ':';
    }
    return stamp;
}

MemoTools::MemoTools(MemoStore& store, shell::FileSystem& files, settings::SettingsFile& settings,
                     const shell::Clock& clock, MemoSurface& surface, shell::MessageBoxes& boxes,
                     shell::TopmostWindow& window)
    : store_(store), files_(files), settings_(settings), clock_(clock), surface_(surface), boxes_(boxes),
      window_(window)
{
}

std::string MemoTools::selectedPath() const
{
    return shell::joinPath(store_.runDirectory(), surface_.selectedFileName());
}

void MemoTools::chooseFont()
{
    namespace keys = settings::keys;
    surface_.processEvents();
    const std::optional<FontChoice> choice = surface_.chooseFont();
    if (!choice) {
        return;
    }
    surface_.setMemoFont(choice->font);
    surface_.setMemoTextColour(choice->colour);
    using settings::SettingValue;
    const bool stored = settings_.write({
        SettingValue::boolean(keys::memoBold, choice->font.bold),
        SettingValue::boolean(keys::memoItalic, choice->font.italic),
        SettingValue::boolean(keys::memoStrikeOut, choice->font.strikeOut),
        SettingValue::boolean(keys::memoUnderline, choice->font.underline),
        {keys::memoFontFace, choice->font.face},
        SettingValue::number(keys::memoFontSize, choice->font.size),
        SettingValue::number(keys::memoFontColour, choice->colour),
    });
    // The memo shows the font for this run either way; the user is told when it is not kept.
    if (!stored) {
        surface_.showMemoStatus(settings::SettingsFile::saveFailedText());
    }
}

void MemoTools::insertDateTime()
{
    surface_.processEvents();
    surface_.appendToMemo("\r\n【"_gbk + dateTimeStamp(clock_.now()) + "】\r\n"_gbk);
}

void MemoTools::showPath(const std::string& path)
{
    surface_.setPathText(shell::displayPath(path));
    surface_.setSaveTargetNote(path == store_.memoPath() ? std::string() : "保存将写入 备忘录.txt"_gbk);
}

bool MemoTools::fileSelected()
{
    const std::string path = selectedPath();
    if (surface_.memoModified()) {
        const shell::Answer answer = shell::askToSaveMemo(boxes_, window_);
        if (answer == shell::Answer::Cancel) {
            return false;
        }
        // A save that failed has said so on the status line; the text is on no disk yet.
        if (answer == shell::Answer::Yes && !store_.saveMemo()) {
            return false;
        }
    }
    // A file that cannot be read gives an empty memo; the path still shows which file was chosen.
    const std::optional<std::string> bytes = files_.readAll(path);
    surface_.replaceMemoText(bytes ? std::string(memoTextOf(*bytes)) : std::string());
    surface_.appendToMemo({});
    showPath(path);
    return true;
}

void MemoTools::deleteSelectedFile()
{
    const std::string path = selectedPath();
    const shell::Answer answer = shell::askUser(
        boxes_, window_, "确认彻底删除此文件？\r\n\r\n"_gbk + text::fromUtf8(shell::displayPath(path)),
        "删除文件"_gbk, shell::Buttons::OkCancel, shell::Icon::None);
    if (answer != shell::Answer::Ok) {
        return;
    }
    if (!files_.remove(path)) {
        shell::askUser(boxes_, window_, "删除失败"_gbk, "信息："_gbk, shell::Buttons::Ok, shell::Icon::Information);
        return;
    }
    shell::askUser(boxes_, window_, "删除成功"_gbk, "信息："_gbk, shell::Buttons::Ok, shell::Icon::Information);
    surface_.setFileListDirectory(store_.runDirectory());
    showPath(store_.memoPath());
    store_.loadMemo();
}

void MemoTools::enterPage()
{
    surface_.setFileListDirectory(store_.runDirectory());
    showPath(store_.memoPath());
    surface_.appendToMemo({});
}

} // namespace helvord::memo
