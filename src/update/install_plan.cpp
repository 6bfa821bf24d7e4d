#include "update/install_plan.h"

#include "text/gbk.h"
#include "update/update_service.h"

namespace helvord::update {

using namespace helvord::literals;

std::string installedProgramName(std::string_view version, std::string_view executableSuffix)
{
    std::string name = "Helvord";
    name += version.substr(0, 4);
    name += " build ";
    name += version;
    name += executableSuffix;
    return name;
}

std::string_view programFileName(std::string_view executablePath)
{
    // Windows takes both separators (GetModuleFileNameW gives "\", Qt gives "/"), UNC and "\\?\"
    // paths included; the name is always after the last one.
    const std::size_t separator = executablePath.find_last_of("/\\");
    if (separator != std::string_view::npos) {
        return executablePath.substr(separator + 1);
    }
    const bool driveLetter = executablePath.size() >= 2 && executablePath[1] == ':'
                          && ((executablePath[0] >= 'A' && executablePath[0] <= 'Z')
                              || (executablePath[0] >= 'a' && executablePath[0] <= 'z'));
    return driveLetter ? executablePath.substr(2) : executablePath;
}

InstallPlan makeInstallPlan(const std::string& runDirectory, std::string_view executablePath, std::string_view version,
                            std::string_view executableSuffix)
{
    InstallPlan plan;
    plan.download = shell::joinPath(runDirectory, kDownloadFileName);
    plan.oldBackup = shell::joinPath(runDirectory, kOldBackupFileName);
    plan.runningName = std::string(programFileName(executablePath));
    if (!plan.runningName.empty()) {
        plan.running = shell::joinPath(runDirectory, plan.runningName);
        plan.runningBackup = plan.running + ".bak";
    }
    plan.installedName = installedProgramName(version, executableSuffix);
    plan.installed = shell::joinPath(runDirectory, plan.installedName);
    return plan;
}

InstallResult installProgram(const InstallPlan& plan, shell::FileSystem& files, ProcessControl& process,
                             const std::string& workingDirectory)
{
    using Outcome = InstallResult::Outcome;
    InstallResult result;
    const auto removeDownload = [&] {
        result.downloadRemoved = files.remove(plan.download) || !files.exists(plan.download);
    };
    // Usually nothing is there.
    static_cast<void>(files.remove(plan.oldBackup));
    if (plan.running.empty() || !files.renameNoReplace(plan.running, plan.runningBackup)) {
        // Without its backup the old program would stay beside the new one, and the next start
        // of the old one would offer the same update again: nothing is installed.
        result.outcome = Outcome::NotMovedAside;
        removeDownload();
        return result;
    }
    if (!files.renameNoReplace(plan.download, plan.installed)) {
        result.outcome = Outcome::NotRenamed;
        result.oldProgramInPlace = files.renameNoReplace(plan.runningBackup, plan.running);
        removeDownload();
        return result;
    }
    // The verified download loses its owner-only access (on Windows it takes its folder's access
    // list); a file that cannot be made executable does not start either, which is looked at below.
    static_cast<void>(process.makeExecutable(plan.installed));
    if (process.startProgram(plan.installed, workingDirectory)) {
        return result;
    }
    // The new program first: it frees its name, which is the old program's own when the player
    // gave the running program the new version's name.
    result.outcome = Outcome::NotStarted;
    result.downloadPutBack = files.renameNoReplace(plan.installed, plan.download);
    result.oldProgramInPlace = files.renameNoReplace(plan.runningBackup, plan.running);
    return result;
}

std::string installFailureText(const InstallPlan& plan, const InstallResult& result)
{
    using Outcome = InstallResult::Outcome;
    const std::string running = text::fromUtf8(plan.runningName);
    const std::string backup = running + ".bak";
    const std::string installed = text::fromUtf8(plan.installedName);
    const std::string download = kDownloadFileName;
    const std::string removal = result.downloadRemoved ? "下载的文件已删除。"_gbk
                                                       : "下载的文件无法删除（"_gbk + download + "）。"_gbk;
    // How the player gets the old program back.
    std::string oldProgram;
    if (result.oldProgramInPlace) {
        oldProgram = "原来的程序未作更改。程序现在关闭，请重新启动"_gbk
                   + (running.empty() ? "本程序"_gbk : " "_gbk + running) + "。"_gbk;
    } else {
        oldProgram = "原来的程序无法改回原名，现在名为 "_gbk + backup + "。程序现在关闭，请把 "_gbk + backup
                   + " 改名为 "_gbk + running + " 后启动。"_gbk;
    }
    switch (result.outcome) {
    case Outcome::Started:
        return {};
    case Outcome::NotMovedAside:
        if (running.empty()) {
            return "更新失败：找不到正在运行的程序的文件名，"_gbk + removal + oldProgram;
        }
        return "更新失败：正在运行的程序无法改名为 "_gbk + backup + "，"_gbk + removal + oldProgram;
    case Outcome::NotRenamed:
        return "更新失败：下载的新版本无法改名为 "_gbk + installed + "（已有同名文件，或无法改名），"_gbk + removal
             + oldProgram;
    case Outcome::NotStarted:
        break;
    }
    std::string text = "更新失败：下载的新版本无法启动。"_gbk;
    text += result.oldProgramInPlace ? "原来的程序已恢复为 "_gbk + running + "，"_gbk
                                     : "原来的程序无法改回原名，现在名为 "_gbk + backup + "，"_gbk;
    text += result.downloadPutBack ? "下载的文件已改回 "_gbk + download + "。"_gbk
                                   : "下载的文件仍名为 "_gbk + installed + "，请删除它。"_gbk;
    text += result.oldProgramInPlace
              ? "程序现在关闭，请重新启动 "_gbk + running + "。"_gbk
              : "程序现在关闭，请把 "_gbk + backup + " 改名为 "_gbk + running + " 后启动。"_gbk;
    return text;
}

} // namespace helvord::update
