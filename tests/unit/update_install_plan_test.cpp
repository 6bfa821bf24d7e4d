// The installation's plan for the running program's path as Linux and Windows give it
// (/proc/self/exe; GetModuleFileNameW with "\", Qt with "/"; drive letters, UNC and "\\?\" paths,
// Chinese names): the same table on both builds, so the Windows build (under Wine) checks the plan
// as it computes it. And the installation's steps over an in-memory run directory: the new program
// started, or every name put back and the player's text saying where things are.

#include "settings_memory_files.h"
#include "text/gbk.h"
#include "update/install_plan.h"
#include "update/update_service.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace helvord;
using Outcome = update::InstallResult::Outcome;

// One row of the plan table: a run directory and an executable path are fed to makeInstallPlan,
// and the plan must pick out runningName as the program's file name.
struct PlanCase {
    const char* name;
    const char* runDirectory;   // as the window has it (Qt's applicationDirPath: "/")
    const char* executablePath; // as the system gives it
    const char* suffix;         // the executable suffix of the system the path is from
    const char* runningName;    // expected
};

// Each row expects only the path's last component, with its case kept ("HELVORD.EXE"). This holds
// for "\" and "/" mixed in one path, for a drive-relative "C:helvord.exe" with no separator after
// the colon, for the "\\?\" and "\\?\UNC\" prefixes, and for a bare name with no folder. Run
// directories are always written with "/".
const PlanCase kPlanCases[] = {
    {"linux", "/opt/helvord", "/opt/helvord/helvord", "", "helvord"},
    {"linux_chinese_folder", "/home/玩家/彩票 助手", "/home/玩家/彩票 助手/helvord", "", "helvord"},
    {"linux_chinese_name", "/home/玩家/助手", "/home/玩家/助手/赫尔沃德", "", "赫尔沃德"},
    {"windows_backslashes", "C:/Users/玩家/Helvord", "C:\\Users\\玩家\\Helvord\\helvord.exe", ".exe", "helvord.exe"},
    {"windows_slashes", "C:/Users/玩家/Helvord", "C:/Users/玩家/Helvord/helvord.exe", ".exe", "helvord.exe"},
    {"windows_mixed", "D:/Games/Helvord", "D:\\Games/Helvord\\helvord.exe", ".exe", "helvord.exe"},
    {"windows_drive_root", "C:/", "C:\\helvord.exe", ".exe", "helvord.exe"},
    {"windows_drive_relative", "C:/", "C:helvord.exe", ".exe", "helvord.exe"},
    {"windows_lower_case_drive", "e:/helvord", "e:\\helvord\\HELVORD.EXE", ".exe", "HELVORD.EXE"},
    {"windows_unc", "//server/share/Helvord", "\\\\server\\share\\Helvord\\helvord.exe", ".exe", "helvord.exe"},
    {"windows_unc_slashes", "//server/share/Helvord", "//server/share/Helvord/helvord.exe", ".exe", "helvord.exe"},
    {"windows_long_path", "C:/很长的路径/Helvord", "\\\\?\\C:\\很长的路径\\Helvord\\helvord.exe", ".exe", "helvord.exe"},
    {"windows_long_unc", "//server/share", "\\\\?\\UNC\\server\\share\\helvord.exe", ".exe", "helvord.exe"},
    {"windows_chinese_name", "D:/彩票/赫尔沃德", "D:\\彩票\\赫尔沃德\\赫尔沃德 助手.exe", ".exe", "赫尔沃德 助手.exe"},
    {"windows_older_version_name", "C:/Helvord", "C:\\Helvord\\Helvord2024 build 20240210.exe", ".exe",
     "Helvord2024 build 20240210.exe"},
    {"bare_name", "/run", "helvord", "", "helvord"},
};

// gtest finds this overload through argument-dependent lookup, so failure messages show the
// executable path instead of the struct's raw bytes.
void PrintTo(const PlanCase& c, std::ostream* out)
{
    *out << c.executablePath;
}

class InstallPlanTable : public ::testing::TestWithParam<PlanCase> {};

TEST_P(InstallPlanTable, NamesTheRunningProgramInTheRunDirectory)
{
    const PlanCase& c = GetParam();
    const std::string run = c.runDirectory;
    const std::string sep = run.back() == '/' ? "" : "/";
    // Every path in the plan is expected under the run directory, never under the executable's own
    // folder, even when the two differ in separators or prefixes.
    const update::InstallPlan plan = update::makeInstallPlan(run, c.executablePath, "20240301", c.suffix);
    // programFileName is checked on its own, so a failure shows whether the name extraction or the
    // plan's assembly went wrong.
    EXPECT_EQ(update::programFileName(c.executablePath), c.runningName);
    EXPECT_EQ(plan.runningName, c.runningName);
    EXPECT_EQ(plan.running, run + sep + c.runningName);
    EXPECT_EQ(plan.runningBackup, run + sep + c.runningName + ".bak");
    // The download and old-backup names are fixed and carry ".exe" even on the Linux rows, unlike
    // the installed name, which takes the row's suffix.
    EXPECT_EQ(plan.download, run + sep + "Borvane.exe.tmp");
    EXPECT_EQ(plan.oldBackup, run + sep + "Borvane.exe.bak");
    // Example: "Helvord2024 build " + "20240301" + ".exe" gives "Helvord2024 build 20240301.exe"
    // on the Windows rows, and no suffix at all on the Linux rows.
    EXPECT_EQ(plan.installedName, "Helvord2024 build 20240301" + std::string(c.suffix));
    EXPECT_EQ(plan.installed, run + sep + "Helvord2024 build 20240301" + c.suffix);
    // Nothing of the executable's folder or drive gets into a name.
    EXPECT_EQ(plan.running.find('\\'), std::string::npos);
    EXPECT_EQ(plan.runningName.find(':'), std::string::npos);
}

