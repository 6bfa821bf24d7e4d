// Draws the pictures the program carries inside itself and writes them into the assets folder
// given as the one argument:
//   balls/01.gif .. balls/49.gif  the live balls of the pick board and the records grid, 36 x 36,
//                                 each in its number's wave colour with the number on a light face;
//   balls/killed.gif              the one picture of a killed number: faint grey marks on white;
//   nav/01.png .. nav/10.png      the ten navigation buttons, 92 x 40, and nav/NN_checked.png,
//                                 the same button marking the page being shown;
//   app/helvord.png               the program's icon, 256 x 256: three balls in the wave colours;
//   windows/helvord.ico           the same icon for the Windows program file, seven sizes from 16
//                                 to 256.
// The fonts are loaded from their files, so the pictures do not depend on the machine's default
// font. The output is the same on every run: drawing, quantisation and encoding are deterministic.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Fonts

// Font files as installed by the Debian packages fonts-dejavu-core and fonts-noto-cjk, found
// under the system's data directories (XDG_DATA_DIRS).
// The condensed cut keeps two bold digits inside the face of a 36-pixel ball.
constexpr const char* kDigitFontFile = "fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
constexpr const char* kCjkFontFile = "fonts/opentype/noto/NotoSansCJK-Bold.ttc";

QString loadFontFamily(const char* relativePath, const QString& preferredFamily)
{
    const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relativePath);
    if (file.isEmpty()) {
        throw std::runtime_error(std::string("font file not found under the data directories: ") +
                                 relativePath);
    }
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        throw std::runtime_error("font file could not be loaded: " + file.toStdString());
    }
    return families.contains(preferredFamily) ? preferredFamily : families.front();
}

QFont pixelFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// ---------------------------------------------------------------------------------------------
// GIF encoding: an adaptive palette by median cut, one transparent entry, no dithering

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

int distance2(const Rgb& a, const Rgb& b)
{
    const int dr = a.r - b.r;
    const int dg = a.g - b.g;
    const int db = a.b - b.b;
    return 2 * dr * dr + 4 * dg * dg + db * db;
}

// Median cut over the opaque pixels: split the box with the widest channel range (weighted by its
// pixel count) until there are maxColours boxes, then take each box's mean. A few rounds of
// nearest-colour refinement follow.
std::vector<Rgb> buildPalette(const std::vector<Rgb>& pixels, std::size_t maxColours)
{
    std::vector<Rgb> distinct;
    for (const Rgb& p : pixels) {
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const Rgb& q) { return q.r == p.r && q.g == p.g && q.b == p.b; })) {
            distinct.push_back(p);
            if (distinct.size() > maxColours) {
                break;
            }
        }
    }
    if (distinct.size() <= maxColours) {
        return distinct;
    }

    using Box = std::vector<Rgb>;
    std::vector<Box> boxes{pixels};
    auto channel = [](const Rgb& c, int k) { return k == 0 ? c.r : (k == 1 ? c.g : c.b); };
    auto widest = [&](const Box& box, int& axis) {
        int best = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 255;
            int hi = 0;
            for (const Rgb& c : box) {
                lo = std::min(lo, channel(c, k));
                hi = std::max(hi, channel(c, k));
            }
            if (hi - lo > best) {
                best = hi - lo;
                axis = k;
            }
        }
        return best;
    };
    while (boxes.size() < maxColours) {
        std::size_t pick = boxes.size();
        double pickScore = 0;
        int pickAxis = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int axis = 0;
            const int range = widest(boxes[i], axis);
            const double score = range * std::sqrt(static_cast<double>(boxes[i].size()));
            if (boxes[i].size() > 1 && range > 0 && score > pickScore) {
                pick = i;
                pickScore = score;
                pickAxis = axis;
            }
        }
        if (pick == boxes.size()) {
            break;
        }
        Box box = std::move(boxes[pick]);
        std::stable_sort(box.begin(), box.end(), [&](const Rgb& a, const Rgb& b) {
            return channel(a, pickAxis) < channel(b, pickAxis);
        });
        std::size_t middle = box.size() / 2;
        // Keep equal values together so the split separates different colours.
        while (middle < box.size() && middle > 0 &&
               channel(box[middle], pickAxis) == channel(box[middle - 1], pickAxis)) {
            ++middle;
        }
        if (middle == box.size()) {
            middle = box.size() / 2;
            while (middle > 0 && channel(box[middle], pickAxis) == channel(box[middle - 1], pickAxis)) {
                --middle;
            }
        }
        boxes[pick] = Box(box.begin(), box.begin() + static_cast<std::ptrdiff_t>(middle));
        boxes.emplace_back(box.begin() + static_cast<std::ptrdiff_t>(middle), box.end());
    }

    std::vector<Rgb> palette;
    for (const Box& box : boxes) {
        long r = 0;
        long g = 0;
        long b = 0;
        for (const Rgb& c : box) {
            r += c.r;
            g += c.g;
            b += c.b;
        }
        const long n = static_cast<long>(box.size());
        palette.push_back({static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                           static_cast<int>((b + n / 2) / n)});
    }
    for (int round = 0; round < 4; ++round) {
        std::vector<std::array<long, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (const Rgb& p : pixels) {
            std::size_t best = 0;
            for (std::size_t i = 1; i < palette.size(); ++i) {
                if (distance2(p, palette[i]) < distance2(p, palette[best])) {
                    best = i;
                }
            }
            sums[best][0] += p.r;
            sums[best][1] += p.g;
            sums[best][2] += p.b;
            sums[best][3] += 1;
        }
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const long n = sums[i][3];
            if (n > 0) {
                palette[i] = {static_cast<int>((sums[i][0] + n / 2) / n),
                              static_cast<int>((sums[i][1] + n / 2) / n),
                              static_cast<int>((sums[i][2] + n / 2) / n)};
            }
        }
    }
    return palette;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// Writes image as a GIF89a file of one frame. Pixels whose alpha is below transparentBelow
