/*
 * Lets a QPainter draw one page in twips (1440 per inch) and turns what it drew into PDF bytes.
 * PdfPageEngine records each drawing call with its transform, pen and brush as an Op, and flags
 * any state it cannot carry over (clip, translucency, patterns, custom dashes, pictures). toPdf
 * then either feeds the ops to Writer, which writes a one-page PDF itself with subsets of the
 * installed TrueType faces as CID fonts and a text map, or, when the engine flagged something or
 * Writer::draw fails, replays the ops into QPdfWriter. The page must be painted before toPdf; each
 * new painting discards the earlier ops.
 */
#include "printing/PdfPage.h"

#include "printing/TrueTypeFace.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>
#include <QVector>
#include <charconv>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <map>
#include <vector>

namespace {

// Device units are twips: 1440 per inch and 20 per point, since an inch has 72 points.
constexpr int kDpi = 1440;
constexpr double kTwipsPerPoint = 20;
// Synthetic italic leans the glyphs by this much, as Qt's own writer does.
constexpr double kObliqueSkew = 0.3;

// One drawing operation with the painter state it was made in.
struct Op
{
    // Pixmap, Image and TiledPixmap ops always flag the page for Qt's writer, and Writer::draw
    // refuses them.
    enum Kind { Path, Lines, Rects, Polygon, Polyline, Text, Pixmap, Image, TiledPixmap };
    Kind kind = Path;
    QTransform transform;
    QPen pen;
    QBrush brush;
    QPainterPath path;
    QVector<QLineF> lines;
    QVector<QRectF> rects;
    QPolygonF polygon;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPointF at;
    QString text;
    QFont font;
    QRectF target;
    QRectF source;
    QPixmap pixmap;
    QImage image;
};

// A face of the installed fonts by what Qt says of it: the TrueType file fontconfig lists for
// its family whose header is the one Qt reads. Null when there is none (then Qt writes).
std::shared_ptr<const TrueTypeFace> faceOf(const QRawFont &raw)
{
    // The cache is shared across threads. Its key is family, style and the raw bytes of the head
    // and maxp tables. Misses are stored as null too, so fontconfig is searched once per key.
    static QMutex lock;
    static QHash<QString, std::shared_ptr<const TrueTypeFace>> known;
    const QByteArray head = raw.fontTable("head");
    const QByteArray maxp = raw.fontTable("maxp");
    const QString key = raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|') +
                        QString::fromLatin1(head.toHex()) + QString::fromLatin1(maxp.toHex());
    QMutexLocker locker(&lock);
    auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    std::shared_ptr<const TrueTypeFace> found;
    // When Qt gives no head table, the search is skipped and the face stays null.
    if (!head.isEmpty() && FcInit()) {
        FcPattern *pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(raw.familyName().toUtf8().constData()));
        FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
        FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
        // The loop stops at the first file whose head and maxp tables both equal Qt's. A file of
        // the same family with another weight or style is therefore passed over.
        for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
            FcChar8 *file = nullptr;
            int index = 0;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            // When the pattern has no index, `index` stays 0, the first face of the file.
            FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
            auto face = TrueTypeFace::open(QString::fromUtf8(reinterpret_cast<const char *>(file)), index);
            if (face && face->table("head") == head && face->table("maxp") == maxp)
                found = face;
        }
        if (fonts)
            FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
    known.insert(key, found);
    return found;
}

// Numbers as PDF writes them: fixed point, at most `digits` decimals, no trailing zeros.
void number(QByteArray &out, double v, int digits = 3)
{
    char buf[48];
    // NaN and infinity are written as 0, so the content stream stays a valid list of numbers.
    if (!std::isfinite(v))
        v = 0;
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
    char *end = r.ptr;
    // With decimals, trailing zeros and then a bare dot are cut: 12.5 gives "12.500" and then
    // "12.5", and 3.0 gives "3". With no decimals nothing is cut, so 100 stays "100".
    if (digits > 0) {
        while (end > buf && end[-1] == '0')
            --end;
        if (end > buf && end[-1] == '.')
            --end;
    }
    // A tiny negative value such as -0.0001 with 3 decimals gives "-0.000", trimmed to "-0", which
    // is written as "0".
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0')
        end = buf + 1, buf[0] = '0';
    out.append(buf, end - buf);
    // The trailing space separates each number from the next number or operator.
    out.append(' ');
}

