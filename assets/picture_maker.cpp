// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the pictures that ship beside the program: the four figures of the drum-core
// window (a drum core and a rod core, each bare and wound as an inductor, with the
// dimension letters of its fields), the main window's logo and the application icon.
//
//   magcalc_picture_maker <output folder>
//
// Runs at build time on the offscreen platform; writes DRCORE.JPG, RC.JPG, DR.JPG, R.JPG,
// logo.jpg, magcalc.png, magcalc.ico (the icon in the sizes Windows asks for, which the
// Windows build puts into the executable), magcalc.svg (the same icon as a scalable picture)
// and icons/NxN/magcalc.png (the icon theme's sizes) into the folder. Exit status 1 when a
// file cannot be written.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <iterator>

namespace {

// The sizes of the icon theme's pictures that desktops ask for (menus, panels, launchers).
constexpr int kIconThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Figures are drawn at twice the size of their place in the window (329 x 121 pixels).
// Each figure and the logo is also drawn with twice the pixels of that (X@2x.JPG beside
// X.JPG, logo@2x.jpg), for screens scaled above 100 %: the same drawing in the same
// coordinates, on an image of the scale's pixel ratio.
constexpr int kFigureWidth = 658;
constexpr int kFigureHeight = 242;

const QColor kInk(34, 40, 49);
const QColor kDimension(28, 92, 170);
const QColor kFerrite(206, 210, 216);
const QColor kFerriteDark(150, 156, 166);
const QColor kCopper(196, 112, 48);
const QColor kCopperLight(232, 160, 96);

QFont letterFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    return font;
}

QPen outlinePen() { return QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }
QPen hiddenPen() { return QPen(kInk, 1.6, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin); }
QPen centrePen() { return QPen(kFerriteDark, 1.2, Qt::DashDotLine); }
QPen dimensionPen() { return QPen(kDimension, 1.6, Qt::SolidLine, Qt::FlatCap); }

void arrowHead(QPainter& p, QPointF tip, QPointF from)
{
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    if (len == 0)
        return;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const double size = 10, half = 4;
    QPolygonF head;
    head << tip << tip - u * size + n * half << tip - u * size - n * half;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kDimension);
    p.drawPolygon(head);
    p.restore();
}

// A dimension line between a and b with arrows at both ends and its letter beside the
// middle, offset by labelOffset.
void dimension(QPainter& p, QPointF a, QPointF b, const QString& letter, QPointF labelOffset)
{
    p.save();
    p.setPen(dimensionPen());
    p.drawLine(a, b);
    arrowHead(p, a, b);
    arrowHead(p, b, a);
    p.setFont(letterFont());
    const QPointF mid = (a + b) / 2 + labelOffset;
    const QRectF box(mid.x() - 16, mid.y() - 14, 32, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(box.adjusted(3, 2, -3, -2), 4, 4);
    p.setPen(kDimension);
    p.drawText(box, Qt::AlignCenter, letter);
    p.restore();
}

// A thin extension line from the drawing to a dimension line.
void extension(QPainter& p, QPointF a, QPointF b)
{
    p.save();
    p.setPen(QPen(kDimension, 1.0));
    p.drawLine(a, b);
    p.restore();
}

QImage blankFigure(int scale)
{
    QImage image(kFigureWidth * scale, kFigureHeight * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    return image;
}

QBrush ferriteBrush(const QRectF& r)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0.0, kFerriteDark);
    g.setColorAt(0.35, kFerrite.lighter(108));
    g.setColorAt(1.0, kFerriteDark);
    return g;
}

// Side view of a drum core: two flanges of diameter A joined by a centre pole of diameter B;
// overall length D, the winding window F between the flanges.
struct DrumSide {
    double cx = 190;
    double top = 44, bottom = 212;  // D
    double flangeHalf = 118;        // A / 2
    double poleHalf = 44;           // B / 2
    double flange = 26;             // flange thickness
    QRectF topFlange() const { return {cx - flangeHalf, top, 2 * flangeHalf, flange}; }
    QRectF bottomFlange() const
    {
        return {cx - flangeHalf, bottom - flange, 2 * flangeHalf, flange};
    }
    QRectF pole() const
    {
        return {cx - poleHalf, top + flange, 2 * poleHalf, bottom - top - 2 * flange};
    }
    double windowTop() const { return top + flange; }
    double windowBottom() const { return bottom - flange; }
};

