#include "stats/report_copy.h"

#include "text/gbk.h"

namespace helvord::stats {

using namespace helvord::literals;

std::string dateTimeText(const shell::LocalDateTime& time)
{
    std::string out = std::to_string(time.year) + "年"_gbk + std::to_string(time.month) + "月"_gbk +
                      std::to_string(time.day) + "日"_gbk;
    if (time.second != 0) {
        out += std::to_string(time.hour) + "时"_gbk + std::to_string(time.minute) + "分"_gbk +
               std::to_string(time.second) + "秒"_gbk;
    } else if (time.minute != 0) {
        out += std::to_string(time.hour) + "时"_gbk + std::to_string(time.minute) + "分"_gbk;
    } else if (time.hour != 0) {
        out += std::to_string(time.hour) + "时"_gbk;
    }
    return out;
}

std::string wrapReport(const std::string& report, const std::string& windowCaption,
                       const std::string& webAddressLine, const shell::LocalDateTime& time)
{
    return "\r\n" + windowCaption + "\r\n" + webAddressLine + "\r\n\r\n" + report + "\r\n\r\n【"_gbk +
           dateTimeText(time) + "】\r\n"_gbk;
}

const std::string& noReportHint()
{
    static const std::string hint = "请先进行统计。"_gbk;
    return hint;
}

const std::string& reportCopiedHint()
{
    static const std::string hint = "统计结果已经复制到剪贴板。"_gbk;
    return hint;
}

} // namespace helvord::stats