// Four uppercase hex digits of the low 16 bits of `v`. It is used for 2-byte CIDs and for UTF-16
// code units in the text map.
void hex4(QByteArray &out, quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    char s[4] = {digits[(v >> 12) & 15], digits[(v >> 8) & 15], digits[(v >> 4) & 15], digits[v & 15]};
    out.append(s, 4);
}

QByteArray deflate(const QByteArray &data)
{
    // qCompress puts the length in front of a zlib stream: the stream is what PDF wants.
    return qCompress(data, 1).mid(4);
}

// A font name PDF takes: letters and digits of the family and style.
QByteArray pdfName(const QString &family, const QString &style)
{
    // For example, family "DejaVu Sans" and style "Bold Oblique" give "DejaVuSans-BoldOblique". A
    // name with no ASCII letters or digits, such as a CJK family, becomes "Font". The dash is
    // added only between two non-empty parts.
    QByteArray out;
    for (const QString &part : {family, style}) {
        if (!out.isEmpty() && !part.isEmpty())
            out.append('-');
        for (QChar c : part) {
            if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
                out.append(char(c.unicode()));
        }
    }
    return out.isEmpty() ? QByteArray("Font") : out;
}

// A font of the document: the face, and the glyphs used so far in the order of their numbers
// in the document (CIDs; the .notdef glyph is 0).
struct DocFont
{
    std::shared_ptr<const TrueTypeFace> face;
    QByteArray name;
    // A glyph's position in this list is its CID. Glyph 0 is preloaded as CID 0, and `cids` maps
    // each glyph number back to its CID. finish writes the widths in this order from CID 0 and
    // declares an identity CID-to-glyph map over the file that subset(glyphs) makes from the list.
    QVector<quint16> glyphs{0};
    QHash<quint16, quint16> cids{{0, 0}};
    // Filled only when a glyph is first given a CID, so the first characters seen for a glyph are
    // the ones kept.
    QHash<quint16, QString> text; // CID -> the characters it stands for
};

} // namespace

// ---- the engine: records what the painter draws --------------------------------------------

class PdfPageEngine : public QPaintEngine
{
public:
    PdfPageEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {}

    // Each painting starts from an empty record and default state, and the unsupported flag is
    // reset.
    bool begin(QPaintDevice *) override
    {
        m_ops.clear();
        m_unsupported = false;
        m_transform = QTransform();
        m_pen = QPen();
        m_brush = QBrush();
        m_font = QFont();
        m_clip = false;
        m_opaque = true;
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &s) override
    {
        // Only the dirty parts of the state are copied. The stored state is stamped onto each op
        // when add records it.
        const DirtyFlags f = s.state();
        if (f & DirtyTransform)
            m_transform = s.transform();
        if (f & DirtyPen)
            m_pen = s.pen();
        if (f & DirtyBrush)
            m_brush = s.brush();
        if (f & DirtyFont)
            m_font = s.font();
        // Any enabled clip makes the next recorded op flag the page for Qt's writer.
        if (f & (DirtyClipEnabled | DirtyClipPath | DirtyClipRegion))
            m_clip = s.isClipEnabled() && s.clipOperation() != Qt::NoClip;
        if (f & DirtyOpacity)
            m_opaque = s.opacity() >= 1.0;
        if (f & DirtyCompositionMode)
            m_opaque = m_opaque && s.compositionMode() == QPainter::CompositionMode_SourceOver;
    }

