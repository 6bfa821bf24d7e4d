#include "board/pasted_numbers.h"

#include "model/ball_number.h"
#include "text/gbk.h"

namespace helvord::board {

const std::string& pastedNumbersHint()
{
    static const std::string hint =
        text::fromUtf8("注意：先把号码(两位数)粘贴到这里，执行杀码或出码后，再去杀其他项，否则会冲突。");
    return hint;
}

bool mentionsNumber(std::string_view text, int n)
{
    const BallNumber number(n);
    if (text.find(twoDigitText(number)) != std::string_view::npos) {
        return true;
    }
    return text.find(fullWidthText(number)) != std::string_view::npos;
}

void applyPastedNumbers(PickBoard& board, BoardSurface& surface, std::string_view text, bool killMode,
                        bool cumulative)
{
    surface.processEvents();
    for (int n = 1; n <= 49; ++n) {
        const bool mentioned = mentionsNumber(text, n);
        if (mentioned) {
            killMode ? board.strike(n) : board.restore(n);
        } else if (!cumulative) {
            killMode ? board.restore(n) : board.strike(n);
        }
    }
}

} // namespace helvord::board
