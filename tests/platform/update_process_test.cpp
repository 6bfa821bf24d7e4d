// The running program as a process: its executable, making a file executable and starting a
// program without waiting for it.

#include "platform/process.h"
#include "update_test_keys.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using helvord::testing::readText;
using helvord::testing::writeText;

TEST(UpdateProcess, AStartedProgramRunsInItsFolderWithoutBeingWaitedFor)
{
#ifdef _WIN32
    GTEST_SKIP() << "a shell script and the execute bit; Windows: AStartedWindowsProgramRunsInItsFolder";
#else
    std::random_device random;
    const fs::path folder_ = fs::temp_directory_path() / ("helvord-process-" + std::to_string(random()));
    fs::create_directories(folder_ / "run");
    const fs::path program = folder_ / "run" / "Helvord2024 build 20240301";
    writeText(program, "#!/bin/sh\nsleep 1\npwd > started.txt\n");
    helvord::platform::SystemProcess process([] {});
    ASSERT_TRUE(process.makeExecutable(program.string()));
    struct stat status {};
    ASSERT_EQ(stat(program.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755U);

    const fs::path marker = folder_ / "run" / "started.txt";
    ASSERT_TRUE(process.startProgram(program.string(), (folder_ / "run").string()));
    EXPECT_FALSE(fs::exists(marker)); // the program sleeps a second before it writes
    for (int i = 0; i < 200 && !fs::exists(marker); ++i) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(fs::exists(marker));
    EXPECT_EQ(readText(marker), fs::canonical(folder_ / "run").string() + "\n");

    EXPECT_FALSE(process.startProgram((folder_ / "run" / "missing").string(), (folder_ / "run").string()));
    EXPECT_EQ(fs::canonical(helvord::platform::runningExecutablePath()), fs::canonical("/proc/self/exe"));
    EXPECT_EQ(helvord::platform::SystemProcess([] {}, "/x/helvord").executablePath(), "/x/helvord");
    fs::remove_all(folder_);
#endif
}

#ifdef _WIN32
fs::path native(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The stand-in program (tests/tools/started_marker.cpp) as a downloaded new version in a folder
// with a Chinese name: started there, not waited for, writing its folder a second later.
TEST(UpdateProcess, AStartedWindowsProgramRunsInItsFolder)
{
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() / ("helvord-process-" + std::to_string(random()));
    const fs::path run = folder / native("运行");
    fs::create_directories(run);
    const fs::path program = run / "Helvord2024 build 20240301.exe";
    fs::copy_file(HELVORD_STARTED_MARKER, program);
    const std::u8string programText = program.u8string();
    const std::string programPath(programText.begin(), programText.end());
    const std::u8string runText = run.u8string();
    const std::string runPath(runText.begin(), runText.end());

    helvord::platform::SystemProcess process([] {});
    EXPECT_TRUE(process.makeExecutable(programPath)); // no execute bit: the file only has to be there
    EXPECT_FALSE(process.makeExecutable(runPath + "/missing.exe"));

    const fs::path marker = run / "started.txt";
    ASSERT_TRUE(process.startProgram(programPath, runPath));
    EXPECT_FALSE(fs::exists(marker)); // the program sleeps a second before it writes
    for (int i = 0; i < 200 && !fs::exists(marker); ++i) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(fs::exists(marker));
    std::this_thread::sleep_for(200ms); // written and closed
    std::ifstream in(marker, std::ios::binary);
    std::string written(std::istreambuf_iterator<char>(in), {});
    in.close();
    ASSERT_FALSE(written.empty());
    written.pop_back();
    EXPECT_TRUE(fs::equivalent(native(written), run)) << written;

    EXPECT_FALSE(process.startProgram(runPath + "/missing.exe", runPath));
    const fs::path self = native(helvord::platform::runningExecutablePath());
    EXPECT_EQ(self.filename(), "helvord_platform_tests.exe");
    EXPECT_TRUE(fs::exists(self));
    EXPECT_EQ(helvord::platform::SystemProcess([] {}, "C:/x/helvord.exe").executablePath(), "C:/x/helvord.exe");
    std::error_code ec;
    for (int i = 0; i < 50 && fs::remove_all(folder, ec) == static_cast<std::uintmax_t>(-1); ++i) {
        std::this_thread::sleep_for(100ms); // the program may still be ending
    }
}
#endif

} // namespace
