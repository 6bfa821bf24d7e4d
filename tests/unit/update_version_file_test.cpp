// The version description: which texts make an offer, the notes between the separator and the
// last byte, and their split at "@" over whole GBK characters.

#include "text/gbk.h"
#include "update/install_plan.h"
#include "update/version_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace helvord;
using namespace helvord::literals;
using Notes = std::vector<std::string>;

struct OfferCase {
    const char* name;
    std::string description;
    bool offered;
};

class OfferTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferTest, OffersOnlyANewerVersionOfEightDigits)
{
    const auto offer = update::readOffer(GetParam().description, "20240210");
    EXPECT_EQ(offer.has_value(), GetParam().offered);
    if (offer) {
        EXPECT_EQ(offer->latestVersion, GetParam().description.substr(0, 8));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, OfferTest,
    ::testing::Values(OfferCase{"later", "20240301 note@\n", true},
                      OfferCase{"next_day", "20240211", true},
                      OfferCase{"same", "20240210 note@\n", false},
                      OfferCase{"older", "20231231 note@\n", false},
                      OfferCase{"empty", "", false},
                      OfferCase{"too_short", "2024031", false},
                      OfferCase{"cut_by_nul", std::string("2024\0" "0301 x@\n", 14), false},
                      OfferCase{"letter_inside", "2024a301 x@\n", false},
                      // Read as a number this is 1e9 and newer; as a file name it leaves the folder.
                      OfferCase{"path_characters", "1e9/../x note@\n", false},
                      OfferCase{"leading_blank", " 20240301 x@\n", false},
                      OfferCase{"sign", "+2024030 x@\n", false},
                      OfferCase{"full_width_digits", "２０２４０３０１"_gbk, false},
                      OfferCase{"html_error_page", "<html><body>404</body></html>", false}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(UpdateNotes, TakeTheBytesBetweenTheSeparatorAndTheLastByte)
{
    EXPECT_EQ(update::notesText("20240301 first@second@\n"), "first@second@");
    // Whatever the ninth byte is, it is skipped; so is the last byte, whatever it is.
    EXPECT_EQ(update::notesText("20240301\tab@c"), "ab@");
    EXPECT_EQ(update::notesText("20240301 x"), "");
    EXPECT_EQ(update::notesText("20240301"), "");
    EXPECT_EQ(update::notesText(std::string("20240301 ab\0cd", 14)), "a");
}

TEST(UpdateNotes, SplitAtEveryAtSign)
{
    // The worked example: two notes each ended by "@" and a final line feed.
    EXPECT_EQ(update::readOffer("20240301 first@second@\n", "20240210")->notes, (Notes{"first", "second"}));
    EXPECT_EQ(update::splitNotes("a@@b"), (Notes{"a", "", "b"}));
    EXPECT_EQ(update::splitNotes("a@b"), (Notes{"a", "b"}));
    EXPECT_EQ(update::splitNotes("@"), (Notes{""}));
    EXPECT_EQ(update::splitNotes(""), Notes{});
    // 丂 is 81 40: its second byte is no "@".
    EXPECT_EQ(update::splitNotes("丂@更新"_gbk), (Notes{"丂"_gbk, "更新"_gbk}));
}

TEST(UpdateInstallPlan, NamesTheFilesInTheRunDirectory)
{
    EXPECT_EQ(update::installedProgramName("20240301", ""), "Helvord2024 build 20240301");
    EXPECT_EQ(update::installedProgramName("20250102", ".exe"), "Helvord2025 build 20250102.exe");

    const update::InstallPlan plan = update::makeInstallPlan("/run", "/elsewhere/bin/helvord", "20240301", "");
    EXPECT_EQ(plan.download, "/run/Borvane.exe.tmp");
    EXPECT_EQ(plan.oldBackup, "/run/Borvane.exe.bak");
    EXPECT_EQ(plan.running, "/run/helvord");
    EXPECT_EQ(plan.runningBackup, "/run/helvord.bak");
    EXPECT_EQ(plan.installed, "/run/Helvord2024 build 20240301");
}

} // namespace
