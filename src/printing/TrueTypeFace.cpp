/*
 * Reads TrueType outline fonts, either alone in a file or inside a collection, through a memory
 * mapping of the file. open caches one face per file and index for the program's life, and read is
 * the only loader, checking every offset against the file size before any table is used. The
 * accessors then take metrics, glyph outlines and advances from the located tables, reading every
 * multi-byte value big-endian. subset builds a standalone font of just the requested glyphs,
 * numbered in the order given. Components of composite glyphs are appended, their references are
 * rewritten, and loca, hmtx, hhea, maxp, post and cmap are rebuilt, with the hinting tables
 * copied.
 */
#include "printing/TrueTypeFace.h"

#include <QMutex>
#include <algorithm>
#include <map>

namespace {

// Big-endian. The caller guarantees both bytes exist; this does no bounds check.
quint16 u16(const uchar *p)
{
    return quint16((p[0] << 8) | p[1]);
}

// Reinterprets the same 16 bits as signed, e.g. 0xFFFF gives -1.
qint16 s16(const uchar *p)
{
    return qint16(u16(p));
}

quint32 u32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// Packs the four characters exactly as u32 reads a tag from the file, so the two compare directly
// and sort in byte order.
quint32 tagOf(const char tag[4])
{
    return (quint32(uchar(tag[0])) << 24) | (quint32(uchar(tag[1])) << 16) | (quint32(uchar(tag[2])) << 8) |
           quint32(uchar(tag[3]));
}

// Overwrites two existing bytes in place, so at + 1 must lie inside b.
void put16(QByteArray &b, qsizetype at, quint16 v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}

void append16(QByteArray &b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v));
}

void append32(QByteArray &b, quint32 v)
{
    b.append(char(v >> 24));
    b.append(char(v >> 16));
    b.append(char(v >> 8));
    b.append(char(v));
}

// Sum of big-endian 32-bit words, wrapping modulo 2^32. A trailing partial word is padded with
// zero bytes: 6 bytes give one full word plus the last two bytes followed by two zeros.
quint32 checksum(const QByteArray &table)
{
    quint32 sum = 0;
    const auto *p = reinterpret_cast<const uchar *>(table.constData());
    const qsizetype n = table.size();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4)
        sum += u32(p + i);
    if (i < n) {
        uchar last[4] = {0, 0, 0, 0};
        std::copy(p + i, p + n, last);
        sum += u32(last);
    }
    return sum;
}

// Composite glyph flags.
constexpr quint16 kArgsAreWords = 0x0001;
constexpr quint16 kHaveScale = 0x0008;
constexpr quint16 kMoreComponents = 0x0020;
constexpr quint16 kHaveXYScale = 0x0040;
constexpr quint16 kHaveTwoByTwo = 0x0080;

// Calls `component(offset of its glyph index)` for each component of a composite glyph.
template <typename F> void eachComponent(const QByteArray &glyph, F component)
{
    const auto *p = reinterpret_cast<const uchar *>(glyph.constData());
    const qsizetype n = glyph.size();
    // Fewer than 10 bytes, or a non-negative contour count in the first field, marks a simple
    // glyph with no components. The 10-byte header is that count plus the bounding box.
    if (n < 10 || s16(p) >= 0)
        return;
    qsizetype at = 10;
    for (;;) {
        // Stops when the flags and glyph index no longer fit. This also ends a malformed glyph
        // whose components run past its end.
        if (at + 4 > n)
            return;
        const quint16 flags = u16(p + at);
        component(at + 2);
        // Skips the flags and the index, then the two arguments as words or bytes. The scale tests
        // that follow are exclusive, so only the first flag set counts. Example: word arguments
        // with one scale take 4 + 4 + 2 = 10 bytes.
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kHaveScale)
            at += 2;
        else if (flags & kHaveXYScale)
            at += 4;
        else if (flags & kHaveTwoByTwo)
            at += 8;
        if (!(flags & kMoreComponents))
            return;
    }
}

} // namespace