void drawDrumSide(QPainter& p, const DrumSide& s, bool poleVisible)
{
    p.setPen(outlinePen());
    p.setBrush(ferriteBrush(s.pole()));
    if (poleVisible)
        p.drawRect(s.pole());
    p.setBrush(ferriteBrush(s.topFlange()));
    p.drawRoundedRect(s.topFlange(), 5, 5);
    p.setBrush(ferriteBrush(s.bottomFlange()));
    p.drawRoundedRect(s.bottomFlange(), 5, 5);
    p.setPen(centrePen());
    p.drawLine(QPointF(s.cx, s.top - 12), QPointF(s.cx, s.bottom + 12));
}

void drawDrumDimensions(QPainter& p, const DrumSide& s, bool showB)
{
    const double left = s.cx - s.flangeHalf, right = s.cx + s.flangeHalf;
    // A over the top flange.
    extension(p, {left, s.top - 4}, {left, s.top - 30});
    extension(p, {right, s.top - 4}, {right, s.top - 30});
    dimension(p, {left, s.top - 24}, {right, s.top - 24}, QStringLiteral("A"), {0, 0});
    // D on the right, over the whole length.
    const double dx = right + 34;
    extension(p, {right + 4, s.top}, {dx + 6, s.top});
    extension(p, {right + 4, s.bottom}, {dx + 6, s.bottom});
    dimension(p, {dx, s.top}, {dx, s.bottom}, QStringLiteral("D"), {0, 0});
    // F on the left, the window between the flanges.
    const double fx = left - 30;
    extension(p, {left - 4, s.windowTop()}, {fx - 6, s.windowTop()});
    extension(p, {left - 4, s.windowBottom()}, {fx - 6, s.windowBottom()});
    dimension(p, {fx, s.windowTop()}, {fx, s.windowBottom()}, QStringLiteral("F"), {0, 0});
    // B across the pole.
    if (showB) {
        const double y = (s.windowTop() + s.windowBottom()) / 2;
        dimension(p, {s.cx - s.poleHalf, y}, {s.cx + s.poleHalf, y}, QStringLiteral("B"), {0, -18});
    }
}

// End view of a drum core seen along its axis: flange A, pole B hidden behind it.
void drawDrumEnd(QPainter& p, QPointF c, double rA, double rB, bool wound)
{
    QRadialGradient g(c - QPointF(rA * 0.3, rA * 0.3), rA * 1.3);
    g.setColorAt(0, kFerrite.lighter(110));
    g.setColorAt(1, kFerriteDark);
    p.setPen(outlinePen());
    p.setBrush(g);
    p.drawEllipse(c, rA, rA);
    if (wound) {
        // The winding shows around the flange's rim only from the side; here its leads.
        p.setPen(QPen(kCopper, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-rB * 0.6, rA - 2), c + QPointF(-rB * 0.6, rA + 14));
        p.drawLine(c + QPointF(rB * 0.6, rA - 2), c + QPointF(rB * 0.6, rA + 14));
    }
    p.setPen(hiddenPen());
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, rB, rB);
    p.setPen(centrePen());
    p.drawLine(c - QPointF(rA + 12, 0), c + QPointF(rA + 12, 0));
    p.drawLine(c - QPointF(0, rA + 12), c + QPointF(0, rA + 12));
}

void drawEndDimensions(QPainter& p, QPointF c, double rA, double rB, bool showB)
{
    const double y = c.y() - rA - 22;
    extension(p, {c.x() - rA, c.y() - 4}, {c.x() - rA, y - 6});
    extension(p, {c.x() + rA, c.y() - 4}, {c.x() + rA, y - 6});
    dimension(p, {c.x() - rA, y}, {c.x() + rA, y}, QStringLiteral("A"), {0, 0});
    if (showB) {
        dimension(p, {c.x() - rB, c.y() + rB * 0.35}, {c.x() + rB, c.y() + rB * 0.35},
                  QStringLiteral("B"), {0, 18});
    }
}

