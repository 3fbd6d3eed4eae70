#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

// One face of a TrueType font file (a .ttf, or one face of a .ttc collection), read in place
// from the file mapped into memory: the tables a PDF needs of it and subsets of its glyphs.
// Opening is done once per face and program; only the pages a subset reads are ever loaded.
class TrueTypeFace
{
public:
    // The face, or null when the file cannot be mapped or its outlines are not TrueType ones.
    static std::shared_ptr<const TrueTypeFace> open(const QString &file, int index);

    int unitsPerEm() const { return m_unitsPerEm; }
    int glyphCount() const { return m_glyphCount; }
    int ascent() const { return m_ascent; }   // font units, hhea
    int descent() const { return m_descent; } // font units, hhea, negative below the baseline
    int capHeight() const { return m_capHeight; }
    int italicAngle() const { return m_italicAngle; } // degrees
    int lineThickness() const { return m_lineThickness; } // font units, the underline's
    bool bold() const { return m_bold; }
    bool italic() const { return m_italic; }
    // The font's bounding box: xMin, yMin, xMax, yMax in font units.
    const int *boundingBox() const { return m_bbox; }
    // Whether the font's licence lets it be embedded in a document.
    bool embeddable() const { return m_embeddable; }
    // The advance width of a glyph, font units.
    int advance(quint16 glyph) const;
    // A table's bytes (empty when the face has none).
    QByteArray table(const char tag[4]) const;

    // A font file of the given glyphs only: new glyph i is old glyph glyphs[i] (glyph 0 should
    // be 0, .notdef); glyphs that composite glyphs are built from are added after them.
    QByteArray subset(const QVector<quint16> &glyphs) const;

private:
    TrueTypeFace() = default;
    bool read(int index);
    struct Table
    {
        quint32 offset = 0;
        quint32 length = 0;
    };
    const uchar *at(const Table &t) const { return m_data + t.offset; }
    Table find(const char tag[4]) const;
    // The bytes of one glyph's outline in 'glyf' (empty for a glyph without outline).
    QByteArray glyph(quint16 index) const;

    QFile m_file;
    const uchar *m_data = nullptr;
    qint64 m_size = 0;
    QHash<quint32, Table> m_tables;
    Table m_loca, m_glyf, m_hmtx;
    bool m_longLoca = false;
    int m_unitsPerEm = 1000;
    int m_glyphCount = 0;
    int m_hMetrics = 0;
    int m_ascent = 0;
    int m_descent = 0;
    int m_capHeight = 0;
    int m_italicAngle = 0;
    int m_lineThickness = 0;
    int m_bbox[4] = {0, 0, 0, 0};
    bool m_bold = false;
    bool m_italic = false;
    bool m_embeddable = true;
};