// gtest test names allow only letters, digits and underscores, so each instance is named from the
// row's name field rather than from its path.
INSTANTIATE_TEST_SUITE_P(Paths, InstallPlanTable, ::testing::ValuesIn(kPlanCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(InstallPlan, AnUnknownNameGivesNoRunningFile)
{
    // An empty path, a path ending in a separator, or a bare drive gives no file name. The plan
    // then leaves all three running fields empty, while the installed path is still built, here
    // with an empty suffix.
    for (const char* path : {"", "C:\\Helvord\\", "/opt/helvord/", "C:"}) {
        const update::InstallPlan plan = update::makeInstallPlan("/run", path, "20240301", "");
        EXPECT_TRUE(plan.runningName.empty()) << path;
        EXPECT_TRUE(plan.running.empty()) << path;
        EXPECT_TRUE(plan.runningBackup.empty()) << path;
        EXPECT_EQ(plan.installed, "/run/Helvord2024 build 20240301");
    }
}

TEST(InstallPlan, ThisSystemsSuffixAndDownloadPath)
{
#ifdef _WIN32
    EXPECT_STREQ(update::kExecutableSuffix, ".exe");
    EXPECT_STREQ(update::kDownloadPath, "/down/Borvane.exe");
    EXPECT_STREQ(update::kSignaturePath, "/down/Borvane.exe.minisig");
#else
    EXPECT_STREQ(update::kExecutableSuffix, "");
    EXPECT_STREQ(update::kDownloadPath, "/down/helvord-linux");
    EXPECT_STREQ(update::kSignaturePath, "/down/helvord-linux.minisig");
#endif
    // The constants for both systems are checked whatever the build: each signature path must be
    // its program path plus ".minisig".
    EXPECT_EQ(std::string(update::kWindowsSignaturePath), std::string(update::kWindowsProgramPath) + ".minisig");
    EXPECT_EQ(std::string(update::kLinuxSignaturePath), std::string(update::kLinuxProgramPath) + ".minisig");
}

// The process starter's double: a start that succeeds or fails.
class Starter : public update::ProcessControl {
public:
    std::string executablePath() override { return {}; }
    bool makeExecutable(const std::string& path) override
    {
        madeExecutable.push_back(path);
        return true;
    }
    // Records the program path and answers with starts; the directory argument is ignored.
    bool startProgram(const std::string& path, const std::string&) override
    {
        started.push_back(path);
        return starts;
    }
    void endProcess() override {}
    // Set to false to make every start fail, which sends installProgram down its put-back path.
    bool starts = true;
    std::vector<std::string> madeExecutable, started;
};

class InstallSteps : public ::testing::Test {
protected:
    // Seeds the in-memory run directory with the running program "old" and the download "new".
    // plan is a member with a default initializer, so it is already built when this body runs.
    InstallSteps()
    {
        files.files[plan.running] = "old";
        files.files[plan.download] = "new";
    }
    // Uses the same run directory the plan was made from.
    update::InstallResult install() { return update::installProgram(plan, files, starter, "C:/玩家/Helvord"); }
    // Converts the failure text with text::toUtf8, so it can be compared with the UTF-8 literals
    // in this file.
    std::string told(const update::InstallResult& result)
    {
        return text::toUtf8(update::installFailureText(plan, result));
    }

    // The executable path uses "\", but every expected path below is the run directory written
    // with "/" plus a name.
    update::InstallPlan plan =
        update::makeInstallPlan("C:/玩家/Helvord", "C:\\玩家\\Helvord\\helvord.exe", "20240301", ".exe");
    helvord::testing::MemoryFileSystem files;
    Starter starter;
};

TEST_F(InstallSteps, TheNewProgramStartsUnderItsNewName)
{
    // The older backup must be gone afterwards. The final map holds only the old program under its
    // ".bak" name and the new one under its installed name.
    files.files[plan.oldBackup] = "older backup";
    const update::InstallResult result = install();
    EXPECT_EQ(result.outcome, Outcome::Started);
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"C:/玩家/Helvord/helvord.exe.bak", "old"},
                                                               {"C:/玩家/Helvord/Helvord2024 build 20240301.exe", "new"}}));
    EXPECT_EQ(starter.started, std::vector<std::string>{plan.installed});
    EXPECT_EQ(told(result), "");
}