// become the transparent entry; all others are laid on a white matte.
void writeGif(const QImage& source, const QString& path, std::size_t maxColours, int transparentBelow)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();

    std::vector<Rgb> pixels;
    std::vector<bool> clear(static_cast<std::size_t>(width * height), false);
    std::vector<Rgb> matted(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            const std::size_t i = static_cast<std::size_t>(y * width + x);
            if (a < transparentBelow) {
                clear[i] = true;
                continue;
            }
            auto over = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
            matted[i] = {over(qRed(c)), over(qGreen(c)), over(qBlue(c))};
            pixels.push_back(matted[i]);
        }
    }
    const bool anyClear = std::find(clear.begin(), clear.end(), true) != clear.end();
    const std::size_t reserved = anyClear ? 1 : 0;
    const std::vector<Rgb> palette = buildPalette(pixels, maxColours - reserved);

    int mapSize = 2;
    while (static_cast<std::size_t>(mapSize) < palette.size() + reserved) {
        mapSize *= 2;
    }
    std::vector<GifColorType> colours(static_cast<std::size_t>(mapSize), GifColorType{255, 255, 255});
    for (std::size_t i = 0; i < palette.size(); ++i) {
        colours[i + reserved] = {static_cast<GifByteType>(palette[i].r),
                                 static_cast<GifByteType>(palette[i].g),
                                 static_cast<GifByteType>(palette[i].b)};
    }

    std::vector<GifPixelType> indices(static_cast<std::size_t>(width * height), 0);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (clear[i]) {
            continue;
        }
        std::size_t best = 0;
        for (std::size_t k = 1; k < palette.size(); ++k) {
            if (distance2(matted[i], palette[k]) < distance2(matted[i], palette[best])) {
                best = k;
            }
        }
        indices[i] = static_cast<GifPixelType>(best + reserved);
    }

    QByteArray bytes;
    auto append = [](GifFileType* file, const GifByteType* data, int length) {
        static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(data), length);
        return length;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, append, &error);
    if (gif == nullptr) {
        throw std::runtime_error("cannot encode " + path.toStdString() + ": " + GifErrorString(error));
    }
    auto fail = [&](const char* step) {
        const std::string message =
            "cannot write " + path.toStdString() + " (" + step + "): " + GifErrorString(gif->Error);
        EGifCloseFile(gif, &error);
        throw std::runtime_error(message);
    };
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(mapSize, colours.data());
    const int put = EGifPutScreenDesc(gif, width, height, 8, 0, map);
    GifFreeMapObject(map);
    if (put == GIF_ERROR) {
        fail("screen");
    }
    if (anyClear) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = 0;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR) {
            fail("transparency");
        }
    }
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR) {
        fail("image");
    }
    for (int y = 0; y < height; ++y) {
        if (EGifPutLine(gif, indices.data() + y * width, width) == GIF_ERROR) {
            fail("pixels");
        }
    }
    if (EGifCloseFile(gif, &error) == GIF_ERROR) {
        throw std::runtime_error("cannot finish " + path.toStdString() + ": " + GifErrorString(error));
    }
    writeFile(path, bytes);
}