// Winding between the flanges of a drum core: rows of round wire cross-sections on both
// sides of the pole.
void drawDrumWinding(QPainter& p, const DrumSide& s)
{
    const double wire = 13;
    const double depth = s.flangeHalf - s.poleHalf - 12;
    const int layers = static_cast<int>(depth / wire);
    const int perLayer = static_cast<int>((s.windowBottom() - s.windowTop()) / wire);
    const QRectF leftBlock(s.cx - s.poleHalf - layers * wire, s.windowTop(), layers * wire,
                           perLayer * wire);
    const QRectF rightBlock(s.cx + s.poleHalf, s.windowTop(), layers * wire, perLayer * wire);
    for (const QRectF& block : {leftBlock, rightBlock}) {
        p.setPen(Qt::NoPen);
        p.setBrush(kCopper.lighter(150));
        p.drawRect(block);
        for (int i = 0; i < layers; ++i) {
            for (int j = 0; j < perLayer; ++j) {
                const QPointF c(block.left() + (i + 0.5) * wire, block.top() + (j + 0.5) * wire);
                QRadialGradient g(c - QPointF(2, 2), wire * 0.6);
                g.setColorAt(0, kCopperLight);
                g.setColorAt(1, kCopper.darker(120));
                p.setBrush(g);
                p.setPen(QPen(kCopper.darker(150), 0.8));
                p.drawEllipse(c, wire * 0.46, wire * 0.46);
            }
        }
    }
    // The two leads leave through the lower flange's side.
    p.setPen(QPen(kCopper.darker(110), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath lead1, lead2;
    lead1.moveTo(leftBlock.left() + wire * 0.5, leftBlock.bottom() - wire * 0.5);
    lead1.cubicTo(leftBlock.left() - 30, s.bottom - 6, leftBlock.left() - 40, s.bottom + 10,
                  leftBlock.left() - 44, s.bottom + 22);
    lead2.moveTo(rightBlock.right() - wire * 0.5, rightBlock.bottom() - wire * 0.5);
    lead2.cubicTo(rightBlock.right() + 30, s.bottom - 6, rightBlock.right() + 40, s.bottom + 10,
                  rightBlock.right() + 44, s.bottom + 22);
    p.drawPath(lead1);
    p.drawPath(lead2);
}

QImage drumCoreFigure(bool wound, int scale)
{
    QImage image = blankFigure(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrumSide s;
    if (wound) {
        // The pole behind the winding is hidden: its outline dashed.
        drawDrumSide(p, s, true);
        drawDrumWinding(p, s);
        p.setPen(hiddenPen());
        p.setBrush(Qt::NoBrush);
        p.drawRect(s.pole());
        p.setPen(outlinePen());
        p.setBrush(ferriteBrush(s.topFlange()));
        p.drawRoundedRect(s.topFlange(), 5, 5);
        p.setBrush(ferriteBrush(s.bottomFlange()));
        p.drawRoundedRect(s.bottomFlange(), 5, 5);
    } else {
        drawDrumSide(p, s, true);
    }
    drawDrumDimensions(p, s, true);
    const QPointF end(510, 130);
    drawDrumEnd(p, end, 76, 29, wound);
    drawEndDimensions(p, end, 76, 29, !wound);
    return image;
}

// A rod core: a cylinder of diameter A and length B seen from the side, in a slight
// perspective so that its round end shows.
struct Rod {
    double left = 88, right = 540;
    double cy = 124;
    double radius = 44;
    double endRx = 14;  // half width of the end ellipses
};

void drawRodBody(QPainter& p, const Rod& r)
{
    const QRectF body(r.left, r.cy - r.radius, r.right - r.left, 2 * r.radius);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0.0, kFerriteDark);
    g.setColorAt(0.3, kFerrite.lighter(110));
    g.setColorAt(1.0, kFerriteDark.darker(110));
    QPainterPath outline;
    outline.moveTo(r.left, r.cy - r.radius);
    outline.lineTo(r.right, r.cy - r.radius);
    outline.arcTo(QRectF(r.right - r.endRx, r.cy - r.radius, 2 * r.endRx, 2 * r.radius), 90, -180);
    outline.lineTo(r.left, r.cy + r.radius);
    outline.arcTo(QRectF(r.left - r.endRx, r.cy - r.radius, 2 * r.endRx, 2 * r.radius), 270, -180);
    outline.closeSubpath();
    p.setPen(outlinePen());
    p.setBrush(g);
    p.drawPath(outline);
    // The visible round end on the left.
    p.setBrush(kFerrite);
    p.drawEllipse(QRectF(r.left - r.endRx, r.cy - r.radius, 2 * r.endRx, 2 * r.radius));
    p.setPen(centrePen());
    p.drawLine(QPointF(r.left - 30, r.cy), QPointF(r.right + 30, r.cy));
}

void drawRodDimensions(QPainter& p, const Rod& r)
{
    // A: the diameter, at the left end.
    const double ax = r.left - 40;
    extension(p, {r.left - 4, r.cy - r.radius}, {ax - 6, r.cy - r.radius});
    extension(p, {r.left - 4, r.cy + r.radius}, {ax - 6, r.cy + r.radius});
    dimension(p, {ax, r.cy - r.radius}, {ax, r.cy + r.radius}, QStringLiteral("A"), {0, 0});
    // B: the length, underneath.
    const double by = r.cy + r.radius + 34;
    extension(p, {r.left, r.cy + r.radius + 4}, {r.left, by + 6});
    extension(p, {r.right, r.cy + r.radius + 4}, {r.right, by + 6});
    dimension(p, {r.left, by}, {r.right, by}, QStringLiteral("B"), {0, 0});
}

void drawRodWinding(QPainter& p, const Rod& r)
{
    // A single layer of turns along the rod, each turn a slanted band in front.
    const double wire = 12;
    const double start = r.left + 26, end = r.right - 26;
    const int turns = static_cast<int>((end - start) / wire);
    const double wr = r.radius + wire * 0.5;
    for (int i = 0; i < turns; ++i) {
        const double x = start + (i + 0.5) * wire;
        const QRectF band(x - wire * 0.5, r.cy - wr, wire, 2 * wr);
        QLinearGradient g(band.topLeft(), band.bottomLeft());
        g.setColorAt(0.0, kCopper.darker(130));
        g.setColorAt(0.3, kCopperLight);
        g.setColorAt(1.0, kCopper.darker(140));
        p.setPen(QPen(kCopper.darker(160), 0.8));
        p.setBrush(g);
        QPainterPath turn;
        turn.moveTo(x - wire * 0.5 + 2, r.cy - wr);
        turn.lineTo(x + wire * 0.5 + 2, r.cy - wr);
        turn.lineTo(x + wire * 0.5 - 2, r.cy + wr);
        turn.lineTo(x - wire * 0.5 - 2, r.cy + wr);
        turn.closeSubpath();
        p.drawPath(turn);
    }
    // Leads at both ends of the winding.
    p.setPen(QPen(kCopper.darker(110), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath lead1, lead2;
    lead1.moveTo(start + 2, r.cy + wr);
    lead1.cubicTo(start - 4, r.cy + wr + 18, start - 18, r.cy + wr + 20, start - 26,
                  r.cy + wr + 24);
    lead2.moveTo(end - 2, r.cy + wr);
    lead2.cubicTo(end + 4, r.cy + wr + 18, end + 18, r.cy + wr + 20, end + 26, r.cy + wr + 24);
    p.drawPath(lead1);
    p.drawPath(lead2);
}

QImage rodCoreFigure(bool wound, int scale)
{
    QImage image = blankFigure(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Rod r;
    drawRodBody(p, r);
    if (wound)
        drawRodWinding(p, r);
    drawRodDimensions(p, r);
    return image;
}

// One shape of a vector drawing: a path filled with a vertical gradient (top to bottom of
// the gradient's span) and outlined with a pen (none when the width is 0). The emblem and the
// icon are lists of these, so that the icon's pictures and its SVG file are one drawing.
struct Shape {
    QPainterPath path;
    double gradientTop = 0, gradientBottom = 0;
    QColor top, bottom;
    QColor outline;
    double outlineWidth = 0;
    Qt::PenJoinStyle join = Qt::BevelJoin;
};

void paintShapes(QPainter& p, const QList<Shape>& shapes)
{
    for (const Shape& s : shapes) {
        QLinearGradient g(0, s.gradientTop, 0, s.gradientBottom);
        g.setColorAt(0, s.top);
        g.setColorAt(1, s.bottom);
        if (s.outlineWidth > 0)
            p.setPen(QPen(s.outline, s.outlineWidth, Qt::SolidLine, Qt::FlatCap, s.join));
        else
            p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(s.path);
    }
}

// An E core with a winding on its centre leg, the program's emblem.
QList<Shape> emblemShapes(const QRectF& box, double line)
{
    const double w = box.width(), h = box.height();
    const double leg = w * 0.16;     // outer legs and back
    const double centre = w * 0.26;  // centre leg
    const QPointF o = box.topLeft();
    QPainterPath e;
    e.moveTo(o + QPointF(0, 0));
    e.lineTo(o + QPointF(w, 0));
    e.lineTo(o + QPointF(w, h));
    e.lineTo(o + QPointF(w - leg, h));
    e.lineTo(o + QPointF(w - leg, leg));
    e.lineTo(o + QPointF(w / 2 + centre / 2, leg));
    e.lineTo(o + QPointF(w / 2 + centre / 2, h));
    e.lineTo(o + QPointF(w / 2 - centre / 2, h));
    e.lineTo(o + QPointF(w / 2 - centre / 2, leg));
    e.lineTo(o + QPointF(leg, leg));
    e.lineTo(o + QPointF(leg, h));
    e.lineTo(o + QPointF(0, h));
    e.closeSubpath();
    QList<Shape> shapes;
    shapes.append({e, box.top(), box.bottom(), QColor(120, 128, 140), QColor(70, 76, 88),
                   QColor(40, 44, 52), line, Qt::MiterJoin});
    // The winding: turns wrapped around the centre leg, wider than the leg.
    const int turns = 5;
    const double top = o.y() + leg + h * 0.08, bottom = o.y() + h * 0.94;
    const double pitch = (bottom - top) / turns;
    const double half = centre / 2 + (w / 2 - centre / 2 - leg) * 0.62;
    for (int i = 0; i < turns; ++i) {
        const QRectF turn(o.x() + w / 2 - half, top + i * pitch, 2 * half, pitch * 0.86);
        QPainterPath path;
        path.addRoundedRect(turn, pitch * 0.43, pitch * 0.43);
        shapes.append({path, turn.top(), turn.bottom(), kCopperLight, kCopper.darker(125),
                       kCopper.darker(160), line * 0.6, Qt::BevelJoin});
    }
    return shapes;
}

void drawEmblem(QPainter& p, const QRectF& box, double line)
{
    paintShapes(p, emblemShapes(box, line));
}

QImage logoPicture(int scale)
{
    // 344 x 91 pixels, the place of the main window's logo. The window shows it from 16
    // pixels in (the picture starts left of the window's edge), so nothing is drawn there.
    QImage image(344 * scale, 91 * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient bg(0, 0, 344, 91);
    bg.setColorAt(0, QColor(16, 54, 104));
    bg.setColorAt(1, QColor(30, 110, 180));
    p.fillRect(QRectF(0, 0, 344, 91), bg);
    // A faint field-line pattern behind the text.
    p.setPen(QPen(QColor(255, 255, 255, 28), 1.4));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 6; ++i)
        p.drawEllipse(QPointF(58, 45), 14.0 * i, 9.0 * i);
    drawEmblem(p, QRectF(30, 19, 56, 53), 1.6);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(44);
    font.setBold(true);
    font.setLetterSpacing(QFont::PercentageSpacing, 96);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(100, 4, 240, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("magcalc"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(13);
    p.setFont(small);
    p.setPen(kCopperLight);
    p.drawText(QRectF(103, 60, 240, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("magnetics \u00b7 windings \u00b7 wire"));
    return image;
}

// The application icon, drawn on a 256-unit square: a rounded tile with the emblem.
constexpr int kIconUnits = 256;

QList<Shape> iconShapes()
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    QList<Shape> shapes;
    shapes.append({tile, 0, kIconUnits, QColor(30, 110, 180), QColor(16, 54, 104), QColor(), 0,
                   Qt::BevelJoin});
    shapes.append(emblemShapes(QRectF(44, 46, 168, 164), 4));
    return shapes;
}

// The icon at a size in pixels, drawn at that size (not scaled down from a larger picture).
QImage iconPicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(double(size) / kIconUnits, double(size) / kIconUnits);
    paintShapes(p, iconShapes());
    return image;
}

// The same shapes as an SVG file, for the scalable icon. Numbers in the C locale's form.
QString svgNumber(double v) { return QString::number(v, 'g', 7); }

QString svgPathData(const QPainterPath& path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString point = svgNumber(e.x) + u' ' + svgNumber(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += u'M' + point + u' ';
            break;
        case QPainterPath::LineToElement:
            d += u'L' + point + u' ';
            break;
        case QPainterPath::CurveToElement:
            d += u'C' + point + u' ';
            break;
        case QPainterPath::CurveToDataElement:
            d += point + u' ';
            break;
        }
    }
    return d.trimmed() + QStringLiteral(" Z");
}

QByteArray iconSvg()
{
    QString defs, body;
    const QList<Shape> shapes = iconShapes();
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        defs += QStringLiteral("    <linearGradient id=\"g%1\" gradientUnits=\"userSpaceOnUse\" "
                               "x1=\"0\" y1=\"%2\" x2=\"0\" y2=\"%3\">"
                               "<stop offset=\"0\" stop-color=\"%4\"/>"
                               "<stop offset=\"1\" stop-color=\"%5\"/></linearGradient>\n")
                    .arg(i)
                    .arg(svgNumber(s.gradientTop), svgNumber(s.gradientBottom), s.top.name(),
                         s.bottom.name());
        QString stroke = QStringLiteral("none");
        if (s.outlineWidth > 0)
            stroke = QStringLiteral("%1\" stroke-width=\"%2\" stroke-linejoin=\"%3")
                         .arg(s.outline.name(), svgNumber(s.outlineWidth),
                              s.join == Qt::MiterJoin ? QStringLiteral("miter")
                                                      : QStringLiteral("bevel"));
        body += QStringLiteral("  <path fill=\"url(#g%1)\" fill-rule=\"evenodd\" stroke=\"%2\" "
                               "d=\"%3\"/>\n")
                    .arg(QString::number(i), stroke, svgPathData(s.path));
    }
    const QString size = QString::number(kIconUnits);
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n"
                           "<!-- magcalc's icon, drawn by assets/picture_maker.cpp: an E core "
                           "with a winding on its centre leg. -->\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                           "viewBox=\"0 0 %1 %1\">\n  <defs>\n")
                .arg(size)
            + defs + QStringLiteral("  </defs>\n") + body + QStringLiteral("</svg>\n"))
        .toUtf8();
}

bool saveBytes(const QByteArray& bytes, const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    QTextStream(stderr) << "cannot write " << path << '\n';
    return false;
}

bool save(const QImage& image, const QDir& folder, const QString& name, const char* format)
{
    const QString path = folder.filePath(name);
    // Qt's PNG writer takes the quality as the inverse of zlib's level: 0 is the smallest file.
    const int quality = qstrcmp(format, "PNG") == 0 ? 0 : 92;
    if (image.save(path, format, quality))
        return true;
    QTextStream(stderr) << "cannot write " << path << '\n';
    return false;
}

// An icon file: a 6-byte header, a 16-byte entry per size, then each picture as a PNG file
// (which Windows reads in icons since Vista). Little-endian throughout; 256 is written as 0.
bool saveIcon(const QImage& image, const QDir& folder, const QString& name)
{
    const int sizes[] = {16, 24, 32, 48, 64, 256};
    const int count = int(std::size(sizes));
    QByteArray head;
    QByteArray body;
    auto put16 = [&head](int v) { head.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    auto put32 = [&](int v) {
        put16(v & 0xffff);
        put16((v >> 16) & 0xffff);
    };
    put16(0);  // reserved
    put16(1);  // an icon, not a cursor
    put16(count);
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(&buffer, "PNG");
        head.append(char(size & 0xff)).append(char(size & 0xff));  // width, height
        head.append(char(0)).append(char(0));                      // no palette, reserved
        put16(1);                                                  // colour planes
        put16(32);                                                 // bits per pixel
        put32(int(png.size()));
        put32(6 + 16 * count + int(body.size()));
        body.append(png);
    }
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(head + body) == head.size() + body.size())
        return true;
    QTextStream(stderr) << "cannot write " << path << '\n';
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: magcalc_picture_maker <output folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        QTextStream(stderr) << "cannot create " << folder.path() << '\n';
        return 1;
    }
    bool ok = true;
    for (int scale : {1, 2}) {
        const QString at = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        ok &= save(drumCoreFigure(false, scale), folder, QStringLiteral("DRCORE%1.JPG").arg(at),
                   "JPG");
        ok &= save(rodCoreFigure(false, scale), folder, QStringLiteral("RC%1.JPG").arg(at), "JPG");
        ok &= save(drumCoreFigure(true, scale), folder, QStringLiteral("DR%1.JPG").arg(at), "JPG");
        ok &= save(rodCoreFigure(true, scale), folder, QStringLiteral("R%1.JPG").arg(at), "JPG");
        ok &= save(logoPicture(scale), folder, QStringLiteral("logo%1.jpg").arg(at), "JPG");
    }
    const QImage icon = iconPicture(kIconUnits);
    ok &= save(icon, folder, QStringLiteral("magcalc.png"), "PNG");
    ok &= saveIcon(icon, folder, QStringLiteral("magcalc.ico"));
    // The icon theme's sizes, each drawn at its size, and the scalable one.
    for (int size : kIconThemeSizes) {
        const QString sub = QStringLiteral("icons/%1x%1").arg(size);
        ok &= folder.mkpath(sub);
        ok &= save(iconPicture(size), folder, sub + QStringLiteral("/magcalc.png"), "PNG");
    }
    ok &= saveBytes(iconSvg(), folder.filePath(QStringLiteral("magcalc.svg")));
    return ok ? 0 : 1;
}
