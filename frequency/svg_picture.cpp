// SPDX-License-Identifier: GPL-3.0-or-later
#include "frequency/svg_picture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

#include <charconv>
#include <climits>
#include <cmath>

namespace frequency {

namespace {

// A number as SVG reads it: '.' as the point, no exponent, at most three decimals (a
// thousandth of a pixel), no trailing zeros.
void appendNumber(QByteArray& out, double v)
{
    if (!std::isfinite(v))
        v = 0.0;
    // Room for the integer digits of the largest double.
    char digits[400];
    const auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 3);
    if (ec != std::errc()) {
        out.append('0');
        return;
    }
    // Fixed notation always has its point: the zeros trimmed are decimals.
    const char* last = end;
    while (last[-1] == '0')
        --last;
    if (last[-1] == '.')
        --last;
    const qsizetype n = last - digits;
    if (n == 2 && digits[0] == '-' && digits[1] == '0')
        out.append('0');
    else
        out.append(digits, n);
}

QByteArray number(double v)
{
    QByteArray out;
    appendNumber(out, v);
    return out;
}

// Text for XML, in content and in attributes alike. Characters XML 1.0 does not allow (the
// C0 controls but tab and the line ends) are left out.
QByteArray escaped(const QString& text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                out += c;
        }
    }
    return out;
}

// name="#rrggbb" and, for a colour not opaque, name-opacity.
QByteArray colourAttributes(const char* name, const QColor& colour)
{
    QByteArray a = QByteArray(" ") + name + "=\"" + colour.name(QColor::HexRgb).toLatin1() + '"';
    if (colour.alpha() < 255)
        a += QByteArray(" ") + name + "-opacity=\"" + number(colour.alphaF()) + '"';
    return a;
}

// A gradient or a pattern is drawn in its first colour.
QColor brushColour(const QBrush& brush)
{
    if (const QGradient* g = brush.gradient(); g && !g->stops().isEmpty())
        return g->stops().constFirst().second;
    return brush.color();
}

QByteArray strokeAttributes(const QPen& pen)
{
    if (pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush)
        return " stroke=\"none\"";
    // A pen of no width is a cosmetic one of one pixel; dashes are in units of the width.
    const qreal width = pen.widthF() > 0 ? pen.widthF() : 1.0;
    QByteArray a = colourAttributes("stroke", brushColour(pen.brush()));
    a += " stroke-width=\"" + number(width) + '"';
    switch (pen.capStyle()) {
    case Qt::FlatCap:
        a += " stroke-linecap=\"butt\"";
        break;
    case Qt::RoundCap:
        a += " stroke-linecap=\"round\"";
        break;
    default:
        a += " stroke-linecap=\"square\"";
        break;
    }
    switch (pen.joinStyle()) {
    case Qt::RoundJoin:
        a += " stroke-linejoin=\"round\"";
        break;
    case Qt::BevelJoin:
        a += " stroke-linejoin=\"bevel\"";
        break;
    default:
        a += " stroke-linejoin=\"miter\" stroke-miterlimit=\"" + number(pen.miterLimit()) + '"';
    }
    if (pen.style() != Qt::SolidLine) {
        QByteArray dashes;
        for (const qreal d : pen.dashPattern()) {
            if (!dashes.isEmpty())
                dashes += ',';
            appendNumber(dashes, d * width);
        }
        if (!dashes.isEmpty()) {
            a += " stroke-dasharray=\"" + dashes + '"';
            if (pen.dashOffset() != 0)
                a += " stroke-dashoffset=\"" + number(pen.dashOffset() * width) + '"';
        }
    }
    return a;
}

QByteArray fillAttributes(const QBrush& brush, Qt::FillRule rule)
{
    if (brush.style() == Qt::NoBrush)
        return " fill=\"none\"";
    return colourAttributes("fill", brushColour(brush))
           + (rule == Qt::OddEvenFill ? " fill-rule=\"evenodd\"" : " fill-rule=\"nonzero\"");
}

