// The frame around a copied statistics report and its date-time text.

#include "stats/report_copy.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

using namespace helvord;

namespace {

TEST(ReportCopy, DateTimeText)
{
    struct Case {
        shell::LocalDateTime time;
        const char* text;
    };
    const Case cases[] = {
        {{2024, 2, 10, 9, 5, 3}, "2024年2月10日9时5分3秒"},
        {{2024, 2, 10, 9, 5, 0}, "2024年2月10日9时5分"},
        {{2024, 2, 10, 9, 0, 0}, "2024年2月10日9时"},
        {{2024, 2, 10, 0, 0, 0}, "2024年2月10日"},
        {{2024, 12, 31, 0, 0, 7}, "2024年12月31日0时0分7秒"},
        {{2024, 1, 1, 0, 30, 0}, "2024年1月1日0时30分"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stats::dateTimeText(c.time), text::fromUtf8(c.text)) << c.text;
    }
}

TEST(ReportCopy, WrapReportFramesTheReportUnchanged)
{
    const std::string report = text::fromUtf8("【综合统计】(总次数:０次)\r\n");
    const std::string wrapped = stats::wrapReport(report, "Helvord2024 build 20240210",
                                                  text::fromUtf8("官方网址：www.example.test"), {2024, 2, 10, 9, 0, 0});
    EXPECT_EQ(wrapped, text::fromUtf8("\r\nHelvord2024 build 20240210\r\n官方网址：www.example.test\r\n\r\n"
                                      "【综合统计】(总次数:０次)\r\n\r\n\r\n【2024年2月10日9时】\r\n"));
}

} // namespace