    void drawPath(const QPainterPath &path) override
    {
        Op &op = add(Op::Path);
        op.path = path;
    }
    void drawLines(const QLineF *lines, int count) override
    {
        Op &op = add(Op::Lines);
        op.lines = QList<QLineF>(lines, lines + count);
    }
    void drawLines(const QLine *lines, int count) override
    {
        Op &op = add(Op::Lines);
        for (int i = 0; i < count; ++i)
            op.lines.append(QLineF(lines[i]));
    }
    void drawRects(const QRectF *rects, int count) override
    {
        Op &op = add(Op::Rects);
        op.rects = QList<QRectF>(rects, rects + count);
    }
    void drawRects(const QRect *rects, int count) override
    {
        Op &op = add(Op::Rects);
        for (int i = 0; i < count; ++i)
            op.rects.append(QRectF(rects[i]));
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        // PolylineMode gives an open polyline. OddEvenMode fills even-odd, and every other mode
        // fills by winding.
        Op &op = add(mode == PolylineMode ? Op::Polyline : Op::Polygon);
        op.polygon = QPolygonF(QList<QPointF>(points, points + count));
        op.fillRule = mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill;
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        QPolygonF p;
        for (int i = 0; i < count; ++i)
            p.append(QPointF(points[i]));
        // Integer points are converted and forwarded, so both overloads record the same kind of
        // op.
        drawPolygon(p.constData(), int(p.size()), mode);
    }
    void drawPoints(const QPointF *points, int count) override
    {
        // Points are rare on paper: Qt's writer draws them.
        QPainterPath path;
        for (int i = 0; i < count; ++i)
            path.addRect(QRectF(points[i], QSizeF(0, 0)));
        Op &op = add(Op::Path);
        op.path = path;
        m_unsupported = true;
    }
    // Only the baseline point, text and font are kept. Writer lays the glyphs out again with
    // QTextLayout, and the Qt replay draws the text again.
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        Op &op = add(Op::Text);
        op.at = p;
        op.text = item.text();
        op.font = item.font();
    }
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        Op &op = add(Op::Pixmap);
        op.target = r;
        op.source = sr;
        op.pixmap = pm;
        m_unsupported = true;
    }
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags) override
    {
        Op &op = add(Op::Image);
        op.target = r;
        op.source = sr;
        op.image = image;
        m_unsupported = true;
    }
    void drawTiledPixmap(const QRectF &r, const QPixmap &pm, const QPointF &p) override
    {
        Op &op = add(Op::TiledPixmap);
        op.target = r;
        op.at = p;
        op.pixmap = pm;
        m_unsupported = true;
    }

    const std::vector<Op> &ops() const { return m_ops; }
    bool unsupported() const { return m_unsupported; }

private:
    Op &add(Op::Kind kind)
    {
        // Checks the current state before recording. A clip, translucency, a pattern or gradient
        // brush, a colour that is not fully opaque, a pen with a non-solid brush, or a custom dash
        // sets the flag. The flag stays set until the next begin. The brush is checked for text
        // ops too.
        if (m_clip || !m_opaque)
            m_unsupported = true;
        const Qt::BrushStyle b = m_brush.style();
        if (b != Qt::NoBrush && b != Qt::SolidPattern)
            m_unsupported = true;
        if ((b != Qt::NoBrush && m_brush.color().alpha() != 255) ||
            (m_pen.style() != Qt::NoPen && (m_pen.color().alpha() != 255 || m_pen.brush().style() != Qt::SolidPattern)))
            m_unsupported = true;
        if (m_pen.style() == Qt::CustomDashLine)
            m_unsupported = true;
        m_ops.emplace_back();
        Op &op = m_ops.back();
        op.kind = kind;
        op.transform = m_transform;
        op.pen = m_pen;
        op.brush = m_brush;
        return op;
    }

    std::vector<Op> m_ops;
    bool m_unsupported = false;
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    bool m_clip = false;
    bool m_opaque = true;
};

// ---- the writer ---------------------------------------------------------------------------

namespace {

class Writer
{
public:
    // The page size is kept in points: 11906 twips wide gives 595.3 points.
    Writer(const PdfPage &device, QSizeF twips)
        : m_device(device)
        , m_pageWidth(twips.width() / kTwipsPerPoint)
        , m_pageHeight(twips.height() / kTwipsPerPoint)
    {
        m_content.reserve(16384);
    }

