// Writes the sample courier templates into the vendor server's content folder:
//   vqpo/board/<id>.vqg.txt  item file, scrambled (one template split over several lines, as
//                            the server may send it)
//   vqpo/board/<id>.vqm.txt  form picture (JPEG), drawn here
//   vqpo/board/<id>.dat.txt  custom items
//   vqpo/board/down_board.html  the download list page
// Usage: make_waybill_samples <samples folder> <content folder>
#include "common/TextFile.h"
#include "ui/Twips.h"
#include "waybill/ItemPart.h"
#include "waybill/MobanTemplate.h"
#include "waybill/Scrambler.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

namespace {

// One rectangle of a drawn form, in twips. drawForm fills it with the pale tint only when tinted
// is set, frames it, and writes the caption at its top left unless the caption is empty.
struct Cell
{
    QRect twips;
    QString caption;
    bool tinted = false;
};

// Everything main and drawForm need for one sample. id names the three files under board; name, id
// and alt fill the checkbox on the download page; twips sets the picture size; lineWidth sets how
// many scrambled characters go on each line of the item file; customItems are joined into the
// .dat.txt file.
struct Courier
{
    QString id;
    QString name;
    QString alt;
    QSize twips;
    QColor colour;
    QString title;
    QString subtitle;
    QList<Cell> cells;
    int lineWidth = 0; // 0: one line
    QStringList customItems;
};

// Builds a placeholder custom item whose fields are separated by backticks. arg pads the number to
// two digits with '0', so j = 0 gives 01 and j = 9 gives 10. couriers() fills all ten slots with
// these and then overwrites some of them.
QString defaultCustomItem(int j)
{
    return QStringLiteral("ZDYDYX`鼠标双击编辑自定义打印内容,可自定义项10项，当前第%1项。`1`宋体`9`2`False`False`False`"
                          "0`0`4965`180")
        .arg(j + 1, 2, 10, QLatin1Char('0'));
}

// Rows of captions down a label column: each row runs from its top to the next row's top.
QList<Cell> rows(int left, int labelWidth, int right, const QList<QPair<int, QString>> &tops, int bottom)
{
    // Each caption yields two cells: a tinted label cell labelWidth wide, then an untinted value
    // cell from there to right. An empty tops list yields no cells.
    QList<Cell> cells;
    for (qsizetype i = 0; i < tops.size(); ++i) {
        const int top = tops.at(i).first;
        // A row ends where the next row begins, and the last row ends at bottom. For sideRows, the
        // first row is 1500 - 1000 = 500 twips high and the last is 3550 - 3100 = 450.
        const int next = i + 1 < tops.size() ? tops.at(i + 1).first : bottom;
        cells << Cell{QRect(left, top, labelWidth, next - top), tops.at(i).second, true};
        // For a = rows(300, 1100, 6300, ...), the value cell starts at 1400 and is 6300 - 300 -
        // 1100 = 4900 twips wide.
        cells << Cell{QRect(left + labelWidth, top, right - left - labelWidth, next - top), QString()};
    }
    return cells;
}

QList<Courier> couriers()
{
    Courier a;
    a.id = QStringLiteral("101");
    a.name = QStringLiteral("木棉速递");
    a.alt = QStringLiteral("xMUMIAN^9101^木棉速递");
    a.twips = QSize(13039, 7200); // 230 x 127 mm
    a.colour = QColor(0xB0, 0x1E, 0x2E);
    a.title = QStringLiteral("木棉速递");
    a.subtitle = QStringLiteral("MUMIAN EXPRESS  国内快递运单");
    a.lineWidth = 76;
    const QList<QPair<int, QString>> sideRows{{1000, QStringLiteral("寄件人")},
                                              {1500, QStringLiteral("单位")},
                                              {1900, QStringLiteral("地址")},
                                              {2750, QStringLiteral("电话")},
                                              {3100, QStringLiteral("邮编")}};
    // The sender column spans 300 to 6300. The receiver column at 6500 to 12700 reuses the same
    // tops with only its first caption changed.
    a.cells << rows(300, 1100, 6300, sideRows, 3550);
    QList<QPair<int, QString>> otherRows = sideRows;
    otherRows[0].second = QStringLiteral("收件人");
    a.cells << rows(6500, 1100, 12700, otherRows, 3550);
    a.cells << rows(300, 1100, 6300,
                    {{3700, QStringLiteral("内件品名")},
                     {4750, QStringLiteral("寄件日期")},
                     {5350, QStringLiteral("始发地")},
                     {5950, QStringLiteral("备注")}},
                    7000);
    // These cells are appended after the rows, so they are drawn over them. This one shares the
    // date row's top and height (4750, 600) and covers the right half of that row's value cell.
    a.cells << Cell{QRect(3300, 4750, 3000, 600), QStringLiteral("经办人签名")};
    a.cells << Cell{QRect(6500, 3700, 6200, 1050), QStringLiteral("目的地")};
    a.cells << Cell{QRect(6500, 4750, 2250, 2250), QStringLiteral("收件人签收")};
    a.cells << Cell{QRect(8750, 4750, 3950, 2250), QString()};
    // All ten custom items start as placeholders, and then the first two are replaced with printed
    // texts.
    for (int j = 0; j < 10; ++j)
        a.customItems << defaultCustomItem(j);
    a.customItems[0] = QStringLiteral("ZDYDYX`易碎物品 小心轻放`0`黑体`12`0`True`False`False`5600`300`2600`270");
    a.customItems[1] = QStringLiteral("ZDYDYX`谢谢惠顾~`1`宋体`10.5`2`False`True`True`6600`6600`1900`240");

    Courier b;
    b.id = QStringLiteral("102");
    b.name = QStringLiteral("青禾快运");
    b.alt = QStringLiteral("yQINGHE^9102^青禾快运^标准件");
    b.twips = QSize(12472, 7200); // 220 x 127 mm
    b.colour = QColor(0x1B, 0x7F, 0x3B);
    b.title = QStringLiteral("青禾快运");
    b.subtitle = QStringLiteral("QINGHE LOGISTICS  标准运单");
    // lineWidth stays 0 for this courier, so its whole scrambled item text goes on one line.
    b.cells << rows(300, 1200, 8300,
                    {{900, QStringLiteral("寄件人")}, {1450, QStringLiteral("地址")}, {2450, QStringLiteral("邮编")}},
                    2900);
    b.cells << rows(300, 1200, 8300,
                    {{3050, QStringLiteral("收件人")}, {3700, QStringLiteral("地址")}, {4950, QStringLiteral("邮编")}},
                    5400);
    b.cells << Cell{QRect(300, 5600, 3200, 1400), QStringLiteral("始发地"), false};
    b.cells << Cell{QRect(3500, 5600, 4800, 1400), QStringLiteral("买家留言")};
    b.cells << Cell{QRect(8400, 900, 3800, 1150), QStringLiteral("目的地")};
    b.cells << Cell{QRect(8400, 2050, 3800, 1700), QString()};
    b.cells << Cell{QRect(8400, 3750, 3800, 1250), QStringLiteral("内件")};
    b.cells << Cell{QRect(8400, 5000, 3800, 600), QString()};
    b.cells << Cell{QRect(8400, 5600, 3800, 1400), QStringLiteral("收件人签收")};
    for (int j = 0; j < 10; ++j)
        b.customItems << defaultCustomItem(j);
    // Only the fourth custom item is replaced here; the other nine stay placeholders.
    b.customItems[3] = QStringLiteral("ZDYDYX`已验视`0`宋体`14`2`True`False`False`400`6400`1500`330");

    // Every item kind, anchor and wrap the renderer knows, on one form.
    Courier c;
    c.id = QStringLiteral("103");
    c.name = QStringLiteral("山竹快递");
    c.alt = QStringLiteral("zSHANZHU^9103^山竹快递");
    c.twips = QSize(12960, 7920); // 9 x 5.5 inches
    c.colour = QColor(0x5B, 0x2C, 0x83);
    c.title = QStringLiteral("山竹快递");
    c.subtitle = QStringLiteral("SHANZHU EXPRESS  国内标准快递");
    c.lineWidth = 60;
    c.cells << rows(300, 1100, 6300,
                    {{1000, QStringLiteral("寄件人")},
                     {1500, QStringLiteral("地址")},
                     {2450, QStringLiteral("邮编")},
                     {2950, QStringLiteral("始发地")}},
                    3500);
    c.cells << rows(6600, 1000, 12660,
                    {{1000, QStringLiteral("收件人")}, {1500, QStringLiteral("地址")}, {2450, QStringLiteral("邮编")}},
                    3050);
    c.cells << rows(300, 1100, 6300,
                    {{3550, QStringLiteral("内件品名")},
                     {4500, QStringLiteral("寄件日期")},
                     {5050, QStringLiteral("留言")},
                     {5950, QStringLiteral("卖家")}},
                    7300);
    // A frame with no caption, so drawForm draws no text inside it.
    c.cells << Cell{QRect(6600, 3950, 6060, 2000), QString()};
    for (int j = 0; j < 10; ++j)
        c.customItems << defaultCustomItem(j);
    c.customItems[0] = QStringLiteral("ZDYDYX`易碎品 轻拿轻放`0`黑体`12`0`True`False`False`5600`300`3000`300");
    c.customItems[1] =
        QStringLiteral("ZDYDYX`山竹快递 客服 400-000-0000`0`宋体`9`0`False`True`False`300`7450`4000`200");
    c.customItems[2] = QStringLiteral("ZDYDYX`内部备注：不打印`1`宋体`9`2`False`False`False`300`7050`4000`200");
    // This order is the order of the checkboxes on the download page and of the files written.
    return {a, b, c};
}

QImage drawForm(const Courier &c, const MobanTemplate &items)
{
    // The picture is sized in pixels from the twips size. After the scale below, every coordinate,
    // pen width and pixel font size in this function is in twips.
    QImage image(Twips::toPx(c.twips.width()), Twips::toPx(c.twips.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(1.0 / Twips::PerPixel, 1.0 / Twips::PerPixel);
    // A pale fill with the courier colour's hue: saturation 40 and value 250.
    const QColor tint = QColor::fromHsv(c.colour.hue(), 40, 250);
    const QPen pen(c.colour, 15);

    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(420);
    font.setBold(true);
    p.setFont(font);
    p.setPen(c.colour);
    // The title is left-aligned and the subtitle right-aligned in the same band from 60 to 760
    // twips. A rule 30 twips thick at 780 spans the width less 300 on each side.
    p.drawText(QRect(300, 60, 5000, 700), Qt::AlignLeft | Qt::AlignVCenter, c.title);
    font.setPixelSize(200);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(2400, 60, c.twips.width() - 2700, 700), Qt::AlignRight | Qt::AlignVCenter, c.subtitle);
    p.fillRect(QRect(300, 780, c.twips.width() - 600, 30), c.colour);

    font.setPixelSize(170);
    p.setFont(font);
    // In each cell the tint is filled first so that the frame drawn afterwards stays visible. The
    // pen is set per cell because it also writes the caption, and NoBrush keeps drawRect from
    // filling over the tint.
    for (const Cell &cell : c.cells) {
        if (cell.tinted)
            p.fillRect(cell.twips, tint);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell.twips);
        if (!cell.caption.isEmpty())
            p.drawText(cell.twips.adjusted(60, 40, -40, -40), Qt::AlignLeft | Qt::AlignTop, cell.caption);
    }
    // A square on the form for every post-code digit the template prints.
    for (const MobanItem &item : items.items()) {
        const QList<ItemPart> parts = item.parts();
        // Only items whose last part is a post-code digit get a square. hasBox() is checked before
        // box() is read, so items without a box are skipped.
        if (parts.isEmpty() || parts.last().kind() != ItemPart::PostDigit || !item.hasBox())
            continue;
        const MobanItem::ItemBox b = item.box();
        p.setPen(QPen(c.colour, 12));
        p.drawRect(QRect(*b.left, *b.top, *b.width, *b.height));
    }
    // Painting is ended before the image is returned.
    p.end();
    return image;
}

bool save(const QString &path, const QByteArray &bytes)
{
    // QSaveFile replaces the target only on commit. A failed open, a short write or a failed
    // commit returns false and leaves any file already at the path untouched.
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Exit codes: 2 for a wrong argument count, 1 when encoding or writing fails, 0 when all files
    // and the page are written.
    if (argc != 3) {
        qWarning("usage: make_waybill_samples <samples folder> <content folder>");
        return 2;
    }
    const QDir samples(QString::fromLocal8Bit(argv[1]));
    // Files go to <content folder>/vqpo/board, which is created if missing; a folder that cannot
    // be made shows up as a save failure below.
    const QDir board(QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("vqpo/board")));
    QDir().mkpath(board.path());