// ---------------------------------------------------------------------------------------------
// Balls

constexpr int kBall = 36;
constexpr int kScale = 8; // the ball body is drawn at 8x and reduced, for a smooth edge

enum class Wave { Red, Blue, Green };

Wave waveOf(int n)
{
    static constexpr std::array red{1, 2, 7, 8, 12, 13, 18, 19, 23, 24, 29, 30, 34, 35, 40, 45, 46};
    static constexpr std::array blue{3, 4, 9, 10, 14, 15, 20, 25, 26, 31, 36, 37, 41, 42, 47, 48};
    if (std::find(red.begin(), red.end(), n) != red.end()) {
        return Wave::Red;
    }
    if (std::find(blue.begin(), blue.end(), n) != blue.end()) {
        return Wave::Blue;
    }
    return Wave::Green;
}

struct BallColours {
    QColor light;
    QColor base;
    QColor dark;
};

BallColours coloursOf(Wave wave)
{
    switch (wave) {
    case Wave::Red:
        return {QColor(0xff, 0x9a, 0x8c), QColor(0xe0, 0x26, 0x24), QColor(0x8a, 0x0c, 0x10)};
    case Wave::Blue:
        return {QColor(0x9c, 0xc4, 0xff), QColor(0x1f, 0x66, 0xd6), QColor(0x0b, 0x31, 0x82)};
    case Wave::Green:
        break;
    }
    return {QColor(0x9a, 0xe6, 0xa8), QColor(0x1c, 0xa0, 0x45), QColor(0x0a, 0x5a, 0x22)};
}

// Geometry in pixels of the 36 x 36 picture.
constexpr double kCentreX = 18.0;
constexpr double kCentreY = 17.4;
constexpr double kRadius = 16.4;
constexpr double kFaceRadius = 11.6;

