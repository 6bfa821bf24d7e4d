#include "shell/status_flash.h"

namespace helvord::shell {

void statusFlash(FlashSurface& surface, const std::string& text, int periodMs)
{
    surface.setFlashText(text);
    surface.setFlashVisible(true);
    surface.setFlashPeriod(periodMs);
}

void statusFlashTick(FlashSurface& surface)
{
    surface.setFlashVisible(false);
    surface.setFlashPeriod(0);
}

} // namespace helvord::shell