    // False when something cannot be written here.
    bool draw(const Op &op)
    {
        // Logical units to PDF points: the painter's transform, then twips to points with the
        // page's origin at its bottom left.
        m_map = op.transform * QTransform(1 / kTwipsPerPoint, 0, 0, -1 / kTwipsPerPoint, 0, m_pageHeight);
        // With an identity painter transform, the twip point (1440, 1440) maps to (72, page height
        // - 72) in points.
        switch (op.kind) {
        case Op::Text:
            return text(op);
        case Op::Lines:
            // A line op with no pen writes nothing at all.
            if (op.pen.style() == Qt::NoPen)
                return true;
            for (const QLineF &l : op.lines) {
                point(l.p1());
                m_content.append("m ");
                point(l.p2());
                m_content.append("l\n");
            }
            // Lines are never filled, only stroked.
            return paint(op, false, true, Qt::WindingFill);
        case Op::Rects:
            // Each rectangle is a closed subpath of its four corners, so one fill or stroke covers
            // them all.
            for (const QRectF &r : op.rects) {
                point(r.topLeft());
                m_content.append("m ");
                point(r.topRight());
                m_content.append("l ");
                point(r.bottomRight());
                m_content.append("l ");
                point(r.bottomLeft());
                m_content.append("l h\n");
            }
            return paint(op, true, true, Qt::WindingFill);
        case Op::Polygon:
        case Op::Polyline:
            // A polygon is closed with "h" and may be filled. A polyline stays open and is only
            // stroked.
            for (qsizetype i = 0; i < op.polygon.size(); ++i) {
                point(op.polygon.at(i));
                m_content.append(i == 0 ? "m " : "l ");
            }
            if (op.kind == Op::Polygon)
                m_content.append("h");
            m_content.append("\n");
            return paint(op, op.kind == Op::Polygon, true, op.fillRule);
        case Op::Path:
            // A CurveToElement is followed by two CurveToData elements, which are taken here as
            // the second control point and the end point. A curve without both is dropped.
            for (int i = 0; i < op.path.elementCount(); ++i) {
                const QPainterPath::Element e = op.path.elementAt(i);
                if (e.type == QPainterPath::MoveToElement) {
                    point(e);
                    m_content.append("m ");
                } else if (e.type == QPainterPath::LineToElement) {
                    point(e);
                    m_content.append("l ");
                } else if (e.type == QPainterPath::CurveToElement && i + 2 < op.path.elementCount()) {
                    point(e);
                    point(op.path.elementAt(i + 1));
                    point(op.path.elementAt(i + 2));
                    m_content.append("c ");
                    i += 2;
                }
            }
            m_content.append("\n");
            return paint(op, true, true, op.path.fillRule());
        // Pixmaps, images and tiled pixmaps return false, so toPdf switches to Qt's writer.
        default:
            return false;
        }
    }