// The key is the file and index, e.g. "f.ttf#0". A failed load is cached too, as a null pointer,
// so a bad file is not read again. The lock covers both lookup and load.
std::shared_ptr<const TrueTypeFace> TrueTypeFace::open(const QString &file, int index)
{
    // Faces stay open for the program's life: each document of a run draws on the same ones.
    static QMutex lock;
    static QHash<QString, std::shared_ptr<const TrueTypeFace>> faces;
    const QString key = file + QLatin1Char('#') + QString::number(index);
    QMutexLocker locker(&lock);
    auto it = faces.constFind(key);
    if (it != faces.constEnd())
        return *it;
    std::shared_ptr<TrueTypeFace> face(new TrueTypeFace);
    face->m_file.setFileName(file);
    if (!face->read(index))
        face.reset();
    faces.insert(key, face);
    return face;
}

bool TrueTypeFace::read(int index)
{
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_size = m_file.size();
    // The 12-byte offset table header must fit before anything is read.
    if (m_size < 12)
        return false;
    m_data = m_file.map(0, m_size);
    m_file.close(); // the mapping stays
    if (!m_data)
        return false;
    quint32 dir = 0;
    // In a collection, the face count sits at byte 8 and one 32-bit directory offset per face
    // follows from byte 12. An index out of range, or an offset slot past the file, fails. A
    // single font accepts only index 0.
    if (u32(m_data) == tagOf("ttcf")) {
        const quint32 count = u32(m_data + 8);
        if (index < 0 || quint32(index) >= count || 12 + 4 * qint64(index) + 4 > m_size)
            return false;
        dir = u32(m_data + 12 + 4 * index);
    } else if (index != 0) {
        return false;
    }
    if (qint64(dir) + 12 > m_size)
        return false;
    const quint32 version = u32(m_data + dir);
    if (version != 0x00010000 && version != tagOf("true"))
        return false; // CFF outlines ('OTTO') and others
    const int tables = u16(m_data + dir + 4);
    // Each table record is 16 bytes: tag, checksum, offset and length. All records must fit, and
    // every table must lie wholly inside the file. A repeated tag keeps the later record.
    if (qint64(dir) + 12 + 16 * qint64(tables) > m_size)
        return false;
    for (int i = 0; i < tables; ++i) {
        const uchar *r = m_data + dir + 12 + 16 * i;
        Table t{u32(r + 8), u32(r + 12)};
        if (qint64(t.offset) + t.length > m_size)
            return false;
        m_tables.insert(u32(r), t);
    }
    const Table head = find("head"), hhea = find("hhea"), maxp = find("maxp");
    m_loca = find("loca");
    m_glyf = find("glyf");
    m_hmtx = find("hmtx");
    // A missing table yields a zero length and fails here. Each minimum covers the furthest field
    // read below, e.g. hhea's 16-bit field at 34 needs 36 bytes.
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6 || !m_loca.length || !m_glyf.length ||
        !m_hmtx.length)
        return false;
    const uchar *h = at(head);
    m_unitsPerEm = std::max(16, int(u16(h + 18)));
    for (int k = 0; k < 4; ++k)
        m_bbox[k] = s16(h + 36 + 2 * k);
    const quint16 macStyle = u16(h + 44);
    m_bold = macStyle & 0x1;
    m_italic = macStyle & 0x2;
    // A value of 1 means 32-bit loca entries; anything else means 16-bit entries holding halved
    // offsets.
    m_longLoca = s16(h + 50) == 1;
    m_ascent = s16(at(hhea) + 4);
    m_descent = s16(at(hhea) + 6);
    m_hMetrics = u16(at(hhea) + 34);
    m_glyphCount = u16(at(maxp) + 4);
    // At least one long metric must exist, and all of them must fit in hmtx. advance() relies on
    // this when it clamps to the last one.
    if (m_hMetrics < 1 || qint64(m_hMetrics) * 4 > m_hmtx.length)
        return false;
    // loca must hold glyphCount + 1 entries, e.g. 100 glyphs in short format need 202 bytes.
    if (qint64(m_glyphCount + 1) * (m_longLoca ? 4 : 2) > m_loca.length)
        return false;
    m_capHeight = m_ascent;
    const Table post = find("post");
    if (post.length >= 12) {
        m_italicAngle = s16(at(post) + 4);
        m_lineThickness = s16(at(post) + 10);
    }
    // Without a usable post thickness, a twentieth of the em is used, at least 1. For example,
    // 2048 units give 102.
    if (m_lineThickness <= 0)
        m_lineThickness = std::max(1, m_unitsPerEm / 20);
    const Table os2 = find("OS/2");
    if (os2.length >= 10) {
        const uchar *o = at(os2);
        // Restricted licence embedding (the low nibble exactly 2) forbids putting it in a file.
        m_embeddable = (u16(o + 8) & 0xF) != 0x2;
        if (os2.length >= 64) {
            const quint16 selection = u16(o + 62);
            // Bold or italic from either head's style bits or OS/2's selection bits is enough.
            m_bold = m_bold || (selection & 0x20);
            m_italic = m_italic || (selection & 0x1);
        }
        // The cap height stays equal to the ascent unless OS/2 is version 2 or later and at least
        // 90 bytes long.
        if (u16(o) >= 2 && os2.length >= 90)
            m_capHeight = s16(o + 88);
    }
    return true;
}