    QString page = QStringLiteral(
        "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>快递单据模版下载</title></head>\r\n<body>\r\n"
        "<h3>请勾选需要的快递单据模版</h3>\r\n");
    for (const Courier &c : couriers()) {
        // The sample's lines are read from <samples>/<id>.items.txt and joined with the record
        // separator into one template text.
        const QString decoded = TextFile::readLines(samples.filePath(c.id + QStringLiteral(".items.txt")))
                                    .join(MobanTemplate::RecordSeparator);
        const QString scrambled = Str_Encode(decoded);
        // The scrambled text must be non-empty and decode back to exactly the same text. Otherwise
        // the program stops with 1 before writing this courier's files; files of earlier couriers
        // stay written.
        if (scrambled.isEmpty() || Str_Decode(scrambled) != decoded) {
            qWarning("%s: the item text does not encode", qPrintable(c.id));
            return 1;
        }
        QStringList lines;
        // The text is cut into chunks of lineWidth characters, or one chunk when lineWidth is 0.
        // For example, 130 characters at width 60 give lines of 60, 60 and 10.
        for (qsizetype at = 0; at < scrambled.size(); at += (c.lineWidth > 0 ? c.lineWidth : scrambled.size()))
            lines << scrambled.mid(at, c.lineWidth > 0 ? c.lineWidth : scrambled.size());
        const QString base = board.filePath(c.id);
        QByteArray jpeg;
        {
            // The buffer exists only while the picture is encoded into jpeg as a JPEG at quality
            // 88.
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            // The form is drawn from the decoded template, so its post-code squares match the
            // items in the item file.
            drawForm(c, MobanTemplate(decoded)).save(&buffer, "JPG", 88);
        }
        // The item file is Latin-1 with CRLF after every line. The custom items file is UTF-8,
        // with the ten items joined by [ZDYF] and one closing CRLF. The first failed save stops
        // the program.
        if (!save(base + QStringLiteral(".vqg.txt"),
                  (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1()) ||
            !save(base + QStringLiteral(".vqm.txt"), jpeg) ||
            !save(base + QStringLiteral(".dat.txt"),
                  (c.customItems.join(QStringLiteral("[ZDYF]")) + QStringLiteral("\r\n")).toUtf8())) {
            qWarning("%s: cannot write the sample files", qPrintable(c.id));
            return 1;
        }
        // The three-argument arg fills %1 with the name, used both as the checkbox name and as its
        // visible text, %2 with the id and %3 with alt.
        page += QStringLiteral("<p><input type=\"checkbox\" name=\"%1\" id=\"%2\" alt=\"%3\"> %1</p>\r\n")
                    .arg(c.name, c.id, c.alt);
    }
    page += QStringLiteral("</body></html>\r\n");
    // The page is written only after every courier has succeeded; failing to save it exits with 1.
    return save(board.filePath(QStringLiteral("down_board.html")), page.toUtf8()) ? 0 : 1;
}