    // Object numbers follow the order of the object and stream calls. The offsets entry at index k
    // belongs to object k + 1. Font i takes objects 6 + 5i to 10 + 5i, so font 1 takes 11 to 15.
    QByteArray finish()
    {
        // Objects: 1 catalogue, 2 page tree, 3 page, 4 its content, 5 information, then five
        // a font: the font, its CID font, its descriptor, its file, its text map.
        QByteArray out;
        out.reserve(m_content.size() / 2 + 32768);
        out.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        std::vector<qsizetype> offsets;
        auto object = [&](const QByteArray &body) {
            // The byte offset is taken before the object header is written, because the
            // cross-reference table points at the header.
            offsets.push_back(out.size());
            out.append(QByteArray::number(qulonglong(offsets.size())));
            out.append(" 0 obj\n");
            out.append(body);
            out.append("\nendobj\n");
        };
        auto stream = [&](const QByteArray &dict, const QByteArray &data) {
            offsets.push_back(out.size());
            out.append(QByteArray::number(qulonglong(offsets.size())));
            out.append(" 0 obj\n<< ");
            out.append(dict);
            out.append(" /Length ");
            // /Length is the size of the data as passed, which is already deflated.
            out.append(QByteArray::number(data.size()));
            out.append(" /Filter /FlateDecode >>\nstream\n");
            out.append(data);
            out.append("\nendstream\nendobj\n");
        };
        auto ref = [](int n) { return QByteArray::number(n) + " 0 R"; };

        object("<< /Type /Catalog /Pages 2 0 R >>");
        object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        number(page, m_pageWidth);
        number(page, m_pageHeight);
        page.append("] /Resources << /Font <<");
        // Font i is named /F i in the page resources, matching the "/F<index> 1 Tf" that text
        // writes.
        for (int i = 0; i < int(m_fonts.size()); ++i)
            page.append(" /F" + QByteArray::number(i) + " " + ref(6 + 5 * i));
        page.append(" >> >> /Contents 4 0 R >>");
        object(page);
        stream("", deflate(m_content));
        object(QByteArray("<< /Creator (") + PdfPage::Creator + ") /Producer (" + PdfPage::Creator + ") >>");

        for (int i = 0; i < int(m_fonts.size()); ++i) {
            const DocFont &f = m_fonts[std::size_t(i)];
            const int base = 6 + 5 * i;
            // Font 1 named "DejaVuSans" gets the subset name built from subsetTag(1), "+" and
            // "DejaVuSans".
            const QByteArray name = "/" + subsetTag(i) + "+" + f.name;
            // Scales font units to PDF's 1000 units per em. With 2048 units per em, an advance of
            // 1229 becomes 600.
            const double em = 1000.0 / f.face->unitsPerEm();
            // With Identity-H, each 2-byte code shown by Tj is taken directly as a CID.
            object("<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding /Identity-H /DescendantFonts [" +
                   ref(base + 1) + "] /ToUnicode " + ref(base + 4) + " >>");
            // "/W [0 [...]]" gives consecutive widths from CID 0, in the order of f.glyphs.
            QByteArray widths = "[";
            for (quint16 g : f.glyphs)
                number(widths, std::round(f.face->advance(g) * em), 0);
            widths.append("]");
            object("<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
                   " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                   ref(base + 2) + " /CIDToGIDMap /Identity /W [0 " + widths + "] >>");
            // Flags 4 marks the font symbolic. StemV is a fixed 80.
            QByteArray descriptor = "<< /Type /FontDescriptor /FontName " + name + " /Flags 4 /FontBBox [";
            for (int k = 0; k < 4; ++k)
                number(descriptor, std::round(f.face->boundingBox()[k] * em), 0);
            descriptor.append("] /ItalicAngle ");
            number(descriptor, f.face->italicAngle(), 0);
            descriptor.append("/Ascent ");
            number(descriptor, std::round(f.face->ascent() * em), 0);
            descriptor.append("/Descent ");
            number(descriptor, std::round(f.face->descent() * em), 0);
            descriptor.append("/CapHeight ");
            number(descriptor, std::round(f.face->capHeight() * em), 0);
            descriptor.append("/StemV 80 /FontFile2 " + ref(base + 3) + " >>");
            object(descriptor);
            // /Length1 is the size of the font file before deflating.
            const QByteArray file = f.face->subset(f.glyphs);
            stream("/Length1 " + QByteArray::number(file.size()), deflate(file));
            stream("", deflate(textMap(f)));
        }

        const qsizetype xref = out.size();
        // Entry 0 is the head of the free list. /Size and the count both include it.
        out.append("xref\n0 " + QByteArray::number(qulonglong(offsets.size() + 1)) + "\n0000000000 65535 f \n");
        char entry[21];
        for (qsizetype at : offsets) {
            // Each entry is exactly 20 bytes: a 10-digit offset, a 5-digit generation, "n" and a
            // newline. snprintf needs the 21st byte for its terminator, which is not appended.
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(at));
            out.append(entry, 20);
        }
        out.append("trailer\n<< /Size " + QByteArray::number(qulonglong(offsets.size() + 1)) +
                   " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
        return out;
    }

private:
    void point(const QPointF &p)
    {
        const QPointF q = m_map.map(p);
        number(m_content, q.x());
        number(m_content, q.y());
    }
    void point(const QPainterPath::Element &e) { point(QPointF(e.x, e.y)); }

    // Colours are RGB with 4 decimals. Alpha is not written; add flags colours that are not fully
    // opaque.
    void colour(const QColor &c, bool stroke)
    {
        number(m_content, c.redF(), 4);
        number(m_content, c.greenF(), 4);
        number(m_content, c.blueF(), 4);
        m_content.append(stroke ? "RG\n" : "rg\n");
    }

    // The size of a unit of the painter in points (for pen widths).
    double unitScale() const { return std::sqrt(std::abs(m_map.determinant())); }

    // Paints the path just written with the op's brush and pen.
    bool paint(const Op &op, bool fillable, bool strokable, Qt::FillRule rule)
    {
        // A fill happens only when the shape can be filled and a brush is set. A stroke happens
        // only when it can be stroked and a pen is set.
        const bool fill = fillable && op.brush.style() != Qt::NoBrush;
        const bool stroke = strokable && op.pen.style() != Qt::NoPen;
        if (fill)
            colour(op.brush.color(), false);
        if (stroke) {
            colour(op.pen.color(), true);
            // Cosmetic and zero-width pens are measured in device twips: width 0 gives 1 twip
            // (0.05 pt), and cosmetic 2 gives 0.1 pt. Other widths are in logical units scaled by
            // unitScale: with an identity transform the scale is 1/20, so width 20 gives 1 pt.
            const double w = op.pen.isCosmetic() || op.pen.widthF() == 0
                                 ? (op.pen.widthF() > 0 ? op.pen.widthF() : 1) / kTwipsPerPoint
                                 : op.pen.widthF() * unitScale();
            number(m_content, w, 4);
            m_content.append("w ");
            // Flat caps become butt caps, round stays round, and any other cap becomes projecting.
            // Round and bevel joins map directly, and any other join becomes a miter join.
            m_content.append(op.pen.capStyle() == Qt::FlatCap ? "0 J " : op.pen.capStyle() == Qt::RoundCap ? "1 J " : "2 J ");
            m_content.append(op.pen.joinStyle() == Qt::RoundJoin ? "1 j " : op.pen.joinStyle() == Qt::BevelJoin ? "2 j " : "0 j ");
            if (op.pen.style() == Qt::SolidLine) {
                m_content.append("[] 0 d\n");
            } else {
                m_content.append("[");
                // Qt gives dash lengths in pen widths, so each one is multiplied by the stroke
                // width in points.
                for (double d : op.pen.dashPattern())
                    number(m_content, d * w);
                m_content.append("] 0 d\n");
            }
        }
        const bool evenOdd = rule == Qt::OddEvenFill;
        // "n" ends a path that is neither filled nor stroked, so it does not carry into the next
        // op.
        if (fill && stroke)
            m_content.append(evenOdd ? "B*\n" : "B\n");
        else if (fill)
            m_content.append(evenOdd ? "f*\n" : "f\n");
        else if (stroke)
            m_content.append("S\n");
        else
            m_content.append("n\n");
        return true;
    }

    bool text(const Op &op)
    {
        // Text without a pen, or with no characters, writes nothing and does not count as a
        // failure.
        if (op.pen.style() == Qt::NoPen || op.text.isEmpty())
            return true;
        // Laying out against the page device gives metrics at 1440 dpi, so glyph positions are in
        // twips like the ops. The text is a single unwrapped line.
        QTextLayout layout(op.text, op.font, &m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid())
            return true;
        // Run positions are measured from the line's top, with the baseline at `ascent`.
        // Subtracting it puts the baseline on the recorded point.
        const double ascent = line.ascent();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        m_content.append("BT\n");
        // Glyphs are filled, so the pen colour is set as the fill colour.
        colour(op.pen.color(), false);
        for (const QGlyphRun &run : runs) {
            const QRawFont raw = run.rawFont();
            const auto face = faceOf(raw);
            // One run with a face that was not found or cannot be embedded fails the whole page,
            // so toPdf uses Qt's writer instead.
            if (!face || !face->embeddable())
                return false;
            DocFont &font = fontFor(face, raw);
            const int index = int(&font - m_fonts.data());
            // Which characters each glyph of the run stands for, for the document's text.
            QHash<quint16, QString> chars;
            {
                QVector<quint32> glyphs(op.text.size());
                int n = int(glyphs.size());
                // Walks the text one character at a time, taking two UTF-16 units for a surrogate
                // pair, and pairs each glyph with the characters at the same place. The first
                // characters seen for a glyph are kept.
                if (raw.glyphIndexesForChars(op.text.constData(), int(op.text.size()), glyphs.data(), &n)) {
                    for (int i = 0, c = 0; i < n && c < op.text.size(); ++i) {
                        const int length = op.text.at(c).isHighSurrogate() && c + 1 < op.text.size() ? 2 : 1;
                        if (!chars.contains(quint16(glyphs[i])))
                            chars.insert(quint16(glyphs[i]), op.text.mid(c, length));
                        c += length;
                    }
                }
            }
            // The font is set at size 1, so the text matrix carries both size and direction. Take
            // a 240-pixel font (12 pt) with an identity transform: `across` is (12, 0) and `up` is
            // (0, 12). The fake italic moves `up` to (3.6, 12).
            const double size = raw.pixelSize();
            QPointF across = m_map.map(QPointF(size, 0)) - m_map.map(QPointF(0, 0));
            QPointF up = m_map.map(QPointF(0, -size)) - m_map.map(QPointF(0, 0));
            if (op.font.style() != QFont::StyleNormal && !face->italic())
                up += kObliqueSkew * across;
            m_content.append("/F" + QByteArray::number(index) + " 1 Tf\n");
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            // A bold the face does not have: the glyphs once more, half a line's thickness to
            // the left, as Qt's writer makes it; the copy is no text of the page.
            const bool embolden = op.font.weight() >= QFont::Bold && !face->bold();
            for (int pass = 0; pass < (embolden ? 2 : 1); ++pass) {
                // The shift is in device twips: half the face's line thickness, scaled from font
                // units to this pixel size, to the left.
                const double shift = pass == 0 ? 0 : -0.5 * face->lineThickness() * size / face->unitsPerEm();
                if (pass == 1)
                    m_content.append("/Span << /ActualText <> >> BDC\n");
                for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
                    const quint16 glyph = quint16(glyphs.at(g));
                    // A glyph seen for the first time gets the next free CID and is added to the
                    // subset and the text map.
                    quint16 cid = font.cids.value(glyph, 0);
                    if (!font.cids.contains(glyph)) {
                        cid = quint16(font.glyphs.size());
                        font.glyphs.append(glyph);
                        font.cids.insert(glyph, cid);
                        font.text.insert(cid, chars.value(glyph));
                    }
                    // Each glyph gets its own full text matrix, so its placement comes from the
                    // layout and not from the PDF widths.
                    const QPointF where =
                        m_map.map(op.at + QPointF(positions.at(g).x() + shift, positions.at(g).y() - ascent));
                    number(m_content, across.x(), 4);
                    number(m_content, across.y(), 4);
                    number(m_content, up.x(), 4);
                    number(m_content, up.y(), 4);
                    number(m_content, where.x());
                    number(m_content, where.y());
                    m_content.append("Tm <");
                    hex4(m_content, cid);
                    m_content.append("> Tj\n");
                }
                if (pass == 1)
                    m_content.append("EMC\n");
            }
        }
        m_content.append("ET\n");
        return true;
    }