TrueTypeFace::Table TrueTypeFace::find(const char tag[4]) const
{
    return m_tables.value(tagOf(tag));
}

// A copy of the table's bytes; a missing tag gives an empty array.
QByteArray TrueTypeFace::table(const char tag[4]) const
{
    const Table t = find(tag);
    return QByteArray(reinterpret_cast<const char *>(at(t)), t.length);
}

// Glyphs past the long metrics share the last advance, e.g. with 3 long metrics, glyph 7 reads
// entry 2.
int TrueTypeFace::advance(quint16 glyph) const
{
    const int i = std::min<int>(glyph, m_hMetrics - 1);
    return u16(at(m_hmtx) + 4 * i);
}

QByteArray TrueTypeFace::glyph(quint16 index) const
{
    if (index >= m_glyphCount)
        return {};
    const uchar *loca = at(m_loca);
    // Short entries store offsets halved, so entry 0x0010 means byte 32.
    const quint32 from = m_longLoca ? u32(loca + 4 * index) : quint32(u16(loca + 2 * index)) * 2;
    const quint32 to = m_longLoca ? u32(loca + 4 * (index + 1)) : quint32(u16(loca + 2 * (index + 1))) * 2;
    // An empty glyph (to == from), an index at or past the glyph count, and an end past glyf all
    // give an empty array.
    if (to <= from || to > m_glyf.length)
        return {};
    return QByteArray(reinterpret_cast<const char *>(at(m_glyf) + from), to - from);
}

