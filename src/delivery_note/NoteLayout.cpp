/*
 * Lays out one order's delivery note in a NoteSlot of labels and rules, measured in twips of the
 * paper. layOut walks the format's records in order, and each printed record takes the next label
 * through a shared counter. Header lines stack downward or join the line before; the records at
 * positions 11 and 15 fix the page geometry into slot.pageInfo; the goods, totals and free-text
 * records leave their texts in slot.data. goodsRows then cuts the goods into sub-pages of markup,
 * and Fh_page draws one sub-page from pageInfo and data alone. Running out of labels or rules
 * throws Limit, which both entry points turn into the paper-too-small message.
 */
#include "delivery_note/NoteLayout.h"

#include "common/Vb.h"
#include "delivery_note/FaHuoSet.h"
#include "delivery_note/NoteMeasure.h"
#include "delivery_note/NoteOrder.h"
#include "delivery_note/NotePaper.h"
#include "delivery_note/RmbDaxie.h"
#include "orders/GoodsLine.h"

#include <QLocale>
#include <cmath>

// Shown to the user, preceded by the failing step's number and a dash when that step has one.
const QString NoteLayout::PaperTooSmall = QStringLiteral("您好，发货单纸张小，内容打不下，设置大一点的纸张。");

namespace {

using namespace FaHuoSet;

constexpr int LastLabel = NoteSlot::Labels - 1; // never taken
// Fh_page's rule lambda throws with place "15" before any rule would land past this index.
constexpr int LastRule = NoteSlot::Rules - 1;

// Raised when a note runs out of labels or rules; `place` is the number put before the message.
struct Limit
{
    // Empty for the plain step of taking a record's label; layOut then shows the message without a
    // number.
    QString place;
};

int layoutNearInt(double v)
{
    // std::nearbyint rounds in the current rounding mode, which by default sends halves to the
    // even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

// The first guess of how many characters fill a width: the width over the line height.
int charsGuess(double room, double height)
{
    // A zero, negative or NaN height, or an infinite ratio, gives 1. A room of 9000 over a height
    // of 240 is 37.5, which rounds to 38.
    if (!(height > 0) || !std::isfinite(room / height))
        return 1;
    return static_cast<int>(std::clamp(std::nearbyint(room / height), 0.0, 1e6));
}

// A single-precision value in the general form (at most 7 significant digits).
QString singleText(float v)
{
    QString s = QString::number(static_cast<double>(v), 'g', 7);
    // With 'g', large values get an exponent (12345678 gives "1.234568e+07"); any such text is
    // replaced by Vb::CStr's form.
    if (s.contains(u'e'))
        s = Vb::CStr(static_cast<double>(v));
    return s;
}

bool isNumber(const QString &s)
{
    return Vb::IsNumeric(s);
}

// The six column titles of the goods header, in column order.
const std::array<QString, 6> &columnTitles()
{
    // The spaces around each title are part of the measured text, so they widen the columns the
    // titles set.
    static const std::array<QString, 6> t{QStringLiteral(" 序号 "),     QStringLiteral(" 宝贝名称及规格 "),
                                          QStringLiteral("  数量  "),   QStringLiteral(" 原价(元) "),
                                          QStringLiteral(" 优惠(元) "), QStringLiteral(" 总价(元) ")};
    return t;
}

// Label steps shared by the layout and the sub-page drawing.
class Labels
{
public:
    // Only references are held: the slot and the measure must outlive this object.
    Labels(NoteSlot &slot, const NoteMeasure &measure)
        : s(slot)
        , m(measure)
    {}

    NoteSlot &s;
    const NoteMeasure &m;

    void fit(NoteLabel &l) const
    {
        // A label that does not size itself keeps the width and height it already had.
        if (!l.autoSize)
            return;
        const QSizeF size = m.measure(l.font, l.caption);
        l.width = static_cast<float>(size.width());
        l.height = static_cast<float>(size.height());
    }

    // The record's font fields on a label; a field that is missing or that a font cannot
    // take leaves that property as it was.
    static void style(NoteLabel &l, const QStringList &f)
    {
        if (f.size() > FontName && !f.at(FontName).isEmpty())
            l.font.name = f.at(FontName);
        if (f.size() > FontSize) {
            if (const auto size = fontSize(f.at(FontSize)))
                l.font.size = *size;
        }
        if (f.size() > Bold) {
            if (const auto v = truthValue(f.at(Bold)))
                l.font.bold = *v;
        }
        if (f.size() > Italic) {
            if (const auto v = truthValue(f.at(Italic)))
                l.font.italic = *v;
        }
        if (f.size() > Underline) {
            if (const auto v = truthValue(f.at(Underline)))
                l.font.underline = *v;
        }
    }

    void setCaption(NoteLabel &l, const QString &caption) const
    {
        l.caption = caption;
        fit(l);
    }

    // A label sizing itself to a caption in the record's font, shown or hidden.
    NoteLabel &prepare(int index, const QStringList &record, const QString &caption, bool visible) const
    {
        NoteLabel &l = s.labels[index];
        l.autoSize = true;
        l.visible = visible;
        style(l, record);
        setCaption(l, caption);
        return l;
    }

    // The longest beginning of `text` at most `room` wide in the label's font, but at least one
    // character. The search starts from `guess` characters.
    int longestFitting(NoteLabel &l, const QString &text, int guess, float room) const
    {
        const int length = static_cast<int>(text.size());
        // An empty text still gives n = 1, and text.left(1) is then empty.
        int n = std::clamp(guess, 1, std::max(1, length));
        setCaption(l, text.left(n));
        // First shrinks while the label is too wide, stopping at one character even if that is
        // still too wide. Then grows while one more character still fits. A guess of 38 that is
        // too wide might shrink to 36, try 37, find it too wide and put 36 back.
        while (n > 1 && l.width - room > 0) {
            --n;
            setCaption(l, text.left(n));
        }
        while (n < length) {
            setCaption(l, text.left(n + 1));
            if (l.width - room > 0) {
                setCaption(l, text.left(n));
                break;
            }
            ++n;
        }
        // The label is left holding text.left(n), so callers read its size and caption straight
        // from it.
        return n;
    }
};

// Alignment of a line in a span from x of width w.
float alignedIn(const QString &align, float x, float w, float width)
{
    // Any other alignment text, 居左 included, puts the line at x. Centring a width of 2000 in a
    // span from 1200 of width 9600 gives 1200 + 3800 = 5000.
    if (align == QStringLiteral("居中"))
        return x + (w - width) / 2;
    if (align == QStringLiteral("居右"))
        return x + w - width;
    return x;
}

// One note being laid out.
class NoteWork : public Labels
{
public:
    // R refers to NoteLayout's m_rememberedWidth, which carries over from one note to the next and
    // is set to 0 only by startRun.
    NoteWork(NoteSlot &slot, const NoteMeasure &measure, int &rememberedWidth)
        : Labels(slot, measure)
        , R(rememberedWidth)
    {}

    int &R; // width plus height of the line placed last (lives for the page)
    // Content origin and size in twips: the margin is a tenth of the paper on each side, set by
    // layOut before the walk.
    int X0 = 0, Y0 = 0, CW = 0, CH = 0;
    int Y = 0; // top of the next new line
    // Index of the last label taken. It starts at -1 so that advance hands out label 0 first.
    int counter = -1;
    // Height kept free under the goods for the totals row, the amount line and the free texts;
    // goodsRows takes it off tableRoom.
    int footReserve = 0;
    // First label of the seller block. sellerTop is where that block began, and the table's header
    // row goes 90 twips below it.
    int sellerFirst = 0;
    int sellerTop = 0;
    // Last label of the seller block, which the header hook sets; Fh_page reads it back to find
    // its first free label.
    int sellerLast = -1;
    int headerCounter = -1;
    // Height from Y at the header hook down to the bottom of the content, shared by the goods rows
    // and footReserve.
    int tableRoom = 0;
    bool sellerHook = false;    // the position hook of the seller block ran
    bool geometryFixed = false; // the position hook of the goods header ran
    bool headerDone = false;
    // The header hook reads it to see whether the seller block ended with a greeting.
    QString lastPrinted;
    // Left edge and width of each of the six table columns.
    std::array<int, 6> X{};
    std::array<int, 6> W{};

    void advance(const QString &place)
    {
        ++counter;
        // Throws before the counter reaches LastLabel. The counter is already incremented by then,
        // but the whole note is dropped.
        if (counter >= LastLabel)
            throw Limit{place};
    }

    void align(NoteLabel &l, const QString &a) const { l.left = alignedIn(a, X0, CW, l.width); }

    void newLine(NoteLabel &l, const QString &a, bool title)
    {
        // A title leaves R as it was, so the next join test reads the width of the line before the
        // title, even when that line belongs to an earlier note.
        l.top = static_cast<float>(Y);
        align(l, a);
        if (!title)
            R = layoutNearInt(l.width + l.height);
        // Each new line moves Y down 1.5 heights: a top of 1440 and a height of 240 give Y = 1800.
        Y = layoutNearInt(l.top + 1.5 * l.height);
    }

    // The join test: the line goes behind the previous line when both fit into the content
    // width. Only a line of this note is joined.
    void joinOrNewLine(NoteLabel &l, const QString &a)
    {
        // A counter below 1 means no label of this note stands before this one. Example: R of 3000
        // plus a width of 2500 makes 5500, which fits a CW of 9600, so the caption goes behind the
        // previous label after two spaces.
        if (counter < 1 || static_cast<float>(R) + l.width > static_cast<float>(CW)) {
            newLine(l, a, false);
            return;
        }
        NoteLabel &p = s.labels[counter - 1];
        setCaption(p, p.caption + QStringLiteral("  ") + l.caption);
        // The label given up is hidden until the next printed item takes it over.
        l.autoSize = false;
        l.visible = false;
        // The index given back is taken again by the next printed record.
        --counter;
        R = layoutNearInt(p.width + p.height);
        Y = layoutNearInt(p.top + 1.5 * p.height);
        // The joined line is realigned with this record's alignment, not with its own.
        align(p, a);
    }

    void hooks(int position)
    {
        // The hooks run by position before the print test, so they fire even when the record at
        // that position is not printed.
        if (position == SellerBlockPosition) {
            sellerFirst = counter + 1;
            sellerTop = Y;
            sellerHook = true;
        } else if (position == GoodsHeaderPosition) {
            headerCounter = counter;
            // greeting advances after each of its lines, so after a greeting the counter stands
            // one past the last line. That spare label is left out of the block.
            sellerLast = lastPrinted == QStringLiteral("卖家寄语") ? headerCounter - 1 : headerCounter;
            // Y0 + CH is the bottom of the content; tableRoom is what lies between the current Y
            // and it.
            tableRoom = CH - Y + Y0;
            // These are the first six of the twenty numbers Fh_page reads back; appendColumns adds
            // the other fourteen.
            s.pageInfo =
                QStringLiteral("%1|%2|%3|%4|%5|%6").arg(X0).arg(Y0).arg(CW).arg(CH).arg(sellerFirst).arg(sellerLast);
            // Moves the seller block down by the whole table room. Fh_page later shifts it again
            // to sit just under the drawn table.
            for (int k = std::max(0, sellerFirst); k <= sellerLast && k < NoteSlot::Labels; ++k)
                s.labels[k].top += static_cast<float>(tableRoom);
            geometryFixed = true;
        }
    }

    void record(int position, const QString &text, const NoteOrder &o, const QDate &today)
    {
        hooks(position);
        const QStringList f = fields(text);
        if (!isPrinted(f))
            return;
        // header compares this with headerCounter to tell whether any label was taken between the
        // header hook and the header record.
        const int before = counter;
        // An empty place, so a slot that fills at this step is reported without a number.
        advance({});
        NoteLabel &l = s.labels[counter];
        l.visible = true;
        style(l, f);
        const QString name = f.value(Name);
        const QString a = f.value(Align);
        lastPrinted = name;

        auto place = [&](const QString &caption, bool join) {
            l.autoSize = true;
            setCaption(l, caption);
            if (join)
                joinOrNewLine(l, a);
            else
                newLine(l, a, false);
        };

        if (name == QStringLiteral("标题")) {
            l.autoSize = true;
            setCaption(l, f.value(Text));
            newLine(l, a, true);
        } else if (name == QStringLiteral("订单编号")) {
            place(QStringLiteral("订单编号：") + o.order_sign, false);
        } else if (name == QStringLiteral("订单条码") || name == QStringLiteral("快递条码")) {
            // Barcodes are not shown on the note: the label goes to the next item.
            l.visible = false;
            --counter;
        } else if (name == QStringLiteral("快递单号")) {
            place(QStringLiteral("快递：") + o.courierName() + o.wuliu_code, true);
        } else if (name == QStringLiteral("买家姓名")) {
            place(QStringLiteral("买家姓名：") + o.buy_name, true);
        } else if (name == QStringLiteral("买家ID")) {
            place(QStringLiteral("买家ID：") + o.buy_id, true);
        } else if (name == QStringLiteral("买家电话")) {
            place(QStringLiteral("买家电话：") + o.buy_phone1 + QStringLiteral(" ") + o.buy_phone2, true);
        } else if (name == QStringLiteral("买家邮编")) {
            place(QStringLiteral("买家邮编：") + o.buy_zipcode, true);
        } else if (name == QStringLiteral("收货地址")) {
            place(QStringLiteral("收货地址：") + o.buy_address_sheng + o.buy_address_shi + o.buy_address_xian +
                      o.buy_address,
                  true);
        } else if (name == QStringLiteral("发货日期")) {
            // QLocale::c() formats the date the same way whatever the user's locale is.
            place(QStringLiteral("发货日期：") + QLocale::c().toString(today, QStringLiteral("yyyy年MM月dd日")), true);
        } else if (name == QStringLiteral("卖家姓名")) {
            // The seller name always starts a new line; the ID and the phone may join it.
            place(f.value(Text), false);
        } else if (name == QStringLiteral("卖家ID") || name == QStringLiteral("卖家联系电话")) {
            place(f.value(Text), true);
        } else if (name == QStringLiteral("卖家寄语")) {
            greeting(f);
        } else if (name == QStringLiteral("商品标题")) {
            header(f, before);
        } else if (name == QStringLiteral("商品内容")) {
            // The goods are only noted here. The label stays taken but hidden, and data[0] and
            // data[1] carry the goods text and this record, whose font the table uses, to
            // goodsRows and Fh_page.
            l.visible = false;
            l.autoSize = true;
            setCaption(l, QStringLiteral("商品内容"));
            s.data[0] = o.buy_goods;
            s.data[1] = text;
        } else if (name == QStringLiteral("合计")) {
            // data[2] receives the totals text in goodsRows; data[3] keeps this record for
            // Fh_page's print test and font. A second label is taken, and two rows of height are
            // reserved under the goods.
            s.data[2] = QStringLiteral("合计");
            s.data[3] = text;
            const int h = measuring(l, QStringLiteral("合计"));
            advance(QStringLiteral("5"));
            footReserve += 2 * h;
        } else if (name == QStringLiteral("总计人民币大写")) {
            // goodsRows passes this text to Rmb_FillLine with the totals. The leading [TABLE]
            // makes it a single line when Fh_page splits at [TABLE].
            s.data[4] = QStringLiteral("[TABLE]总计：￥[zjrmbxx]元   人民币（大写）：[zjrmbdx]");
            s.data[5] = text;
            // Kept as text so that goodsRows can find this label again and give it the filled
            // amount line as its caption.
            s.data[10] = QString::number(counter);
            const int h = measuring(l, s.data[4]);
            footReserve += 2 * h;
            ++counter; // the next printed record checks the limit
        } else if (name == QStringLiteral("买家留言")) {
            // Slots 6 and 7 hold the buyer message's lines and record, and slots 8 and 9 the
            // memo's; Fh_page draws both pairs after the table.
            freeText(f, text, QStringLiteral("买家留言：") + o.buy_ly, 6, QStringLiteral("6"));
        } else if (name == QStringLiteral("卖家备注")) {
            freeText(f, text, QStringLiteral("卖家备注：") + o.seller_mem, 8, QStringLiteral("7"));
        }
    }

    // A hidden label measuring one line; its height rounded.
    int measuring(NoteLabel &l, const QString &caption)
    {
        // The label stays taken but is hidden; only its rounded height is used.
        l.visible = false;
        l.autoSize = true;
        setCaption(l, caption);
        return layoutNearInt(l.height);
    }

    void greeting(const QStringList &f)
    {
        // The record's own label: the first line reuses it, and it is hidden when the greeting has
        // no text.
        const int own = counter;
        int lastLine = -1;
        const QString a = f.value(Align);
        // Lines split only at CR LF, the breaks FhSetModel::build writes. An empty line takes no
        // label and adds no space.
        for (const QString &line : Vb::Split(f.value(Text), QStringLiteral("\r\n"))) {
            QString pending = line;
            while (!pending.isEmpty()) {
                NoteLabel &l = s.labels[counter];
                l.autoSize = true;
                style(l, f);
                setCaption(l, pending);
                QString rest;
                // A piece wider than the content keeps its longest fitting beginning.
                // longestFitting always keeps at least one character, so `pending` shrinks and the
                // loop ends.
                if (l.width - static_cast<float>(CW) > 0) {
                    const int n = longestFitting(l, pending, charsGuess(CW, l.height), static_cast<float>(CW));
                    rest = pending.mid(n);
                }
                l.top = static_cast<float>(Y);
                l.visible = true;
                align(l, a);
                // Greeting lines stand 1.1 heights apart, closer than the 1.5 used after other
                // lines.
                Y = layoutNearInt(l.top + 1.1 * l.height);
                lastLine = counter;
                advance(QStringLiteral("3"));
                pending = rest;
            }
        }
        // Since each line advanced, counter - 1 is the last line; the gap after it is the usual
        // 1.5 heights.
        if (lastLine >= 0) {
            const NoteLabel &last = s.labels[counter - 1];
            Y = layoutNearInt(last.top + 1.5 * last.height);
        } else {
            s.labels[own].visible = false;
        }
    }

    // Column geometry from the widths of the six titles.
    void columns(const std::array<float, 6> &w)
    {
        X[0] = X0;
        W[0] = layoutNearInt(w[0]);
        X[1] = X[0] + W[0];
        // The name column takes whatever the other five titles leave. With a CW of 9600 and those
        // five measuring 5000, it gets 4600; a result of zero or less becomes 360.
        W[1] = layoutNearInt(static_cast<float>(CW) - w[0] - w[2] - w[3] - w[4] - w[5]);
        if (W[1] <= 0)
            W[1] = 360;
        for (int k = 2; k < 6; ++k) {
            X[k] = X[k - 1] + W[k - 1];
            W[k] = layoutNearInt(w[k]);
        }
    }

    void appendColumns(float upper, float lower)
    {
        // Appends fourteen numbers to the first six, making twenty: the upper and lower rule
        // heights become info[6] and info[7], and column c's left and width become info[8 + 2c]
        // and info[9 + 2c].
        s.pageInfo += QStringLiteral("|") + singleText(upper) + QStringLiteral("|") + singleText(lower);
        for (int k = 0; k < 6; ++k)
            s.pageInfo += QStringLiteral("|%1|%2").arg(X[k]).arg(W[k]);
    }

    // A format too short to reach the goods header's position fixes the geometry where its table
    // starts: the table region begins at label `firstFree` and there is no seller block to move.
    void fixGeometryHere(int firstFree)
    {
        // Runs at most once per note; a header hook that already ran wins.
        if (geometryFixed)
            return;
        if (!sellerHook)
            sellerTop = Y;
        // The table starts 90 twips below sellerTop. With CH 13472, Y0 1684 and sellerTop 4000,
        // the room is 15156 - 4090 = 11066.
        tableRoom = CH + Y0 - (sellerTop + 90);
        // The seller range is written as firstFree - 6 and firstFree - 7, so first is past last
        // and Fh_page moves no seller labels. Its firstFree, sellerLast + 7, still comes out as
        // firstFree.
        s.pageInfo =
            QStringLiteral("%1|%2|%3|%4|%5|%6").arg(X0).arg(Y0).arg(CW).arg(CH).arg(firstFree - 6).arg(firstFree - 7);
        geometryFixed = true;
    }

    void header(const QStringList &f, int before)
    {
        // After a greeting whose last line is label 30, the hook sees counter 31 and sets
        // sellerLast to 30. The header record then takes 32, and start is 31, the spare label.
        // Without a greeting the hook sees 25, and the header takes 26, which is start.
        const int start = geometryFixed && before == headerCounter ? sellerLast + 1 : counter;
        // The six header labels start..start+5 must stay below LastLabel; this throw carries no
        // place.
        if (start + 5 >= LastLabel)
            throw Limit{};
        fixGeometryHere(start + 6);
        std::array<float, 6> w{};
        for (int k = 0; k < 6; ++k) {
            NoteLabel &l = prepare(start + k, f, columnTitles()[k], true);
            w[k] = l.width;
        }
        columns(w);
        // The header row goes where the seller block began, since that block was moved below the
        // table room.
        const int t = sellerTop + 90;
        Y = t;
        const QString a = f.value(Align);
        for (int k = 0; k < 6; ++k) {
            NoteLabel &l = s.labels[start + k];
            l.top = static_cast<float>(t);
            l.left = alignedIn(a, X[k], W[k], l.width);
        }
        const float ht = s.labels[start].height;
        // Rules 0 and 1 lie half a row above and half a row below the header text: t 4090 and
        // height 240 give 3970 and 4450. Fh_page never hides these two rules.
        const float upper = static_cast<float>(t) - ht / 2;
        const float lower = static_cast<float>(t) + 1.5f * ht;
        s.rules[0] = NoteRule{true, float(X0), upper, float(X0 + CW), upper};
        s.rules[1] = NoteRule{true, float(X0), lower, float(X0 + CW), lower};
        appendColumns(upper, lower);
        // The counter jumps past the six header labels to the last of them.
        counter = start + 5;
        headerDone = true;
    }

    // The goods table of a note without a header row stands where the header would: its
    // columns measured from the titles in the table's font, no title shown.
    void tableWithoutHeader()
    {
        fixGeometryHere(counter + 1);
        NoteLabel probe;
        style(probe, fields(s.data[1]));
        std::array<float, 6> w{};
        for (int k = 0; k < 6; ++k)
            w[k] = static_cast<float>(m.measure(probe.font, columnTitles()[k]).width());
        columns(w);
        const float t = static_cast<float>(sellerTop + 90);
        // Both rule heights are the table's top, so goods rows start there with no header row
        // above them.
        appendColumns(t, t);
    }

    void freeText(const QStringList &f, const QString &record, const QString &text, int slot, const QString &place)
    {
        s.data[slot] = text;
        s.data[slot + 1] = record;
        // The record's own label is hidden, and the first piece reuses it.
        s.labels[counter].visible = false;
        const int first = counter;
        int h = 0;
        for (const QString &part : Vb::Split(text, QStringLiteral("\r\n"))) {
            QString pending = part;
            while (!pending.isEmpty()) {
                NoteLabel &p = prepare(counter, f, pending, false);
                h = layoutNearInt(p.height);
                QString rest;
                if (p.width > static_cast<float>(CW)) {
                    const int n = longestFitting(p, pending, charsGuess(CW, p.height), static_cast<float>(CW));
                    rest = pending.mid(n);
                }
                // Each piece keeps its hidden, measured label, so the slot can fill here with
                // place 6 or 7.
                advance(place);
                pending = rest;
            }
        }
        QString lines;
        for (int k = first; k < counter; ++k)
            lines += QStringLiteral("[TABLE]") + s.labels[k].caption;
        s.data[slot] = lines;
        // Reserves one row more than the pieces: two pieces of height 240 reserve 720. h is the
        // last piece's height, or 0 when the text had no piece.
        footReserve += h * (counter - first + 1);
    }

    // The goods rows after the record walk: the markup of every sub-page, the sub-page count
    // and the totals; the amount line.
    void goodsRows()
    {
        double Q = 0, D = 0, T = 0, F = 0;
        const QStringList tableFont = fields(s.data[1]);
        // Takes one label to measure the name lines in the table's font; each name line below
        // takes one more, with place 9.
        advance(QStringLiteral("8"));
        style(s.labels[counter], tableFont);

        QStringList goods;
        for (const QString &line : Vb::Split(s.data[0], QStringLiteral("\r\n"))) {
            const QString t = Vb::Trim(line);
            if (!t.isEmpty())
                goods << t;
        }

        // Each sub-page starts with "{PAGE}[AJUST]"; `placeholder` points at the seven characters
        // of [AJUST].
        QString markup = QStringLiteral("{PAGE}[AJUST]");
        qsizetype placeholder = markup.size() - 7;
        double used = 0;
        int h = 0;
        int subPages = 0;
        auto room = [&] { return static_cast<double>(tableRoom) - footReserve - used; };
        auto close = [&] {
            // close writes the room left on the sub-page over its [AJUST]. It then points at the
            // next [AJUST], which starts 6 characters (the length of "{PAGE}") past the current
            // end.
            markup.replace(placeholder, 7, numberTextOf(room()));
            placeholder = markup.size() + 6;
            markup += QStringLiteral("{PAGE}[AJUST]");
            used = 0;
            ++subPages;
        };
        auto number = [](const QString &w, double *value) {
            if (!isNumber(w))
                return false;
            *value = Vb::CDbl(w);
            return true;
        };

        for (qsizetype row = 0; row < goods.size(); ++row) {
            // A row is {LINE}, its number, {ITEM}, each name line after {ENTERLINE}, and then four
            // {ITEM} cells: quantity, price, discount and total. Fh_page reads them as cells 0 to
            // 5.
            markup += QStringLiteral("{LINE}") + QString::number(row + 1) + QStringLiteral("{ITEM}");
            const GoodsLine g = GoodsLine::parse(goods.at(row));
            QString rest = g.name;
            int lines = 0;
            while (!rest.isEmpty()) {
                NoteLabel &l = s.labels[counter];
                l.autoSize = true;
                l.visible = false;
                style(l, tableFont);
                setCaption(l, rest);
                h = layoutNearInt(l.height);
                QString line = rest;
                if (l.width > static_cast<float>(W[1])) {
                    // Each line keeps room for half a row on its right; at least one character.
                    const int length = static_cast<int>(rest.size());
                    int n = std::clamp(charsGuess(W[1], l.height), 1, length);
                    setCaption(l, rest.left(n));
                    // Shrinks until a full row height is spare beside the line.
                    while (n > 1 && l.width + h > W[1]) {
                        --n;
                        setCaption(l, rest.left(n));
                    }
                    // Grows back while more than 1.5 row heights are spare.
                    while (n < length && W[1] - l.width > 1.5 * h) {
                        ++n;
                        setCaption(l, rest.left(n));
                    }
                    line = l.caption;
                }
                // The line always holds at least one character, so `rest` shrinks and the loop
                // ends.
                rest = rest.mid(line.size());
                markup += QStringLiteral("{ENTERLINE}") + line;
                ++lines;
                advance(QStringLiteral("9"));
            }
            // A row takes its name lines plus one more row, the same h × (n + 1) that Fh_page
            // moves Y by.
            used += static_cast<double>(h) * (lines + 1);

            double q = 0, p = 0, d = 0, fr = 0;
            const bool hasQ = number(g.quantityText, &q);
            const bool hasP = number(g.unitPriceText, &p);
            const bool hasD = number(g.discountText, &d);
            // A cell that is not a number shows "0" and adds 0 to the sums.
            markup += QStringLiteral("{ITEM}") + (hasQ ? g.quantityText : QStringLiteral("0"));
            markup += QStringLiteral("{ITEM}") + (hasP ? g.unitPriceText : QStringLiteral("0"));
            markup += QStringLiteral("{ITEM}") + (hasD ? g.discountText : QStringLiteral("0"));
            Q += q;
            D += d;
            // Example: quantity 2, price 15.5 and discount 1 give a row total of 30.
            const double t = q * p - d;
            T += t;
            markup += QStringLiteral("{ITEM}") + numberTextOf(t);
            if (number(g.freightText, &fr))
                F += fr;

            // When two rows or less of room remain, the sub-page is closed, and the next row
            // starts a new one.
            if (room() <= 2.0 * h) {
                close();
            } else if (row == goods.size() - 1) {
                // The last sub-page is filled with empty rows down to its end.
                do {
                    markup += QStringLiteral("{LINE}{ITEM}{ENTERLINE}{ITEM}{ITEM}{ITEM}{ITEM}");
                    used += 2.0 * h;
                } while (room() > 2.0 * h && h > 0);
                // Whichever branch ran, markup ends with an unreplaced "{PAGE}[AJUST]". Split at
                // {PAGE}, piece 0 is empty and pieces 1 to subPages are the sub-pages. With no
                // goods, subPages stays 0.
                close();
            }
        }
        s.data[0] = markup;
        const qsizetype slash = s.pageCaption.indexOf(u'/');
        // Keeps the caption up to its '/' and appends the count: "2/1" with three sub-pages
        // becomes "2/3". A caption without '/' becomes the count alone.
        s.pageCaption = s.pageCaption.left(slash + 1) + QString::number(subPages);
        s.data[2] = QStringLiteral("数量：") + numberTextOf(Q) + QStringLiteral("  优惠：") + numberTextOf(D) +
                    QStringLiteral("元  总价：") + numberTextOf(T) + QStringLiteral("元  运费：") + numberTextOf(F) +
                    QStringLiteral("元");
        if (!s.data[4].isEmpty())
            s.data[4] = Rmb_FillLine(s.data[4], T, F);
        bool ok = false;
        // data[10] is empty when no amount record was printed, so toInt fails and no caption is
        // set.
        const int amountLabel = s.data[10].toInt(&ok);
        if (ok && amountLabel >= 0 && amountLabel < NoteSlot::Labels)
            setCaption(s.labels[amountLabel], s.data[4]);
    }

    static QString numberTextOf(double v) { return NoteLayout::numberText(v); }
};

// The twenty numbers of the page geometry; a missing or unreadable one counts 0.
std::array<int, 20> pageInfoNumbers(const QString &info)
{
    std::array<int, 20> n{};
    const QStringList f = Vb::Split(info, QStringLiteral("|"));
    // Numbers beyond the text's fields stay 0, as does any that Vb::CInt throws on.
    for (int k = 0; k < 20 && k < f.size(); ++k) {
        try {
            n[k] = Vb::CInt(f.at(k));
        } catch (const std::exception &) {
            n[k] = 0;
        }
    }
    return n;
}

} // namespace

NoteLayout::NoteLayout(const NoteMeasure &measure, Message message)
    : m_measure(measure)
    , m_message(std::move(message))
{}

void NoteLayout::startRun()
{
    // Only here is the remembered width reset.
    m_rememberedWidth = 0;
}

QString NoteLayout::numberText(double v)
{
    // Both 0 and -0.0 give "0".
    if (v == 0)
        return QStringLiteral("0");
    return Vb::CStr(v);
}

bool NoteLayout::layOut(NoteSlot &slot, const NoteOrder &order, const QString &format, const NotePaper &paper,
                        const QDate &today)
{
    slot.clear();
    slot.orderId = order.id;
    slot.orderSign = order.order_sign;
    slot.senderKey = order.my_id;
    slot.sheetWidth = paper.widthTwips;
    slot.sheetHeight = paper.heightTwips;

    NoteWork w(slot, m_measure, m_rememberedWidth);
    // Margins are a tenth of the paper and the content is eight tenths: a width of 11906 gives X0
    // = 1191 and CW = 9528.
    w.Y0 = layoutNearInt(paper.heightTwips / 10.0);
    w.X0 = layoutNearInt(paper.widthTwips / 10.0);
    w.Y = w.Y0;
    w.CW = 8 * w.X0;
    w.CH = 8 * w.Y0;
    w.sellerTop = w.Y0;
    try {
        const QStringList list = records(format);
        // The loop index r is the record's position, which the hooks test.
        for (int r = 0; r < list.size(); ++r)
            w.record(r, list.at(r), order, today);
        if (!w.headerDone)
            w.tableWithoutHeader();
        w.goodsRows();
    } catch (const Limit &limit) {
        // The place sent by advance or header decides whether a number and a dash precede the
        // message.
        m_message(limit.place.isEmpty() ? PaperTooSmall : limit.place + QStringLiteral("-") + PaperTooSmall);
        // A note cut short is neither shown nor printed.
        slot.hideContent();
        return false;
    }
    slot.finished = true;
    // Draws sub-page 1, because piece 0 of the split markup is the empty text before the first
    // {PAGE}. layOut returns true whatever this returns.
    Fh_page(slot, 1, m_measure, m_message);
    return true;
}

bool NoteLayout::Fh_page(NoteSlot &slot, int part, const NoteMeasure &measure, const Message &message)
{
    Labels labels(slot, measure);
    const std::array<int, 20> info = pageInfoNumbers(slot.pageInfo);
    const int X0 = info[0];
    const int CW = info[2];
    // sellerLast + 1 plus the six header labels: a sellerLast of 30 gives 37.
    const int firstFree = std::clamp(info[5] + 7, 0, LastLabel);
    // Everything from firstFree on is cleared, and rules 0 and 1 are kept, so drawing another part
    // starts from the same state.
    for (int k = firstFree; k < NoteSlot::Labels; ++k) {
        slot.labels[k].visible = false;
        slot.labels[k].caption.clear();
    }
    for (int k = 2; k < NoteSlot::Rules; ++k)
        slot.rules[k].Visible = false;
    slot.subPageComplete = false;

    // take hands out firstFree first, so the probe's label is reused.
    int counter = firstFree - 1;
    // ruleCounter starts at 1, so the first rule drawn here is rule 2.
    int ruleCounter = 1;
    auto take = [&](const char *place) -> NoteLabel & {
        if (counter + 1 >= LastLabel)
            throw Limit{QString::fromLatin1(place)};
        return slot.labels[++counter];
    };
    auto rule = [&](float x1, float y1, float x2, float y2) {
        if (ruleCounter + 1 > LastRule)
            throw Limit{QStringLiteral("15")};
        slot.rules[++ruleCounter] = NoteRule{true, x1, y1, x2, y2};
    };
    // Unlike alignedIn, left and right alignment leave half a row between the text and the column
    // edge; centring does not.
    auto alignIn = [](const QString &a, float x, float w, float width, int h) {
        if (a == QStringLiteral("居中"))
            return x + (w - width) / 2;
        if (a == QStringLiteral("居右"))
            return x + w - width - h / 2.0f;
        return x + h / 2.0f;
    };
    auto shows = [](const QString &record) {
        const QStringList f = fields(record);
        // Stricter than isPrinted: a record with fewer than nine fields is not shown.
        return f.size() >= FieldCount && f.at(Print) == QStringLiteral("1");
    };

    try {
        const QStringList r1 = fields(slot.data[1]);
        // The probe measures the row height h in the table's font.
        NoteLabel &probe = labels.prepare(firstFree, r1, QStringLiteral("内容"), false);
        int h = layoutNearInt(probe.height);

        const QStringList pieces = slot.data[0].split(QStringLiteral("{PAGE}"));
        // A part outside the pieces reads as empty, which draws no rows, only rules.
        const QString piece = part >= 0 && part < pieces.size() ? pieces.at(part) : QString();
        // info[7] is the lower header rule, or the table's top when the note has no header row.
        int Y = info[7];
        const QStringList rows = piece.split(QStringLiteral("{LINE}"));
        const QString a1 = r1.value(Align);
        // rows[0] holds the room number goodsRows wrote over [AJUST], so drawing starts at row 1.
        for (qsizetype r = 1; r < rows.size(); ++r) {
            const QStringList cells = rows.at(r).split(QStringLiteral("{ITEM}"));
            const QStringList name = cells.value(1).split(QStringLiteral("{ENTERLINE}"));
            const int n = static_cast<int>(name.size()) - 1;
            const int K = n + 1;
            // name.at(0) is the empty text before the first {ENTERLINE}. The empty name lines of
            // filler rows take no label.
            for (int k = 1; k <= n; ++k) {
                if (name.at(k).isEmpty())
                    continue;
                take("10");
                NoteLabel &l = labels.prepare(counter, r1, name.at(k), true);
                // With h 240, Y 3000 and two name lines, the lines sit at 3120 and 3360, T is
                // 3240, and Y becomes 3720.
                l.top = static_cast<float>(Y) - h / 2.0f + static_cast<float>(k * h);
                l.left = static_cast<float>(info[10]) + h / 2.0f;
            }
            const int T = layoutNearInt(Y + h * K / 2.0 - h / 2.0);
            Y += h * K;
            // Cell c goes into column c, which starts at info[8 + 2c] and has width info[9 + 2c].
            for (int c : {0, 2, 3, 4, 5}) {
                const QString cell = cells.value(c);
                if (cell.isEmpty())
                    continue;
                take("11");
                NoteLabel &l = labels.prepare(counter, r1, cell, true);
                l.top = static_cast<float>(T);
                l.left = alignIn(a1, info[8 + 2 * c], info[9 + 2 * c], l.width, h);
            }
            rule(X0, Y, X0 + CW, Y);
        }
        // Vertical rules at the left edges of columns 2 to 5, from the upper header rule down to
        // the last goods row.
        for (int j = 2; j <= 5; ++j)
            rule(info[8 + 2 * j], info[6], info[8 + 2 * j], Y);

        if (shows(slot.data[3])) {
            const QStringList r3 = fields(slot.data[3]);
            const QString a3 = r3.value(Align);
            take("12");
            NoteLabel &total = labels.prepare(counter, r3, QStringLiteral("合计"), true);
            h = layoutNearInt(total.height);
            total.top = Y + h / 2.0f;
            total.left = alignIn(a3, info[8], info[9], total.width, h);
            take("13");
            NoteLabel &line = labels.prepare(counter, r3, slot.data[2], true);
            h = layoutNearInt(line.height);
            line.top = Y + h / 2.0f;
            // The totals text spans columns 1 to 5.
            line.left = alignIn(a3, info[10], info[11] + info[13] + info[15] + info[17] + info[19], line.width, h);
            Y += 2 * h;
            rule(X0, Y, X0 + CW, Y);
        }
        // Column 1's left rule is drawn after the totals row, so it reaches through that row.
        rule(info[10], info[6], info[10], Y);

        for (int pair : {4, 6, 8}) {
            if (!shows(slot.data[pair + 1]))
                continue;
            const QStringList rec = fields(slot.data[pair + 1]);
            const QStringList lines = slot.data[pair].split(QStringLiteral("[TABLE]"));
            // A text without a [TABLE] piece has no lines to draw.
            if (lines.size() < 2)
                continue;
            float lastTop = 0;
            for (qsizetype t = 1; t < lines.size(); ++t) {
                take("14");
                NoteLabel &l = labels.prepare(counter, rec, lines.at(t), true);
                h = layoutNearInt(l.height);
                l.top = static_cast<float>(Y) - h / 2.0f + static_cast<float>(t * h);
                l.left = alignIn(rec.value(Align), X0, CW, l.width, h);
                lastTop = l.top;
            }
            Y = layoutNearInt(lastTop + 1.5 * h);
            rule(X0, Y, X0 + CW, Y);
        }
        // The outer left and right edges, from the upper header rule down to the final Y.
        rule(info[8], info[6], info[8], Y);
        rule(X0 + CW, info[6], X0 + CW, Y);

        const int first = info[4];
        const int last = info[5];
        if (first >= 0 && first <= last && last < NoteSlot::Labels) {
            // Moves the seller block so its first label sits half a row under the table. With h
            // 240 and Y 7000, a first top of 12000 shifts by -4880 to 7120. Since the shift is
            // taken from the current top, drawing again gives the same result.
            const int shift = layoutNearInt(h / 2.0 + Y - slot.labels[first].top);
            for (int k = first; k <= last; ++k)
                slot.labels[k].top += static_cast<float>(shift);
        }
    } catch (const Limit &limit) {
        // Every Limit thrown here carries a place from 10 to 15, and subPageComplete stays false.
        message(limit.place + QStringLiteral("-") + PaperTooSmall);
        return false;
    }
    slot.subPageComplete = true;
    return true;
}