// Paints a ball: a soft shadow, the body lit from the upper left, a highlight and, when faceRadius
// is above 0, the light face that carries a number. Sizes are in the units of the painter; the
// small offsets of the shadow and the face grow with the ball (radius kRadius is the board's ball).
void paintBall(QPainter& p, QPointF centre, double radius, double faceRadius, const BallColours& colours)
{
    const double unit = radius / kRadius;
    const double cx = centre.x();
    const double cy = centre.y();
    p.setPen(Qt::NoPen);

    // A soft shadow under the lower right edge.
    {
        const QPointF c(cx + 0.35 * unit, cy + 0.9 * unit);
        const double r = radius + 1.3 * unit;
        QRadialGradient shadow(c, r);
        shadow.setColorAt(0.0, QColor(0, 0, 0, 90));
        shadow.setColorAt((radius - 1.0 * unit) / r, QColor(0, 0, 0, 80));
        shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setBrush(shadow);
        p.drawEllipse(c, r, r);
    }

    // The ball: lit from the upper left, darker towards the lower right rim.
    {
        QRadialGradient body(QPointF(cx - 0.2 * radius, cy - 0.25 * radius), 1.25 * radius,
                             QPointF(cx - 0.45 * radius, cy - 0.5 * radius));
        body.setColorAt(0.0, colours.light);
        body.setColorAt(0.42, colours.base);
        body.setColorAt(0.85, colours.base.darker(118));
        body.setColorAt(1.0, colours.dark);
        p.setBrush(body);
        p.drawEllipse(centre, radius, radius);
    }

    // Specular highlight on the ring, upper left.
    {
        const QPointF c(cx - 0.52 * radius, cy - 0.55 * radius);
        QRadialGradient shine(c, 0.42 * radius);
        shine.setColorAt(0.0, QColor(255, 255, 255, 200));
        shine.setColorAt(0.5, QColor(255, 255, 255, 70));
        shine.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(shine);
        p.drawEllipse(c, 0.42 * radius, 0.42 * radius);
    }

    if (faceRadius <= 0) {
        return;
    }
    // The light face that carries the number, with a thin rim in the ball's dark colour.
    {
        QColor rim = colours.dark;
        rim.setAlpha(150);
        p.setBrush(rim);
        p.drawEllipse(centre, faceRadius + 0.7 * unit, faceRadius + 0.7 * unit);
        QRadialGradient face(QPointF(cx - 2.5 * unit, cy - 3.0 * unit), faceRadius * 1.35);
        face.setColorAt(0.0, QColor(255, 255, 255));
        face.setColorAt(0.6, QColor(250, 250, 250));
        face.setColorAt(1.0, QColor(222, 222, 222));
        p.setBrush(face);
        p.drawEllipse(centre, faceRadius, faceRadius);
    }
}

// Paints on a square of units x units at scale times that size, over ground, for a smooth edge,
// then reduces it to size x size.
QImage drawReduced(int units, int scale, const QColor& ground, int size, const std::function<void(QPainter&)>& paint)
{
    QImage big(units * scale, units * scale, QImage::Format_ARGB32_Premultiplied);
    big.fill(ground);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    paint(p);
    p.end();
    return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage drawBallBody(const BallColours& colours)
{
    return drawReduced(kBall, kScale, Qt::transparent, kBall, [&](QPainter& p) {
        paintBall(p, QPointF(kCentreX, kCentreY), kRadius, kFaceRadius, colours);
    });
}

QImage drawBall(int n, const QString& digitFamily)
{
    QImage ball = drawBallBody(coloursOf(waveOf(n)));
    QPainter p(&ball);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = pixelFont(digitFamily, 14);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0));
    const QString text = QString::number(n).rightJustified(2, QLatin1Char('0'));
    // Centre on the ink of the digits rather than on the line box, so every number sits in the
    // middle of the face.
    QPainterPath ink;
    ink.addText(0, 0, font, text);
    const QRectF bounds = ink.boundingRect();
    const double x = std::round(kCentreX - bounds.center().x());
    const double y = std::round(kCentreY - bounds.center().y());
    p.drawText(QPointF(x, y), text);
    p.end();
    return ball;
}

QImage drawKilled(const QString& cjkFamily)
{
    return drawReduced(kBall, kScale, Qt::white, kBall, [&](QPainter& p) {
        // Where the ball stood: a faint ring.
        p.setPen(QPen(QColor(0xdc, 0xdc, 0xdc), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(kCentreX, kCentreY), kRadius - 0.5, kRadius - 0.5);
        // The mark of a killed number, 杀, in a faint grey.
        QFont font = pixelFont(cjkFamily, 16);
        QPainterPath glyph;
        glyph.addText(0, 0, font, QStringLiteral("杀"));
        const QRectF bounds = glyph.boundingRect();
        p.translate(kCentreX - bounds.center().x(), kCentreY - bounds.center().y());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xbe, 0xbe, 0xbe));
        p.drawPath(glyph);
    });
}

// ---------------------------------------------------------------------------------------------
// Navigation buttons

constexpr int kNavWidth = 92;
constexpr int kNavHeight = 40;
const QColor kAccent(0x1e, 0x4f, 0x91);
const QColor kAccentLight(0x2f, 0x6c, 0xbc);
const QColor kCaption(0x2a, 0x2f, 0x36);