TEST_F(InstallSteps, AFailedStartPutsBothNamesBack)
{
    starter.starts = false;
    const update::InstallResult result = install();
    // NotStarted with both flags true: each rename was undone, and the map below is exactly the
    // fixture's starting pair.
    EXPECT_EQ(result.outcome, Outcome::NotStarted);
    EXPECT_TRUE(result.oldProgramInPlace);
    EXPECT_TRUE(result.downloadPutBack);
    EXPECT_EQ(starter.started, std::vector<std::string>{plan.installed});
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"C:/玩家/Helvord/helvord.exe", "old"},
                                                               {"C:/玩家/Helvord/Borvane.exe.tmp", "new"}}));
    EXPECT_EQ(told(result), "更新失败：下载的新版本无法启动。原来的程序已恢复为 helvord.exe，下载的文件已改回 "
                            "Borvane.exe.tmp。程序现在关闭，请重新启动 helvord.exe。");
}

// The player named the running program like the new version: the new program leaves that name
// before the old one takes it back.
TEST_F(InstallSteps, AFailedStartFreesTheNameForTheOldProgramFirst)
{
    // Here the running name "Helvord2024 build 20240301" (empty suffix) equals the installed name.
    // running and installed are therefore the same path, and the put-back must move the download
    // to Borvane.exe.tmp before the old program can return to that name.
    plan = update::makeInstallPlan("/run", "/run/Helvord2024 build 20240301", "20240301", "");
    // The map is replaced whole, so none of the fixture's Windows paths remain.
    files.files = {{plan.running, "old"}, {plan.download, "new"}};
    starter.starts = false;
    const update::InstallResult result = install();
    EXPECT_EQ(result.outcome, Outcome::NotStarted);
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{plan.running, "old"}, {plan.download, "new"}}));
}

TEST_F(InstallSteps, NamesThatCannotBePutBackAreTold)
{
    starter.starts = false;
    files.readOnly.insert(plan.installed);     // the new program cannot be renamed back
    files.readOnly.insert(plan.runningBackup); // nor the old one
    const update::InstallResult result = install();
    EXPECT_EQ(result.outcome, Outcome::NotStarted);
    // Both flags false: the text must give the names the files now have, and ask the player to
    // rename the ".bak" file.
    EXPECT_FALSE(result.oldProgramInPlace);
    EXPECT_FALSE(result.downloadPutBack);
    EXPECT_EQ(told(result), "更新失败：下载的新版本无法启动。原来的程序无法改回原名，现在名为 helvord.exe.bak，"
                            "下载的文件仍名为 Helvord2024 build 20240301.exe，请删除它。程序现在关闭，请把 "
                            "helvord.exe.bak 改名为 helvord.exe 后启动。");
}

TEST_F(InstallSteps, ANameThatIsTakenLeavesTheOldProgram)
{
    // An unrelated file holds the installed name, so renaming the download onto it fails. The
    // download is deleted, the old program is back under its name, the other file is left
    // untouched, and nothing is started.
    files.files[plan.installed] = "somebody else's";
    const update::InstallResult result = install();
    EXPECT_EQ(result.outcome, Outcome::NotRenamed);
    EXPECT_TRUE(starter.started.empty());
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{plan.running, "old"}, {plan.installed, "somebody else's"}}));
    EXPECT_EQ(told(result), "更新失败：下载的新版本无法改名为 Helvord2024 build 20240301.exe（已有同名文件，或无法改名），"
                            "下载的文件已删除。原来的程序未作更改。程序现在关闭，请重新启动 helvord.exe。");
}

TEST_F(InstallSteps, AProgramThatCannotMoveAsideIsNotReplaced)
{
    // A file already at the backup name stops the running program from being moved aside, so
    // nothing is replaced or started and the download is deleted.
    files.files[plan.runningBackup] = "in the way";
    const update::InstallResult result = install();
    EXPECT_EQ(result.outcome, Outcome::NotMovedAside);
    EXPECT_TRUE(starter.started.empty());
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{plan.running, "old"}, {plan.runningBackup, "in the way"}}));
    EXPECT_EQ(told(result), "更新失败：正在运行的程序无法改名为 helvord.exe.bak，下载的文件已删除。"
                            "原来的程序未作更改。程序现在关闭，请重新启动 helvord.exe。");
}

TEST_F(InstallSteps, AnUnknownProgramNameIsNotReplaced)
{
    // An empty executable path gives an empty running name, which is reported as NotMovedAside.
    // The text then names no program file.
    plan = update::makeInstallPlan("C:/玩家/Helvord", "", "20240301", ".exe");
    const update::InstallResult result = install();
    EXPECT_EQ(result.outcome, Outcome::NotMovedAside);
    EXPECT_TRUE(starter.started.empty());
    EXPECT_EQ(told(result), "更新失败：找不到正在运行的程序的文件名，下载的文件已删除。原来的程序未作更改。"
                            "程序现在关闭，请重新启动本程序。");
}

} // namespace
