#include "memo/memo_store.h"

#include "shell/app_shell.h"
#include "text/gbk.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace helvord::memo {

using namespace helvord::literals;

MemoFont defaultMemoFont()
{
    MemoFont font;
    font.face = "宋体"_gbk;
    return font;
}

std::string_view memoTextOf(std::string_view fileBytes)
{
    return fileBytes.substr(0, fileBytes.find_first_of(std::string_view("\0\x1a", 2)));
}

std::string backupStamp(const shell::LocalDateTime& t)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buffer;
}

std::string backupFileName(const shell::LocalDateTime& t)
{
    return "备忘录("_gbk + backupStamp(t) + "备份).txt"_gbk;
}

MemoStore::MemoStore(shell::FileSystem& files, settings::SettingsFile& settings, const shell::Clock& clock,
                     MemoSurface& surface, std::string runDirectory)
    : files_(files), settings_(settings), clock_(clock), surface_(surface), runDirectory_(std::move(runDirectory))
{
}

std::string MemoStore::memoPath() const
{
    return shell::joinPath(runDirectory_, std::string(fileName));
}

void MemoStore::loadMemo()
{
    namespace keys = settings::keys;
    MemoFont font = defaultMemoFont();
    surface_.processEvents();
    font.bold = settings_.readBoolean(keys::memoBold);
    font.italic = settings_.readBoolean(keys::memoItalic);
    font.strikeOut = settings_.readBoolean(keys::memoStrikeOut);
    font.underline = settings_.readBoolean(keys::memoUnderline);
    surface_.setAutoBackupChecked(settings_.readBoolean(keys::memoAutoBackup));
    font.face = settings_.read(keys::memoFontFace);
    const long long size = settings_.readNumber(keys::memoFontSize);
    font.size = static_cast<int>(std::clamp<long long>(size, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
    surface_.setMemoTextColour(settings_.readColour(keys::memoFontColour));
    surface_.setMemoFont(font);

    const std::optional<std::string> bytes = files_.readAll(memoPath());
    surface_.replaceMemoText(bytes ? std::string(memoTextOf(*bytes)) : std::string());
    surface_.appendToMemo({});
}

bool MemoStore::saveMemo()
{
    surface_.processEvents();
    const bool written = writeMemoFile();
    // A failed save may still have made its backup.
    surface_.refreshFileList();
    return written;
}

bool MemoStore::writeMemoFile()
{
    const shell::LocalDateTime now = clock_.now();
    const std::string path = memoPath();
    if (surface_.autoBackupChecked()) {
        // The backup is a copy of the previous file, so the memo file exists at every moment: a
        // crash during the save leaves the old or the new text under its own name. No memo file
        // yet, or a backup of the same second already there: no backup, and the save goes on.
        // A backup that cannot be written stops the save, so the previous text is not lost; the
        // new one stays in the edit box.
        const std::string backupName = backupFileName(now);
        const std::string backup = shell::joinPath(runDirectory_, text::toUtf8(backupName));
        if (!files_.exists(backup)) {
            if (const std::optional<std::string> previous = files_.readAll(path)) {
                if (!files_.writeAtomically(backup, *previous)) {
                    surface_.showMemoStatus("保存备忘录内容到文件失败！@_@ "_gbk
                                            + shell::cannotWriteText(backupName));
                    return false;
                }
            }
        }
    }
    const bool written = files_.writeAtomically(path, surface_.memoText());
    surface_.showMemoStatus(written ? "保存备忘录内容到文件成功！＾_＾"_gbk
                                    : "保存备忘录内容到文件失败！@_@ 请重新进行保存！"_gbk);
    return written;
}

void MemoStore::appendReport(const std::string& report, int sendingNavButton)
{
    surface_.setCurrentPage(shell::MemoPage);
    surface_.appendToMemo(report);
    surface_.setNavButtonChecked(sendingNavButton, false);
    surface_.setNavButtonChecked(shell::kMemoNavButton, true);
    saveMemo();
}

void MemoStore::autoBackupClicked()
{
    surface_.processEvents();
    // The box keeps its new state for this run either way; the user is told when it is not kept.
    if (!settings_.writeBoolean(settings::keys::memoAutoBackup, surface_.autoBackupChecked())) {
        surface_.showMemoStatus(settings::SettingsFile::saveFailedText());
    }
}

} // namespace helvord::memo