// Each glyph is drawn in a 20 x 20 box with its top left corner at the origin.
using Glyph = std::function<void(QPainter&, const QColor&)>;

QPen glyphPen(const QColor& colour, double width = 1.8)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void glyphHome(QPainter& p, const QColor& c)
{
    p.setPen(glyphPen(c));
    p.setBrush(Qt::NoBrush);
    QPainterPath roof;
    roof.moveTo(1.5, 10.0);
    roof.lineTo(10.0, 2.0);
    roof.lineTo(18.5, 10.0);
    p.drawPath(roof);
    QPainterPath house;
    house.moveTo(4.5, 8.5);
    house.lineTo(4.5, 18.0);
    house.lineTo(15.5, 18.0);
    house.lineTo(15.5, 8.5);
    p.drawPath(house);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(8.0, 11.5, 4.0, 6.5), 0.8, 0.8);
}

void glyphCounter(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(2.5, 10.0, 3.6, 7.5), 0.8, 0.8);
    p.drawRoundedRect(QRectF(8.2, 4.0, 3.6, 13.5), 0.8, 0.8);
    p.drawRoundedRect(QRectF(13.9, 7.5, 3.6, 10.0), 0.8, 0.8);
    p.setPen(glyphPen(c, 1.5));
    p.drawLine(QPointF(1.0, 19.0), QPointF(19.0, 19.0));
}

void glyphAnalysis(QPainter& p, const QColor& c)
{
    p.setPen(glyphPen(c));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8.5, 8.5), 6.2, 6.2);
    p.setPen(glyphPen(c, 3.0));
    p.drawLine(QPointF(13.3, 13.3), QPointF(18.2, 18.2));
    p.setPen(glyphPen(c, 1.5));
    QPainterPath trend;
    trend.moveTo(5.0, 11.0);
    trend.lineTo(7.5, 8.0);
    trend.lineTo(9.5, 9.8);
    trend.lineTo(12.0, 6.0);
    p.drawPath(trend);
}

void glyphLive(QPainter& p, const QColor& c)
{
    p.setPen(glyphPen(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 3.5, 17.0, 12.0), 2.2, 2.2);
    p.drawLine(QPointF(6.5, 18.5), QPointF(13.5, 18.5));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath play;
    play.moveTo(8.2, 6.6);
    play.lineTo(13.4, 9.5);
    play.lineTo(8.2, 12.4);
    play.closeSubpath();
    p.drawPath(play);
}

void glyphMemo(QPainter& p, const QColor& c)
{
    p.setPen(glyphPen(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3.0, 2.5, 14.0, 16.0), 1.8, 1.8);
    p.setPen(glyphPen(c, 1.5));
    p.drawLine(QPointF(6.5, 7.5), QPointF(13.5, 7.5));
    p.drawLine(QPointF(6.5, 11.0), QPointF(13.5, 11.0));
    p.drawLine(QPointF(6.5, 14.5), QPointF(11.0, 14.5));
    p.setPen(glyphPen(c, 2.2));
    p.drawLine(QPointF(7.0, 1.0), QPointF(7.0, 3.8));
    p.drawLine(QPointF(13.0, 1.0), QPointF(13.0, 3.8));
}

void glyphRecords(QPainter& p, const QColor& c)
{
    p.setPen(glyphPen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 2.5, 17.0, 15.0), 1.8, 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(1.5, 2.5, 17.0, 4.0));
    p.setPen(glyphPen(c, 1.2));
    p.drawLine(QPointF(2.0, 10.3), QPointF(18.0, 10.3));
    p.drawLine(QPointF(2.0, 13.9), QPointF(18.0, 13.9));
    p.drawLine(QPointF(7.3, 6.5), QPointF(7.3, 17.5));
}

void glyphAttributes(QPainter& p, const QColor& c)
{
    // Three lottery balls.
    p.setPen(glyphPen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10.0, 5.6), 4.2, 4.2);
    p.setBrush(c);
    p.drawEllipse(QPointF(5.2, 14.2), 4.2, 4.2);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(14.8, 14.2), 4.2, 4.2);
}