    DocFont &fontFor(const std::shared_ptr<const TrueTypeFace> &face, const QRawFont &raw)
    {
        // Faces are matched by pointer. faceOf caches its results, so the same font file gives the
        // same shared pointer. The PDF name comes from the first raw font that used the face.
        for (DocFont &f : m_fonts)
            if (f.face == face)
                return f;
        m_fonts.emplace_back();
        DocFont &f = m_fonts.back();
        f.face = face;
        f.name = pdfName(raw.familyName(), raw.styleName());
        return f;
    }

    static QByteArray subsetTag(int index)
    {
        QByteArray tag = "VQAAAA";
        // Fills the last four letters in base 26 from the right. Index 0 keeps the tag as it is,
        // index 1 sets the last letter to "B", and index 27 sets the last two letters to "BB".
        for (int k = 5; k >= 2 && index > 0; --k, index /= 26)
            tag[k] = char('A' + index % 26);
        return tag;
    }

    static QByteArray textMap(const DocFont &f)
    {
        QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                         "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                         "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                         "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::vector<std::pair<quint16, QString>> entries;
        // CIDs with no characters, including CID 0, get no entry. The entries are sorted so the
        // map lists CIDs in order.
        for (auto it = f.text.constBegin(); it != f.text.constEnd(); ++it)
            if (!it.value().isEmpty())
                entries.emplace_back(it.key(), it.value());
        std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        // The bfchar entries are written in blocks of at most 100.
        for (std::size_t i = 0; i < entries.size(); i += 100) {
            const std::size_t n = std::min<std::size_t>(100, entries.size() - i);
            map.append(QByteArray::number(qulonglong(n)) + " beginbfchar\n");
            for (std::size_t k = i; k < i + n; ++k) {
                map.append('<');
                hex4(map, entries[k].first);
                map.append("> <");
                // Each CID maps to its characters as UTF-16 code units, so a surrogate pair gives
                // eight hex digits.
                for (QChar c : entries[k].second)
                    hex4(map, c.unicode());
                map.append(">\n");
            }
            map.append("endbfchar\n");
        }
        map.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
        return map;
    }

