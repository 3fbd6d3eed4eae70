// Benchmark of the waybill print's drawing: prints N waybills of a sample template (14 Chinese
// text items and a Code 128 with its text under the bars), without queue pacing, either the way
// a print run makes them (one PDF document per waybill, each handed to the run's document sink,
// which here writes it into a folder instead of a queue) or as pages of one PDF.
//
//   bench_print_waybills --documents DIR [--count N]  one PDF per waybill, DIR/<n>.pdf
//   bench_print_waybills --out FILE.pdf [--count N]    one PDF of N pages
//   bench_print_waybills --peer-dir DIR [--count N]    writes the same label and records as a
//                                                      glabels document (DIR/waybill.glabels)
//                                                      with its merge data (DIR/records.csv)
// The first two print the time taken and the bytes written.
//
// tools/bench/print-vs-peer.sh runs both sides and compares them.
#include "printing/PrintSurface.h"
#include "printing/widgets/PrintWaybill.h"
#include "ui/FontResolver.h"
#include "waybill/WaybillPainter.h"
#include "waybill/WaybillSlot.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>
#include <array>
#include <cstdio>

namespace {

struct Field
{
    const char *name;
    int left, top, width; // twips
};

// A courier form of 228.6 × 139.7 mm with the usual fields of a waybill.
constexpr int kFormWidth = 12960;
// Dividing twips by 1440 and multiplying by 25.4 gives millimetres, so 12960 twips is 228.6 mm and
// 7920 twips is 139.7 mm; mm() below converts the same way.
constexpr int kFormHeight = 7920;
// The order here is binding in three places: record() gives its first 14 values in this order,
// main() puts them into Print_Label 1 to 14, and writePeer() uses the names as the CSV header
// keys.
constexpr std::array<Field, 14> kFields{{
    {"sender", 900, 1200, 3600},     {"sender_phone", 900, 1560, 3600}, {"sender_company", 900, 1920, 3600},
    {"sender_address", 900, 2280, 5200}, {"sender_city", 900, 2640, 3600}, {"sender_zip", 900, 3000, 2000},
    {"buyer", 6800, 1200, 3600},     {"buyer_phone", 6800, 1560, 3600}, {"buyer_mobile", 6800, 1920, 3600},
    {"buyer_address", 6800, 2280, 5600}, {"buyer_area", 6800, 2640, 4000}, {"buyer_zip", 6800, 3000, 2000},
    {"goods", 900, 4200, 6000},      {"send_date", 900, 4800, 3000},
}};
// These are the box of the Code 128 label, Print_Label[15], and of the peer document's barcode
// object, in twips.
constexpr int kCodeLeft = 7200, kCodeTop = 4600, kCodeWidth = 4400, kCodeHeight = 1400;
constexpr double kPoints = 10;

const QString kFont = QStringLiteral("宋体");

// Returns 15 values: the 14 field texts in kFields order, then the code value. The moduli make the
// records differ; for example, i = 12345 gives the phone "0571-88882345" (12345 % 10000, padded to
// four digits), the name at 12345 % 6 = 3, and the code "MM2026120012345".
QStringList record(int i)
{
    static const QStringList names{QStringLiteral("张伟"), QStringLiteral("王芳"), QStringLiteral("李娜"),
                                   QStringLiteral("刘洋"), QStringLiteral("陈静"), QStringLiteral("杨磊")};
    static const QStringList cities{QStringLiteral("浙江省 杭州市 西湖区"), QStringLiteral("广东省 深圳市 南山区"),
                                    QStringLiteral("江苏省 南京市 鼓楼区"), QStringLiteral("四川省 成都市 武侯区")};
    const QString n = QString::number(i);
    return {QStringLiteral("木棉小店 发件人赵四"),
            QStringLiteral("0571-8888%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
            QStringLiteral("木棉服饰有限公司"),
            QStringLiteral("杭州市余杭区文一西路%1号仓库").arg(i % 900 + 100),
            QStringLiteral("浙江省 杭州市"),
            QStringLiteral("311100"),
            names.at(i % names.size()) + QStringLiteral("收"),
            QStringLiteral("010-6523%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
            QStringLiteral("1380013%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
            QStringLiteral("幸福路%1号阳光花园%2栋%3室").arg(i % 300 + 1).arg(i % 20 + 1).arg(i % 30 + 101),
            cities.at(i % cities.size()),
            QStringLiteral("%1").arg(100000 + i % 800000),
            QStringLiteral("连衣裙 %1件 备注：订单%2").arg(i % 3 + 1).arg(n),
            QStringLiteral("2026年12月%1日").arg(i % 28 + 1),
            QStringLiteral("MM%1").arg(2026120000000LL + i)};
}

// Builds the template once, with positions and fonts only; main() fills in the captions for each
// waybill. The text labels get only Left and Top, because fit() sizes them later, while the code
// label has a fixed box with AutoSize off.
WaybillSlot sampleSlot()
{
    WaybillSlot slot;
    slot.Width = kFormWidth;
    slot.Height = kFormHeight;
    slot.Tag = QStringLiteral("木棉速递");
    for (std::size_t k = 0; k < kFields.size(); ++k) {
        // Labels are numbered from 1, and 15 is taken by the code, so field k goes to label k + 1.
        SlotLabel &l = slot.Print_Label[k + 1];
        l.Visible = true;
        l.FontName = kFont;
        l.FontSize = float(kPoints);
        l.Left = float(kFields[k].left);
        l.Top = float(kFields[k].top);
    }
    SlotLabel &code = slot.Print_Label[15];
    code.Visible = true;
    code.AutoSize = false;
    code.BackStyle = 1;
    code.BackColor = SlotLabel::Highlight;
    code.FontName = kFont;
    code.FontSize = float(kPoints);
    code.Left = kCodeLeft;
    code.Top = kCodeTop;
    code.Width = kCodeWidth;
    code.Height = kCodeHeight;
    return slot;
}

// Uses the C locale so the decimal separator is always '.', whatever the system locale. For
// example, 1200 twips becomes "21.17mm".
QString mm(double twips)
{
    return QLocale::c().toString(twips / 1440 * 25.4, 'f', 2) + QStringLiteral("mm");
}

// Quotes every value and doubles any inner quote, so a"b becomes "a""b" and commas inside an
// address stay in one column.
QString csvField(const QString &s)
{
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Writes the CSV first, because the document's Merge element names csv.fileName(). main() passes
// an absolute folder, so that path is absolute. Returns false when either file cannot be opened; a
// failed mkpath shows up as that failure.
bool writePeer(const QString &dir, int count)
{
    QDir().mkpath(dir);
    QFile csv(QDir(dir).filePath(QStringLiteral("records.csv")));
    if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream c(&csv);
    // Sets UTF-8 explicitly, because the records and the font family are Chinese text.
    c.setEncoding(QStringConverter::Utf8);
    QStringList header;
    for (const Field &f : kFields)
        header << QString::fromLatin1(f.name);
    header << QStringLiteral("code");
    // The header row holds the 14 field names plus "code", matching record()'s 15 values. The
    // Line1Keys merge type reads this first line as the keys.
    c << header.join(QLatin1Char(',')) << '\n';
    for (int i = 0; i < count; ++i) {
        QStringList row;
        for (const QString &v : record(i))
            row << csvField(v);
        c << row.join(QLatin1Char(',')) << '\n';
    }
    c.flush();

    // The peer gets the resolved family name rather than kFont as written.
    const QString family = FontResolver::family(kFont);
    QFile doc(QDir(dir).filePath(QStringLiteral("waybill.glabels")));
    if (!doc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream d(&doc);
    d.setEncoding(QStringConverter::Utf8);
    // The template is a single label filling the whole form: one rectangle with a 1 × 1 layout
    // whose pitch equals its size.
    const QString w = mm(kFormWidth), h = mm(kFormHeight);
    d << "<?xml version=\"1.0\"?>\n<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
      << "  <Template brand=\"Velto\" part=\"waybill\" size=\"Other\" width=\"" << w << "\" height=\"" << h
      << "\" description=\"waybill\">\n"
      << "    <Label-rectangle id=\"0\" width=\"" << w << "\" height=\"" << h
      << "\" round=\"0mm\" x_waste=\"0mm\" y_waste=\"0mm\">\n"
      << "      <Markup-margin size=\"0mm\"/>\n"
      << "      <Layout nx=\"1\" ny=\"1\" x0=\"0mm\" y0=\"0mm\" dx=\"" << w << "\" dy=\"" << h << "\"/>\n"
      << "    </Label-rectangle>\n  </Template>\n  <Objects id=\"0\" rotate=\"False\">\n";
    for (const Field &f : kFields) {
        // Each text box is 300 twips (5.29mm) high, whatever the text. Matrix a0…a5 = 1,0,0,1,0,0
        // is the identity, so the object is neither rotated nor scaled.
        d << "    <Object-text x=\"" << mm(f.left) << "\" y=\"" << mm(f.top) << "\" w=\"" << mm(f.width)
          << "\" h=\"" << mm(300) << "\" justify=\"Left\" valign=\"Top\" auto_shrink=\"False\""
          << " a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\">\n"
          << "      <Span color=\"0xff\" font_family=\"" << family << "\" font_size=\"" << kPoints
          << "\" font_weight=\"Regular\" font_italic=\"False\" line_spacing=\"1\"><Field name=\"" << f.name
          << "\"/></Span>\n    </Object-text>\n";
    }
    // The barcode draws the merge column "code", with its text shown and its checksum on, like the
    // Code 128 label of the slot.
    d << "    <Object-barcode x=\"" << mm(kCodeLeft) << "\" y=\"" << mm(kCodeTop) << "\" w=\"" << mm(kCodeWidth)
      << "\" h=\"" << mm(kCodeHeight) << "\" style=\"Code128\" backend=\"gnu-barcode\" text=\"True\""
      << " checksum=\"True\" color=\"0xff\" field=\"code\" a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\"/>\n"
      << "  </Objects>\n  <Merge type=\"Text/Comma/Line1Keys\" src=\"" << csv.fileName() << "\"/>\n"
      << "</Glabels-document>\n";
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    // The default is 1000. A value that is not a number reads as 0, and then nothing is printed.
    parser.addOption({QStringLiteral("count"), QStringLiteral("waybills"), QStringLiteral("n"), QStringLiteral("1000")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("one PDF of all waybills"), QStringLiteral("file")});
    parser.addOption({QStringLiteral("documents"), QStringLiteral("one PDF per waybill into this folder"),
                      QStringLiteral("dir")});
    parser.addOption({QStringLiteral("peer-dir"), QStringLiteral("write the peer's files"), QStringLiteral("dir")});
    parser.process(app);
    const int count = parser.value(QStringLiteral("count")).toInt();
    // --peer-dir takes precedence over the other modes and is neither timed nor painted.
    if (parser.isSet(QStringLiteral("peer-dir")))
        return writePeer(QFileInfo(parser.value(QStringLiteral("peer-dir"))).absoluteFilePath(), count) ? 0 : 1;

    const bool documents = parser.isSet(QStringLiteral("documents"));
    // Exactly one of --documents and --out must be given; passing both or neither exits with 2.
    if (documents == parser.isSet(QStringLiteral("out"))) {
        std::fprintf(stderr, "bench_print_waybills: give --documents DIR or --out FILE\n");
        return 2;
    }
    const QDir folder(parser.value(QStringLiteral("documents")));
    if (documents && !QDir().mkpath(folder.path()))
        return 1;

    // The time covers building the template, painting every waybill, each sink write, and in --out
    // mode the final file write.
    QElapsedTimer timer;
    timer.start();
    WaybillSlot slot = sampleSlot();
    PrintSurface surface(documents ? PrintSurface::Documents : PrintSurface::Book);
    // The run's path: each finished document goes to the sink, as a print run sends it to its
    // queue; here it is written to a file of its own.
    qint64 written = 0;
    int sent = 0;
    // Names the files 00001.pdf, 00002.pdf and so on from the running count. On a failed open or a
    // short write it returns false with the file's error text, which EndDoc hands back through its
    // error argument.
    surface.setDocumentSink([&](const QByteArray &pdf, const Cups::Paper &, QString *error) {
        QFile f(folder.filePath(QStringLiteral("%1.pdf").arg(++sent, 5, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(pdf) != pdf.size()) {
            *error = f.errorString();
            return false;
        }
        written += pdf.size();
        return true;
    });
    // One slot is reused for every waybill: each pass overwrites all 15 captions, so nothing is
    // left over from the previous record.
    for (int i = 0; i < count; ++i) {
        const QStringList values = record(i);
        for (std::size_t k = 0; k < kFields.size(); ++k) {
            SlotLabel &l = slot.Print_Label[k + 1];
            l.Caption = values.at(int(k));
            // fit() runs after the caption changes, so the label is sized to the new text.
            l.fit();
        }
        // The code label keeps its fixed box, so it gets no fit().
        slot.Print_Label[15].Caption = values.last();
        // For each waybill the order is prepare, then paint, then EndDoc, which finishes that
        // waybill's document or page.
        WaybillPrint::prepare(surface, slot);
        paintWaybillSlot(surface.painter(), slot, WaybillPrint::paperOptions(surface, 0, 0, 1));
        QString error;
        if (!surface.EndDoc(&error)) {
            std::fprintf(stderr, "bench_print_waybills: document %d not written: %s\n", i + 1, qPrintable(error));
            return 1;
        }
    }
    // In Book mode the pages build up on the surface and are taken only once, after the loop;
    // written becomes that single PDF's size.
    if (!documents) {
        const QByteArray pdf = surface.takeBook();
        QFile out(parser.value(QStringLiteral("out")));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(pdf) != pdf.size())
            return 1;
        written = pdf.size();
    } else if (sent != count) {
        std::fprintf(stderr, "bench_print_waybills: %d documents for %d waybills\n", sent, count);
        return 1;
    }
    std::printf("printed %d waybills %s in %lld ms (%lld bytes)\n", count,
                documents ? "one document each" : "into one PDF", static_cast<long long>(timer.elapsed()),
                static_cast<long long>(written));
    return 0;
}