QByteArray pathData(const QPainterPath& path)
{
    QByteArray d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += 'M';
            break;
        case QPainterPath::LineToElement:
            d += 'L';
            break;
        case QPainterPath::CurveToElement:
            d += 'C';
            break;
        case QPainterPath::CurveToDataElement:
            d += ' ';
            break;
        }
        appendNumber(d, e.x);
        d += ' ';
        appendNumber(d, e.y);
    }
    return d;
}

QByteArray pointList(const QList<QPointF>& points)
{
    QByteArray list;
    for (const QPointF& p : points) {
        if (!list.isEmpty())
            list += ' ';
        appendNumber(list, p.x());
        list += ',';
        appendNumber(list, p.y());
    }
    return list;
}

QByteArray matrix(const QTransform& t)
{
    return " transform=\"matrix(" + number(t.m11()) + ' ' + number(t.m12()) + ' ' + number(t.m21())
           + ' ' + number(t.m22()) + ' ' + number(t.dx()) + ' ' + number(t.dy()) + ")\"";
}

// The painter's state as the elements take it over, and the elements written so far.
class SvgEngine final : public QPaintEngine {
public:
    explicit SvgEngine(qreal dpi)
        // Everything is passed on as drawn, transformed and clipped; what SVG 1.1 has no
        // form for (perspective, composition modes) is drawn as plain painting.
        : QPaintEngine(PaintEngineFeatures(AllFeatures) & ~PaintEngineFeatures(PerspectiveTransform)
                       & ~PaintEngineFeatures(PorterDuff) & ~PaintEngineFeatures(BlendModes)
                       & ~PaintEngineFeatures(RasterOpModes)),
          dpi_(dpi)
    {}

    QByteArray elements;

    bool begin(QPaintDevice*) override
    {
        setActive(true);
        return true;
    }

    bool end() override
    {
        flush();
        openGroup(-1);
        setActive(false);
        return true;
    }

    Type type() const override { return User; }

    void updateState(const QPaintEngineState& s) override
    {
        const DirtyFlags dirty = s.state();
        if (dirty & DirtyPen)
            pen_ = s.pen();
        if (dirty & DirtyBrush)
            brush_ = s.brush();
        if (dirty & DirtyOpacity)
            opacity_ = s.opacity();
        if (dirty & DirtyTransform)
            transform_ = s.transform();
        if (dirty & DirtyClipEnabled)
            clipEnabled_ = s.isClipEnabled();
        // A clip is given in the coordinates of the transform it was set under, which the
        // painter passes with it.
        if (dirty & DirtyClipRegion) {
            QPainterPath region;
            region.addRegion(s.clipRegion());
            clip(s.transform().map(region), s.clipOperation());
        }
        if (dirty & DirtyClipPath)
            clip(s.transform().map(s.clipPath()), s.clipOperation());
    }

    void drawPath(const QPainterPath& path) override
    {
        if (path.isEmpty())
            return;
        start();
        const bool local = keepsTransform();
        elements += "<path d=\"" + pathData(local ? path : transform_.map(path)) + '"'
                    + fillAttributes(brush_, path.fillRule()) + strokeAttributes(pen_)
                    + common(local) + "/>\n";
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (count < 1)
            return;
        start();
        const bool local = keepsTransform();
        QList<QPointF> list(points, points + count);
        if (!local)
            for (QPointF& p : list)
                p = transform_.map(p);
        if (mode == PolylineMode)
            elements += "<polyline points=\"" + pointList(list) + "\" fill=\"none\""
                        + strokeAttributes(pen_) + common(local) + "/>\n";
        else
            elements +=
                "<polygon points=\"" + pointList(list) + '"'
                + fillAttributes(brush_, mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill)
                + strokeAttributes(pen_) + common(local) + "/>\n";
    }