    const PdfPage &m_device;
    double m_pageWidth;
    double m_pageHeight;
    QTransform m_map;
    QByteArray m_content;
    std::vector<DocFont> m_fonts;
};

} // namespace

// ---- the device --------------------------------------------------------------------------------

PdfPage::PdfPage(QSizeF twips)
    : m_twips(twips)
    , m_engine(std::make_unique<PdfPageEngine>())
{
}

// Defined here, where PdfPageEngine is a complete type, so the unique_ptr can delete it.
PdfPage::~PdfPage() = default;

QPaintEngine *PdfPage::paintEngine() const
{
    return m_engine.get();
}

int PdfPage::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        // Width and height are in twips. Millimetres go through inches: 11906 twips / 1440 × 25.4
        // gives 210 mm.
        return int(std::lround(m_twips.width()));
    case PdmHeight:
        return int(std::lround(m_twips.height()));
    case PdmWidthMM:
        return int(std::lround(m_twips.width() / kDpi * 25.4));
    case PdmHeightMM:
        return int(std::lround(m_twips.height() / kDpi * 25.4));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return kDpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

bool PdfPage::writesItself() const
{
    // Reflects only what the engine flagged while recording. A face that cannot be embedded is
    // found only in toPdf, which then still uses Qt's writer.
    return !m_engine->unsupported();
}

