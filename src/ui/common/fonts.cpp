#include "ui/common/fonts.h"

#include <QStringList>

namespace helvord::ui {

QFont cjkFont(Face face, int pointSize, bool bold)
{
    QFont font;
    if (face == Face::Song) {
        // Noto on Linux; SimSun and Microsoft YaHei are the faces every Chinese Windows has.
        font.setFamilies({QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK"),
                          QStringLiteral("Noto Sans CJK SC"), QStringLiteral("SimSun"),
                          QStringLiteral("Microsoft YaHei")});
        font.setStyleHint(QFont::Serif);
    } else {
        font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK"),
                          QStringLiteral("Microsoft YaHei"), QStringLiteral("SimHei")});
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

QFont defaultFont()
{
    return cjkFont(Face::Hei, 9);
}

} // namespace helvord::ui
