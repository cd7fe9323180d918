// Draws the demo company's logo (logo.png, 240 x 80, white card with transparent corners).
// Built and run once by hand; the PNG is what the host seeds:
//
//   g++ -std=c++20 -fPIC make_logo.cpp -o /tmp/make_logo $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/make_logo logo.png
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Loads a DejaVu face from the system fonts so the drawing does not depend on
// whatever fontconfig would pick as a substitute.
QString loadFamily(const char* file) {
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QLatin1String(file));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first();
}

// The largest pixel size, from start down, at which text fits into width.
QFont fitted(const QString& family, bool bold, int start, const QString& text, int width) {
    QFont font(family);
    font.setBold(bold);
    for (int px = start; px > 6; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_logo <output.png>\n");
        return 2;
    }

    const QString bold = loadFamily("DejaVuSans-Bold.ttf");
    const QString regular = loadFamily("DejaVuSans.ttf");
    const QColor navy(0x0B, 0x3C, 0x6E);
    const QColor blue(0x1A, 0x6F, 0xB8);
    const QColor accent(0xF2, 0x8C, 0x28);
    const QColor grey(0x55, 0x5F, 0x6B);

    QImage image(240, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    // White card with rounded corners, so the dark lettering stays readable on a
    // dark window or toolbar too; on white paper it disappears.
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, 240, 80), 10, 10);
    p.fillPath(card, Qt::white);

    // Badge: rounded square with the initials.
    const QRectF badge(6, 8, 64, 64);
    QLinearGradient fill(badge.topLeft(), badge.bottomRight());
    fill.setColorAt(0, blue);
    fill.setColorAt(1, navy);
    QPainterPath rounded;
    rounded.addRoundedRect(badge, 12, 12);
    p.fillPath(rounded, fill);

    // A road-like accent stripe across the foot of the badge.
    p.save();
    p.setClipPath(rounded);
    p.fillRect(QRectF(badge.left(), badge.bottom() - 13, badge.width(), 5), accent);
    p.restore();

    QFont initials(bold);
    initials.setBold(true);
    initials.setPixelSize(28);
    initials.setLetterSpacing(QFont::AbsoluteSpacing, -1);
    p.setFont(initials);
    p.setPen(Qt::white);
    p.drawText(badge.adjusted(0, -6, 0, -6), Qt::AlignCenter, QStringLiteral("TE"));

    // Name: two lines to the right of the badge, separated by a short accent rule.
    const int left = 80;
    const int room = 240 - left - 4;
    const QString line1 = QStringLiteral("Transportes");
    const QString line2 = QStringLiteral("Exemplo Ltda");

    const QFont f1 = fitted(bold, true, 22, line1, room);
    p.setFont(f1);
    p.setPen(navy);
    p.drawText(QPointF(left, 36), line1);

    p.fillRect(QRectF(left + 1, 42, 28, 3), accent);

    const QFont f2 = fitted(regular, false, 15, line2, room);
    p.setFont(f2);
    p.setPen(grey);
    p.drawText(QPointF(left, 63), line2);
    p.end();

    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
