// The running program as a process: its executable, making a file executable and starting a
// program without waiting for it.

#include "platform/process.h"
#include "update_test_keys.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
}

} // namespace
