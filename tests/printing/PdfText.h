/*
 * Runs pdftotext, pdftoppm and zbarimg as child processes and parses what they print. pages()
 * splits pdftotext's bounding-box HTML into pages of words with their boxes. barcodes() renders
 * one page to a grayscale PNG in a temporary folder and lists the Code 128 payloads zbarimg
 * decodes, sorted. Each program gets up to a minute, and a timeout or a failing pdftotext or
 * pdftoppm gives an empty result.
 */
#pragma once

// Reading printed PDFs back: the words of each page with their boxes (pdftotext -bbox, in points,
// a point being 20 twips), and the Code 128 symbols of a page (pdftoppm and zbarimg).
#include "support/Tools.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

// The programs that read the pages back.
#define VQPO_NEED_PDF_TOOLS() VQPO_NEED_TOOLS("pdftotext", "pdftoppm", "zbarimg")

namespace PdfText {

struct Word
{
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

struct Page
{
    double width = 0;
    double height = 0;
    QVector<Word> words;

    // The first word with this text, or null.
    const Word *find(const QString &text) const
    {
        for (const Word &w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    }
};

// &amp; is replaced last, so an escaped entity such as "&amp;lt;" ends as the literal text "&lt;"
// rather than "<".
inline QString unescape(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

// The pages of a PDF file; empty when pdftotext is missing or fails.
inline QVector<Page> pages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Static, so each pattern is compiled once for all calls.
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>"));
    QVector<Page> out;
    // Splitting on "<page " leaves the document head in part 0, so the loop starts at 1. Each
    // chunk gets the prefix back so pageRe can match it.
    const QStringList parts = html.split(QStringLiteral("<page "));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString chunk = QStringLiteral("<page ") + parts.at(i);
        Page page;
        const auto pm = pageRe.match(chunk);
        // A chunk without a matching page tag keeps width and height at 0 but still collects its
        // words.
        if (pm.hasMatch()) {
            page.width = pm.captured(1).toDouble();
            page.height = pm.captured(2).toDouble();
        }
        auto it = wordRe.globalMatch(chunk);
        while (it.hasNext()) {
            const auto m = it.next();
            // Captures 1 to 4 are xMin, yMin, xMax and yMax, and capture 5 is the escaped word
            // text.
            page.words.append({unescape(m.captured(5)), m.captured(1).toDouble(), m.captured(2).toDouble(),
                               m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        out.append(page);
    }
    return out;
}

// The Code 128 symbols zbarimg reads on one page (1-based) rendered at `dpi`.
inline QStringList barcodes(const QString &pdf, int page, int dpi = 600)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                  QString::number(page), pdf, base});
    // -singlefile makes pdftoppm write exactly base + ".png" with no page-number suffix, which is
    // the name zbarimg is given below.
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    QProcess zbar;
    // -Sdisable turns off every symbology, then code128.enable turns Code 128 back on. --raw
    // prints only the payloads, one per line.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                           QStringLiteral("-Scode128.enable"), base + QStringLiteral(".png")});
    if (!zbar.waitForFinished(60000))
        return {};
    // zbarimg's exit code is not consulted, so a page without symbols simply yields an empty list.
    QStringList codes = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (QString &c : codes)
        c = c.trimmed();
    // Sorting makes the result independent of where the symbols sit on the page.
    codes.sort();
    return codes;
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // True only when the file opens and every byte is written.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace PdfText