QByteArray PdfPage::toPdf() const
{
    if (m_engine->unsupported())
        return toPdfByQt();
    // A fresh Writer for each call. Any op it cannot draw discards its output and the whole page
    // goes to Qt's writer.
    Writer writer(*this, m_twips);
    for (const Op &op : m_engine->ops()) {
        if (!writer.draw(op))
            return toPdfByQt();
    }
    return writer.finish();
}

QByteArray PdfPage::toPdfByQt() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // At 1440 dpi, the painter's units are twips again, so the recorded transforms apply
        // unchanged. The page is set to its exact size in millimetres with no margins.
        writer.setResolution(kDpi);
        writer.setCreator(QString::fromLatin1(Creator));
        const QPageSize size(QSizeF(m_twips.width() / kDpi * 25.4, m_twips.height() / kDpi * 25.4),
                             QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter p(&writer);
        for (const Op &op : m_engine->ops()) {
            // Transform, pen and brush are set again for each op, as they were recorded.
            p.setTransform(op.transform);
            p.setPen(op.pen);
            p.setBrush(op.brush);
            switch (op.kind) {
            case Op::Path:
                p.drawPath(op.path);
                break;
            case Op::Lines:
                p.drawLines(op.lines);
                break;
            case Op::Rects:
                p.drawRects(op.rects);
                break;
            case Op::Polygon:
                p.drawPolygon(op.polygon, op.fillRule);
                break;
            case Op::Polyline:
                p.drawPolyline(op.polygon);
                break;
            case Op::Text: {
                // Underlines and strike-outs were recorded as drawings of their own.
                QFont f = op.font;
                f.setUnderline(false);
                f.setStrikeOut(false);
                f.setOverline(false);
                p.setFont(f);
                p.drawText(op.at, op.text);
                break;
            }
            case Op::Pixmap:
                p.drawPixmap(op.target, op.pixmap, op.source);
                break;
            case Op::Image:
                p.drawImage(op.target, op.image, op.source);
                break;
            case Op::TiledPixmap:
                p.drawTiledPixmap(op.target, op.pixmap, op.at);
                break;
            }
        }
    }
    // The inner block has ended by now, so the painter and QPdfWriter are destroyed and the PDF is
    // complete in the buffer.
    return buffer.data();
}
