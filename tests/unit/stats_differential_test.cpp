// The engine against the slow, obvious algorithm, over thousands of generated inputs.

#include "support/literal_statistics.h"
#include "support/stats_samples.h"

#include "stats/class_word_table.h"
#include "stats/stat_groups.h"
#include "stats/statistics_engine.h"
#include "stats/text_preparation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace helvord::stats {
namespace {

// Shows a failing input as hex, since it is GBK and may hold any byte.
std::string hex(const std::string& s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(StatsDifferential, ReportsEqualTheSlowAlgorithm)
{
    const FoldingTable folding = samples::folding();
    samples::InputGenerator gen(20240210);
    for (int i = 0; i < 3000; ++i) {
        const std::string input = gen.next(40);
        const bool filter = i % 3 != 0;
        ASSERT_EQ(buildReport(input, filter, folding), literal::buildReport(input, filter, folding, classWordTable()))
            << "input " << hex(input) << " filter " << filter;
    }
}

TEST(StatsDifferential, LongInputsEqualTheSlowAlgorithm)
{
    // Long inputs reach the runs that are not cached and make many bracket spans repeat.
    const FoldingTable folding = samples::folding();
    samples::InputGenerator gen(7);
    for (int i = 0; i < 60; ++i) {
        std::string input = gen.next(400);
        if (i % 4 == 0) { // one long run of digits and class words, without separators
            for (int k = 0; k < 30; ++k) {
                input += classWords()[static_cast<std::size_t>(k * 7 % 115)] + std::to_string(k % 50);
            }
        }
        ASSERT_EQ(buildReport(input, true, folding), literal::buildReport(input, true, folding, classWordTable()))
            << "input " << hex(input);
    }
}

TEST(StatsDifferential, PreparationStepsEqualTheSlowAlgorithm)
{
    const FoldingTable folding = samples::folding();
    samples::InputGenerator gen(99);
    for (int i = 0; i < 6000; ++i) {
        const std::string input = gen.next(30);
        ASSERT_EQ(filterBrackets(input), literal::filterBrackets(input)) << "input " << hex(input);
        ASSERT_EQ(expandClassWords(input), literal::expandClassWords(input, classWordTable()))
            << "input " << hex(input);
        ASSERT_EQ(prepareWorkingText(input, true, true, true, folding),
                  literal::prepareWorkingText(input, true, true, true, folding, classWordTable()))
            << "input " << hex(input);
    }
}

TEST(StatsDifferential, BracketHeavyTextsEqualTheSlowAlgorithm)
{
    // Few kinds of marks and a tiny alphabet, so that spans repeat, nest, are left open several
    // deep, and come to match only after a deletion has joined two chunks.
    std::mt19937 rng(4242);
    const std::vector<std::string> pieces = {"(",  ")",  "x",   "y",   "((",  "(((",  "))", "(x)", "(y)", "((x)",
                                             "[", "]", text::fromUtf8("【"), text::fromUtf8("】"),
                                             std::string(1, static_cast<char>(0xB0))};
    for (int i = 0; i < 150000; ++i) {
        std::string input;
        const std::size_t n = std::uniform_int_distribution<std::size_t>(0, i % 10 == 0 ? 60 : 20)(rng);
        for (std::size_t k = 0; k < n; ++k) {
            input += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(rng)];
        }
        ASSERT_EQ(filterBrackets(input), literal::filterBrackets(input)) << "input " << hex(input);
    }
}

TEST(StatsDifferential, SectionsEqualTheSlowAlgorithm)
{
    const FoldingTable folding = samples::folding();
    samples::InputGenerator gen(5);
    for (int i = 0; i < 150; ++i) {
        const std::string input = gen.next(30);
        for (std::size_t g = 0; g < statGroups().size(); ++g) {
            ASSERT_EQ(buildSection(statGroups()[g], input, true, folding),
                      literal::buildSection(g, input, true, folding, classWordTable()))
                << "group " << g + 1 << " input " << hex(input);
        }
    }
}

} // namespace
} // namespace helvord::stats
