#include "board/pick_report.h"

#include "board/arrangement.h"
#include "model/year_table.h"
#include "text/gbk.h"

#include <cstdio>

namespace helvord::board {

using namespace helvord::literals;

std::string pickTimeStamp(const shell::LocalDateTime& time)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return buffer;
}

std::string slotRow(const PickBoard& board, ZodiacSlot slot)
{
    std::string row;
    for (BallNumber n : numbersOfSlot(slot)) {
        row += board.isLive(n.value()) ? twoDigitText(n) + ' ' : std::string("   ");
    }
    return row;
}

std::string buildPickReport(const PickBoard& board, const PickReportInputs& inputs)
{
    const std::string crlf = "\r\n";
    std::string report = crlf + inputs.windowTitle + crlf + inputs.webAddressLine + crlf + crlf;
    const std::string stamp = "\r\n\r\n【"_gbk + pickTimeStamp(inputs.time) + "】"_gbk + crlf;

    if (inputs.layout == PickLayout::NumbersOnly) {
        // The rows hold every live number once; listed ascending they make the shortlist.
        report += "挑码结果："_gbk;
        for (int n = 1; n <= 49; ++n) {
            if (board.isLive(n)) {
                report += twoDigitText(BallNumber(n)) + ' ';
            }
        }
        report += "(共"_gbk + text::fullWidthDigits(std::to_string(inputs.remainingCount)) + "码)"_gbk + stamp;
        return report;
    }

    const Arrangement order = inputs.layout == PickLayout::ByZodiac ? Arrangement::ByZodiac : Arrangement::ByNumber;
    const YearTable& year = yearTableInUse();
    for (int column = 0; column < kZodiacSlotCount; ++column) {
        const ZodiacSlot slot = slotOfColumn(order, column);
        if (column > 0) {
            report += crlf;
        }
        report += zodiacName(year.zodiacOfSlot(slot)) + "："_gbk + slotRow(board, slot);
    }
    report += "\r\n\r\n号码数："_gbk + std::to_string(inputs.remainingCount) + "码"_gbk + stamp;
    return report;
}

std::string copyRemaining(const PickBoard& board, BoardSurface& surface, const PickReportInputs& inputs,
                          CopyServices& services)
{
    surface.processEvents();
    std::string report = buildPickReport(board, inputs);
    services.clipboard.setText(report);
    offerToMemo(report, surface, services);
    return report;
}

void offerToMemo(const std::string& report, BoardSurface& surface, CopyServices& services)
{
    surface.processEvents();
    const shell::Answer answer =
        shell::askUser(services.boxes, services.window, "挑码结果已经复制到剪贴板，是否保存到备忘录？"_gbk, "提醒"_gbk,
                       shell::Buttons::YesNo, shell::Icon::Question);
    if (answer == shell::Answer::Yes && services.sendToMemo) {
        surface.processEvents();
        services.sendToMemo(report);
    }
}

void resetBoard(PickBoard& board, BoardSurface& surface, ResetSurface& options)
{
    surface.processEvents();
    for (ZodiacSlot slot = 1; slot <= kZodiacSlotCount; ++slot) {
        surface.setSlotChecked(slot, false);
    }
    for (const KillGroup& group : killGroups()) {
        for (const KillOption& option : group.options) {
            options.setKillOptionChecked(option, false);
        }
    }
    for (int n = 1; n <= 49; ++n) {
        board.restore(n);
    }
}

} // namespace helvord::board