void glyphSettings(QPainter& p, const QColor& c)
{
    const QPointF centre(10.0, 10.0);
    QPainterPath gear;
    constexpr int teeth = 8;
    constexpr double outer = 9.0;
    constexpr double inner = 6.8;
    constexpr double pi = 3.14159265358979323846;
    for (int i = 0; i < teeth * 4; ++i) {
        const double angle = (i - 0.5) * 2.0 * pi / (teeth * 4);
        const double r = ((i / 2) % 2 == 0) ? outer : inner;
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0) {
            gear.moveTo(point);
        } else {
            gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    gear.addEllipse(centre, 3.0, 3.0);
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(glyphPen(c, 0.6));
    p.setBrush(c);
    p.drawPath(gear);
}

void glyphHelp(QPainter& p, const QColor& c, const QString& digitFamily)
{
    p.setPen(glyphPen(c));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10.0, 10.0), 8.6, 8.6);
    QPainterPath mark;
    mark.addText(0, 0, pixelFont(digitFamily, 13), QStringLiteral("?"));
    const QRectF bounds = mark.boundingRect();
    p.translate(10.0 - bounds.center().x(), 10.0 - bounds.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(mark);
}

void glyphReport(QPainter& p, const QColor& c)
{
    p.setPen(glyphPen(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3.0, 3.0, 14.0, 16.0), 1.8, 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(6.5, 1.0, 7.0, 4.0), 1.2, 1.2);
    p.setPen(glyphPen(c, 2.0));
    QPainterPath tick;
    tick.moveTo(6.5, 11.5);
    tick.lineTo(9.0, 14.0);
    tick.lineTo(13.8, 8.6);
    p.drawPath(tick);
}

QImage drawNavButton(const Glyph& glyph, const QString& caption, bool checked, const QString& cjkFamily)
{
    QImage image(kNavWidth, kNavHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    if (checked) {
        QLinearGradient fill(0, 1, 0, kNavHeight - 1);
        fill.setColorAt(0.0, kAccentLight);
        fill.setColorAt(1.0, kAccent);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(1.0, 1.0, kNavWidth - 2.0, kNavHeight - 2.0), 6.0, 6.0);
    }
    const QColor ink = checked ? QColor(Qt::white) : kAccent;
    const QColor text = checked ? QColor(Qt::white) : kCaption;

    // The glyph and the caption form one group, centred in the button whatever the caption's length.
    const QFont font = pixelFont(cjkFamily, 14);
    const QFontMetrics metrics(font);
    constexpr int glyphSize = 20;
    constexpr int gap = 4;
    const int textWidth = metrics.horizontalAdvance(caption);
    const int left = (kNavWidth - (glyphSize + gap + textWidth)) / 2;

    p.save();
    p.translate(left, (kNavHeight - glyphSize) / 2);
    glyph(p, ink);
    p.restore();

    p.setFont(font);
    p.setPen(text);
    p.drawText(QRectF(left + glyphSize + gap, 0.0, textWidth + 2, kNavHeight),
               Qt::AlignLeft | Qt::AlignVCenter, caption);
    p.end();
    return image;
}

// ---------------------------------------------------------------------------------------------
// Program icon

constexpr std::array kIconSizes{16, 24, 32, 48, 64, 128, 256};

// Three balls in the three wave colours, the red one in front: drawn on a 1024-pixel square
// (256 units at 4 pixels) and reduced to the size asked for.
QImage drawIcon(int size)
{
    return drawReduced(256, 4, Qt::transparent, size, [](QPainter& p) {
               paintBall(p, QPointF(82, 168), 70, 0, coloursOf(Wave::Blue));
               paintBall(p, QPointF(174, 168), 70, 0, coloursOf(Wave::Green));
               paintBall(p, QPointF(128, 86), 70, 0, coloursOf(Wave::Red));
           })
        .convertToFormat(QImage::Format_ARGB32);
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        throw std::runtime_error("cannot encode a PNG picture");
    }
    return bytes;
}