    // Lines that go on where the last one ended, in the same pen, become one polyline: a
    // curve drawn segment by segment is one element, joined as one.
    void drawLines(const QLineF* lines, int count) override
    {
        if (pen_.style() == Qt::NoPen)
            return;
        const bool local = keepsTransform();
        const QByteArray attributes = " fill=\"none\"" + strokeAttributes(pen_) + common(local);
        for (int i = 0; i < count; ++i) {
            const QPointF from = local ? lines[i].p1() : transform_.map(lines[i].p1());
            const QPointF to = local ? lines[i].p2() : transform_.map(lines[i].p2());
            if (pending_.kind == Pending::Line && pending_.attributes == attributes
                && pending_.clip == clipIndex() && closeTo(pending_.points.constLast(), from)) {
                pending_.points.append(to);
                continue;
            }
            start();
            pending_ = {Pending::Line, attributes, clipIndex(), {from, to}, {}, {}, 0};
        }
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags) override
    {
        const QRect part = sr.toAlignedRect() & image.rect();
        if (part.isEmpty() || r.isEmpty())
            return;
        start();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.copy(part).save(&buffer, "PNG"))
            return;
        const bool moved = transform_.type() <= QTransform::TxTranslate;
        const QRectF at = moved ? transform_.mapRect(r) : r;
        elements += "<image x=\"" + number(at.x()) + "\" y=\"" + number(at.y()) + "\" width=\""
                    + number(at.width()) + "\" height=\"" + number(at.height())
                    + "\" preserveAspectRatio=\"none\"" + common(!moved)
                    + " xlink:href=\"data:image/png;base64," + png.toBase64() + "\"/>\n";
    }

    // A run of text as text, in its font and the pen's colour. The runs a line of mixed
    // scripts is drawn in (one per font that has its glyphs) are joined again into one text.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.isEmpty() || pen_.style() == Qt::NoPen)
            return;
        const bool local = transform_.type() > QTransform::TxTranslate;
        const QPointF at = local ? p : transform_.map(p);
        const QByteArray attributes = fontAttributes(item.font())
                                      + colourAttributes("fill", brushColour(pen_.brush()))
                                      + common(local);
        if (pending_.kind == Pending::Text && pending_.attributes == attributes
            && pending_.clip == clipIndex() && std::abs(pending_.at.y() - at.y()) < 0.01
            && std::abs(pending_.endX - at.x()) < 0.5) {
            pending_.text += text;
            pending_.endX = at.x() + item.width();
            return;
        }
        start();
        pending_ = {Pending::Text, attributes, clipIndex(), {}, text, at, at.x() + item.width()};
    }