QByteArray TrueTypeFace::subset(const QVector<quint16> &glyphs) const
{
    // The glyphs in their new order, components of composite glyphs added after them.
    QVector<quint16> order = glyphs;
    QHash<quint16, quint16> renumber;
    for (qsizetype i = 0; i < order.size(); ++i)
        renumber.insert(order.at(i), quint16(i));
    QVector<QByteArray> outlines;
    // order grows while the loop runs, so components of components are collected too. Example:
    // asking for {0, 5}, where 5 is composite over 9, gives order {0, 5, 9}. Glyph 9 becomes
    // number 2, and 5's reference is rewritten to 2.
    for (qsizetype i = 0; i < order.size(); ++i) {
        QByteArray g = glyph(order.at(i));
        eachComponent(g, [&](qsizetype at) {
            const quint16 old = u16(reinterpret_cast<const uchar *>(g.constData()) + at);
            if (!renumber.contains(old)) {
                renumber.insert(old, quint16(order.size()));
                order.append(old);
            }
        });
        outlines.append(g);
    }
    for (QByteArray &g : outlines) {
        // Makes each outline's bytes its own before put16 rewrites the references in place.
        g.detach();
        eachComponent(g, [&](qsizetype at) {
            const quint16 old = u16(reinterpret_cast<const uchar *>(g.constData()) + at);
            put16(g, at, renumber.value(old));
        });
    }
    const int n = int(order.size());

    QByteArray glyf, loca, hmtx;
    loca.reserve(4 * (n + 1));
    hmtx.reserve(4 * n);
    const uchar *metrics = at(m_hmtx);
    // The number of trailing left-side bearings stored after the long metrics.
    const qsizetype lsbs = (m_hmtx.length - 4 * qsizetype(m_hMetrics)) / 2;
    for (int i = 0; i < n; ++i) {
        append32(loca, quint32(glyf.size()));
        glyf.append(outlines.at(i));
        // Each outline is padded to 4 bytes. loca is always written with 32-bit offsets, which
        // head's format field is set to match below.
        while (glyf.size() % 4)
            glyf.append('\0');
        const quint16 old = order.at(i);
        append16(hmtx, quint16(advance(old)));
        qint16 lsb = 0;
        // The bearing comes from the long metric or from the trailing array. A glyph beyond both
        // gets 0.
        if (old < m_hMetrics)
            lsb = s16(metrics + 4 * old + 2);
        else if (old - m_hMetrics < lsbs)
            lsb = s16(metrics + 4 * m_hMetrics + 2 * (old - m_hMetrics));
        append16(hmtx, quint16(lsb));
    }
    // The extra final entry marks the end of the last glyph, giving n + 1 entries.
    append32(loca, quint32(glyf.size()));

    QByteArray head = table("head");
    // The 32-bit adjustment field is cleared as two 16-bit halves.
    put16(head, 8, 0);
    put16(head, 10, 0); // checkSumAdjustment
    put16(head, 50, 1); // long offsets
    QByteArray hhea = table("hhea");
    // Every new glyph has a full metric, so the long-metric count and the glyph count are both n.
    put16(hhea, 34, quint16(n));
    QByteArray maxp = table("maxp");
    put16(maxp, 4, quint16(n));
    // Format 3: no glyph names.
    QByteArray post = table("post").left(32);
    // Pads a short or missing post up to the 32-byte header that the version writes below need.
    while (post.size() < 32)
        post.append('\0');
    put16(post, 0, 3);
    put16(post, 2, 0);
    // A cmap with no mapping: the document addresses glyphs by number.
    QByteArray cmap;
    for (quint16 v : {0, 1, 3, 1, 0, 12, 4, 24, 0, 2, 2, 0, 0, 0xFFFF, 0, 0xFFFF, 1, 0})
        append16(cmap, v);

    // Ascending packed tags equal ascending tag bytes.
    std::map<quint32, QByteArray> tables; // sorted by tag, as the directory must be
    tables[tagOf("head")] = head;
    tables[tagOf("hhea")] = hhea;
    tables[tagOf("maxp")] = maxp;
    tables[tagOf("loca")] = loca;
    tables[tagOf("glyf")] = glyf;
    tables[tagOf("hmtx")] = hmtx;
    tables[tagOf("post")] = post;
    tables[tagOf("cmap")] = cmap;
    // The hinting programs the outlines' instructions call.
    for (const char *tag : {"cvt ", "fpgm", "prep"}) {
        const QByteArray t = table(tag);
        // A hinting table is copied only when the source font has it.
        if (!t.isEmpty())
            tables[tagOf(tag)] = t;
    }

    const int count = int(tables.size());
    // power is the largest power of two not above count, and log is its exponent. With the minimum
    // 8 tables: power 8, log 3, search range 128, range shift 0. With 11 tables: power 8, log 3,
    // search range 128, range shift 48.
    int power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    // The directory plus each table rounded up to a multiple of 4.
    qsizetype total = 12 + 16 * count;
    for (const auto &[tag, data] : tables)
        total += (data.size() + 3) / 4 * 4;
    out.reserve(total);
    append32(out, 0x00010000);
    append16(out, quint16(count));
    append16(out, quint16(power * 16));
    append16(out, quint16(log));
    append16(out, quint16(count * 16 - power * 16));
    // The first table starts after the header and the records. Each offset then advances by the
    // padded length, while checksum and length use the unpadded data.
    quint32 offset = quint32(12 + 16 * count);
    for (const auto &[tag, data] : tables) {
        append32(out, tag);
        append32(out, checksum(data));
        append32(out, offset);
        append32(out, quint32(data.size()));
        offset += quint32((data.size() + 3) / 4 * 4);
    }
    // Tables are written in the same order as their records, each padded to 4 bytes, so the data
    // lands at the offsets recorded above.
    for (const auto &[tag, data] : tables) {
        out.append(data);
        while (out.size() % 4)
            out.append('\0');
    }
    return out;
}