// Writes a Windows icon file with one PNG-compressed picture per size of kIconSizes (the form
// Windows Vista and later read): the 6-byte header, a 16-byte entry per picture, the pictures.
void writeIcon(const QString& path)
{
    std::vector<QByteArray> pictures;
    for (const int size : kIconSizes) {
        pictures.push_back(pngBytes(drawIcon(size)));
    }
    QByteArray out;
    auto put16 = [&out](std::uint32_t v) {
        out.append(static_cast<char>(v & 0xff));
        out.append(static_cast<char>((v >> 8) & 0xff));
    };
    auto put32 = [&put16](std::uint32_t v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    put16(0); // reserved
    put16(1); // an icon, not a cursor
    put16(static_cast<std::uint32_t>(pictures.size()));
    auto offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int size = kIconSizes[i];
        const auto side = static_cast<char>(size >= 256 ? 0 : size); // 0 stands for 256
        out.append(side);
        out.append(side);
        out.append('\0'); // no palette
        out.append('\0'); // reserved
        put16(1);         // colour planes
        put16(32);        // bits per pixel
        put32(static_cast<std::uint32_t>(pictures[i].size()));
        put32(offset);
        offset += static_cast<std::uint32_t>(pictures[i].size());
    }
    for (const QByteArray& picture : pictures) {
        out.append(picture);
    }
    writeFile(path, out);
}

void run(const QString& outDir)
{
    const QString digitFamily = loadFontFamily(kDigitFontFile, QStringLiteral("DejaVu Sans Condensed"));
    const QString cjkFamily = loadFontFamily(kCjkFontFile, QStringLiteral("Noto Sans CJK SC"));

    QDir dir(outDir);
    if (!dir.mkpath(QStringLiteral("balls")) || !dir.mkpath(QStringLiteral("nav")) ||
        !dir.mkpath(QStringLiteral("app")) || !dir.mkpath(QStringLiteral("windows"))) {
        throw std::runtime_error("cannot create the picture folders in " + outDir.toStdString());
    }

    for (int n = 1; n <= 49; ++n) {
        const QString name = QStringLiteral("balls/%1.gif").arg(n, 2, 10, QLatin1Char('0'));
        writeGif(drawBall(n, digitFamily), dir.filePath(name), 128, 8);
    }
    writeGif(drawKilled(cjkFamily), dir.filePath(QStringLiteral("balls/killed.gif")), 16, 0);

    const std::array<std::pair<QString, Glyph>, 10> buttons{{
        {QStringLiteral("首页"), glyphHome},
        {QStringLiteral("统计器"), glyphCounter},
        {QStringLiteral("分析预测"), glyphAnalysis},
        {QStringLiteral("开奖直播"), glyphLive},
        {QStringLiteral("备忘录"), glyphMemo},
        {QStringLiteral("开奖记录"), glyphRecords},
        {QStringLiteral("号码属性"), glyphAttributes},
        {QStringLiteral("软件设置"), glyphSettings},
        {QStringLiteral("帮助"), [&](QPainter& p, const QColor& c) { glyphHelp(p, c, digitFamily); }},
        {QStringLiteral("报单"), glyphReport},
    }};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const QString stem = QStringLiteral("nav/%1").arg(static_cast<int>(i + 1), 2, 10, QLatin1Char('0'));
        for (const bool checked : {false, true}) {
            const QString path =
                dir.filePath(stem + (checked ? QStringLiteral("_checked.png") : QStringLiteral(".png")));
            if (!drawNavButton(buttons[i].second, buttons[i].first, checked, cjkFamily).save(path, "PNG")) {
                throw std::runtime_error("cannot write " + path.toStdString());
            }
        }
    }

    // The program's icon: the window's (app/helvord.png, carried inside the program) and the
    // Windows program file's (windows/helvord.ico, a resource of helvord.exe).
    writeFile(dir.filePath(QStringLiteral("app/helvord.png")), pngBytes(drawIcon(256)));
    writeIcon(dir.filePath(QStringLiteral("windows/helvord.ico")));
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_pictures ASSETS_DIR\n");
        return 2;
    }
    try {
        run(args.at(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