private:
    // A polyline or a text that the next drawing may continue.
    struct Pending {
        enum Kind { None, Line, Text } kind = None;
        QByteArray attributes;
        int clip = -1;
        QList<QPointF> points;
        QString text;
        QPointF at;
        qreal endX = 0;
    };

    static bool closeTo(QPointF a, QPointF b)
    {
        return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
    }

    // The geometry is written as drawn, under the transform, where the pen's width depends
    // on it; else mapped to the picture's coordinates, where a cosmetic pen keeps its width.
    bool keepsTransform() const
    {
        return transform_.type() > QTransform::TxTranslate && pen_.style() != Qt::NoPen
               && !pen_.isCosmetic();
    }

    QByteArray common(bool local) const
    {
        QByteArray a;
        if (opacity_ < 1.0)
            a += " opacity=\"" + number(opacity_) + '"';
        if (local)
            a += matrix(transform_);
        return a;
    }

    QByteArray fontAttributes(const QFont& font) const
    {
        const qreal px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpi_ / 72.0;
        QByteArray a =
            " font-family=\""
            + escaped(QLatin1Char('\'') + font.family() + QStringLiteral("', sans-serif"))
            + "\" font-size=\"" + number(px) + '"';
        if (font.weight() != QFont::Normal)
            a += " font-weight=\"" + QByteArray::number(int(font.weight())) + '"';
        if (font.style() == QFont::StyleItalic)
            a += " font-style=\"italic\"";
        else if (font.style() == QFont::StyleOblique)
            a += " font-style=\"oblique\"";
        return a;
    }

    void clip(const QPainterPath& path, Qt::ClipOperation operation)
    {
        switch (operation) {
        case Qt::NoClip:
            hasClip_ = false;
            clip_ = {};
            break;
        case Qt::ReplaceClip:
            hasClip_ = true;
            clip_ = path;
            break;
        case Qt::IntersectClip:
            clip_ = hasClip_ ? clip_.intersected(path) : path;
            hasClip_ = true;
            break;
        }
    }

    // The clip drawing is under now, an index into clips_; -1 for none.
    int clipIndex()
    {
        if (!hasClip_ || !clipEnabled_)
            return -1;
        if (clipIndex_ >= 0 && clips_[clipIndex_] == clip_)
            return clipIndex_;
        clipIndex_ = int(clips_.indexOf(clip_));
        if (clipIndex_ < 0) {
            clipIndex_ = int(clips_.size());
            clips_.append(clip_);
        }
        return clipIndex_;
    }

    // Before a new element: what is pending is written, and the element goes into a group of
    // its clip. A clip's path is in the picture's coordinates: the groups carry no transform.
    void start()
    {
        flush();
        openGroup(clipIndex());
    }

    void openGroup(int clip)
    {
        if (clip == group_)
            return;
        if (group_ >= 0)
            elements += "</g>\n";
        group_ = clip;
        if (clip < 0)
            return;
        const QByteArray id = "clip" + QByteArray::number(clip);
        for (; defined_ <= clip; ++defined_)
            elements += "<clipPath id=\"clip" + QByteArray::number(defined_) + "\"><path d=\""
                        + pathData(clips_[defined_]) + "\" clip-rule=\""
                        + (clips_[defined_].fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero")
                        + "\"/></clipPath>\n";
        elements += "<g clip-path=\"url(#" + id + ")\">\n";
    }

    void flush()
    {
        switch (pending_.kind) {
        case Pending::None:
            break;
        case Pending::Line:
            elements += "<polyline points=\"" + pointList(pending_.points) + '"'
                        + pending_.attributes + "/>\n";
            break;
        case Pending::Text:
            elements += "<text x=\"" + number(pending_.at.x()) + "\" y=\"" + number(pending_.at.y())
                        + "\" xml:space=\"preserve\"" + pending_.attributes + '>'
                        + escaped(pending_.text) + "</text>\n";
            break;
        }
        pending_ = {};
    }

    qreal dpi_;
    QPen pen_;
    QBrush brush_;
    QTransform transform_;
    qreal opacity_ = 1.0;
    bool clipEnabled_ = true;
    bool hasClip_ = false;
    QPainterPath clip_;  // in the picture's coordinates
    QList<QPainterPath> clips_;
    int clipIndex_ = -1;
    int defined_ = 0;  // clips_ written as clipPath so far
    int group_ = -1;   // the clip of the open group
    Pending pending_;
};

// The canvas: a device of the picture's size, at the screen's logical resolution, which is
// the one text is laid out for (a point size becomes the same pixel size as on screen).
class SvgCanvas final : public QPaintDevice {
public:
    SvgCanvas(QSize size, qreal dpi) : size_(size), dpi_(dpi), engine_(dpi) {}

    QPaintEngine* paintEngine() const override { return &engine_; }
    QByteArray elements() const { return engine_.elements; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return qRound(size_.width() * 25.4 / dpi_);
        case PdmHeightMM:
            return qRound(size_.height() * 25.4 / dpi_);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return qRound(dpi_);
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return qRound(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    QSize size_;
    qreal dpi_;
    mutable SvgEngine engine_;
};

}  // namespace

QByteArray svgPicture(QSize size, const QString& title, const QString& description,
                      const std::function<void(QPainter&)>& paint)
{
    qreal dpi = 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = qRound(screen->logicalDotsPerInchY());
    SvgCanvas canvas(size, dpi);
    {
        QPainter painter(&canvas);
        paint(painter);
    }
    const QByteArray w = QByteArray::number(size.width()), h = QByteArray::number(size.height());
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                     "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\""
                     + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h + "\">\n";
    svg += "<title>" + escaped(title) + "</title>\n";
    svg += "<desc>" + escaped(description) + "</desc>\n";
    svg += canvas.elements();
    svg += "</svg>\n";
    return svg;
}

}  // namespace frequency
