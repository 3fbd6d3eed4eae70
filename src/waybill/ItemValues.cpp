/*
 * Builds an item label's caption from its parts: putPart sends token kinds (B, T, TN) to a lookup
 * in the token table and post-digit parts (Y) to a digit picker, and every value found is appended
 * with PUT_VALUE, so text follows the order of the parts. Each token names its source (an order
 * column, a sender column, the send date or a special builder) and may be gated by a print switch
 * and a sender row; an unknown, unticked or senderless token adds nothing.
 */
#include "waybill/ItemValues.h"

#include "common/Vb.h"
#include "common/VbError.h"
#include "waybill/MobanItem.h"
#include "waybill/RenderInputs.h"
#include "waybill/WaybillOrder.h"
#include "waybill/WaybillSlot.h"

#include <optional>

namespace ItemValues {

namespace {

const QString CrLf = QStringLiteral("\r\n");

enum class Source { OrderColumn, SenderColumn, Contents, Destination, Message, Year, Month, Day, LineBreak, Nothing };

// printSwitch is the switch that must be ticked (-1 for none), needsSender demands a sender row,
// and column or senderColumn is read only for its matching source.
struct Token
{
    const char16_t *name;
    int printSwitch; // -1: none
    bool needsSender;
    Source source;
    const char16_t *column; // order column
    int senderColumn;
};

// Compared exactly, letter case included, in this order.
constexpr Token tokens[] = {
    {u"ORDER_DATA:my_id", -1, false, Source::OrderColumn, u"my_id", 0},
    {u"ORDER_DATA:buy_id", 10, false, Source::OrderColumn, u"buy_id", 0},
    {u"ORDER_DATA:buy_name", -1, false, Source::OrderColumn, u"buy_name", 0},
    {u"ORDER_DATA:buy_phone1", 11, false, Source::OrderColumn, u"buy_phone1", 0},
    {u"ORDER_DATA:buy_phone2", 12, false, Source::OrderColumn, u"buy_phone2", 0},
    {u"ORDER_DATA:buy_zipcode", 13, false, Source::OrderColumn, u"buy_zipcode", 0},
    {u"ORDER_DATA:buy_address", -1, false, Source::OrderColumn, u"buy_address", 0},
    {u"ORDER_DATA:buy_address_sheng", -1, false, Source::OrderColumn, u"buy_address_sheng", 0},
    {u"ORDER_DATA:buy_address_shi", -1, false, Source::OrderColumn, u"buy_address_shi", 0},
    {u"ORDER_DATA:buy_address_xian", -1, false, Source::OrderColumn, u"buy_address_xian", 0},
    {u"ORDER_DATA:buy_goods", -1, false, Source::OrderColumn, u"buy_goods", 0},
    {u"ORDER_DATA:buy_njpm", 14, false, Source::Contents, nullptr, 0},
    {u"ORDER_DATA:buy_end", 18, false, Source::Destination, nullptr, 0},
    {u"ORDER_DATA:buy_ly", -1, false, Source::Message, nullptr, 0},
    {u"ORDER_DATA:seller_mem", 17, false, Source::OrderColumn, u"seller_mem", 0},
    // Recognised under its switch; nothing in the system gives it a text.
    {u"MY_DATA:my_idh", 1, false, Source::Nothing, nullptr, 0},
    {u"MY_DATA:my_Co", 2, true, Source::SenderColumn, nullptr, 1},
    {u"MY_DATA:my_fjr", 3, true, Source::SenderColumn, nullptr, 2},
    {u"MY_DATA:my_phone1", 4, true, Source::SenderColumn, nullptr, 3},
    {u"MY_DATA:my_phone2", 5, true, Source::SenderColumn, nullptr, 4},
    {u"MY_DATA:my_zipcode", 6, true, Source::SenderColumn, nullptr, 5},
    {u"MY_DATA:my_address", 7, true, Source::SenderColumn, nullptr, 6},
    {u"MY_DATA:my_address_sheng", -1, true, Source::SenderColumn, nullptr, 7},
    {u"MY_DATA:my_address_shi", -1, true, Source::SenderColumn, nullptr, 8},
    {u"MY_DATA:my_address_xian", -1, true, Source::SenderColumn, nullptr, 9},
    {u"MY_DATA:my_jbr", 8, true, Source::SenderColumn, nullptr, 10},
    {u"MY_DATA:my_start", 9, true, Source::SenderColumn, nullptr, 11},
    {u"SYS:Year", 0, true, Source::Year, nullptr, 0},
    {u"SYS:Month", 0, true, Source::Month, nullptr, 0},
    {u"SYS:Day", 0, true, Source::Day, nullptr, 0},
    {u"SYS:VbCrlf", -1, false, Source::LineBreak, nullptr, 0},
};

const Token *tokenOf(const QString &value)
{
    for (const Token &t : tokens) {
        if (value == QStringView(t.name))
            return &t;
    }
    return nullptr;
}

bool ticked(const ValueSources &s, int k)
{
    // A switch index outside the settings' range counts as unticked.
    return k >= 0 && k < RenderSettings::Switches && s.settings.printSwitches[static_cast<size_t>(k)];
}

QString senderCell(const ValueSources &s, int column)
{
    return s.senders.Delivery(s.senderKey, column, QString());
}

// The day offset in whole days; empty when the box holds no number.
std::optional<int> dayOffset(const QString &text)
{
    if (Vb::Trim(text).isEmpty() || !Vb::IsNumeric(text))
        return std::nullopt;
    try {
        // A box that is numeric but out of range for the conversion gives no offset, like a box
        // holding no number.
        return Vb::CLng(Vb::CDbl(text));
    } catch (const VbError &) {
        return std::nullopt;
    }
}

// The send date: today plus the day offset, all of year, month and day from that one date.
QDate sendDate(const ValueSources &s)
{
    const std::optional<int> offset = dayOffset(s.settings.dayOffset);
    // All three date tokens use this one date, so on 31 January with offset 1 the year, month and
    // day all come from 1 February.
    return offset ? s.settings.today.addDays(*offset) : s.settings.today;
}

void contents(SlotLabel &l, const ValueSources &s)
{
    const WaybillOrder &o = s.order;
    // A null buy_njpm adds nothing, yet the trimming and goods simplification below still apply to
    // the whole caption built so far, earlier parts included.
    if (!o.isNull(QStringLiteral("buy_njpm"))) {
        const QString njpm = o.text(QStringLiteral("buy_njpm"));
        PUT_VALUE(l, njpm.isEmpty() ? o.text(QStringLiteral("buy_goods")) : njpm);
    }
    if (l.Caption.startsWith(CrLf))
        l.Caption.remove(0, 2);
    if (l.Caption.endsWith(CrLf))
        l.Caption.chop(2);
    if (ticked(s, 15))
        l.Caption = simplifyGoods(l.Caption);
}

void destination(SlotLabel &l, const ValueSources &s)
{
    const WaybillOrder &o = s.order;
    QStringList columns;
    // Switch 19 is tested before 20; a null column in the chosen set stops the token without
    // adding any of the set.
    if (ticked(s, 19))
        columns = {QStringLiteral("buy_address_sheng"), QStringLiteral("buy_address_shi"),
                   QStringLiteral("buy_address_xian")};
    else if (ticked(s, 20))
        columns = {QStringLiteral("buy_address_shi"), QStringLiteral("buy_address_xian")};
    else
        columns = {QStringLiteral("buy_end")};
    QString joined;
    for (const QString &c : columns) {
        if (o.isNull(c))
            return;
        joined += o.text(c);
    }
    PUT_VALUE(l, joined);
}

void message(SlotLabel &l, const ValueSources &s)
{
    if (ticked(s, 16))
        PUT_VALUE(l, s.order.text(QStringLiteral("buy_ly")));
    if (ticked(s, 17)) {
        PUT_VALUE(l, QStringLiteral("|"));
        PUT_VALUE(l, s.order.text(QStringLiteral("seller_mem")));
    }
    // A caption that is only the separator, as when the memo and every earlier part are empty, is
    // cleared.
    if (l.Caption == u"|")
        l.Caption.clear();
}

void token(SlotLabel &l, const QString &value, const ValueSources &s)
{
    const Token *t = tokenOf(value);
    if (!t)
        return;
    if (t->printSwitch >= 0 && !ticked(s, t->printSwitch))
        return;
    // The date tokens also need a sender row and switch 0, as their table rows set.
    if (t->needsSender && s.senderRow < 0)
        return;
    switch (t->source) {
    case Source::OrderColumn:
        PUT_VALUE(l, s.order.text(QString::fromUtf16(t->column)));
        break;
    case Source::SenderColumn:
        PUT_VALUE(l, senderCell(s, t->senderColumn));
        break;
    case Source::Contents:
        contents(l, s);
        break;
    case Source::Destination:
        destination(l, s);
        break;
    case Source::Message:
        message(l, s);
        break;
    case Source::Year:
        // Year pads to four digits and month to two; the day is added only when the box holds a
        // number, while year and month fall back to today.
        PUT_VALUE(l, QString::number(sendDate(s).year()).rightJustified(4, u'0'));
        break;
    case Source::Month:
        PUT_VALUE(l, QString::number(sendDate(s).month()).rightJustified(2, u'0'));
        break;
    case Source::Day:
        if (dayOffset(s.settings.dayOffset))
            PUT_VALUE(l, QString::number(sendDate(s).day()).rightJustified(2, u'0'));
        break;
    case Source::LineBreak:
        PUT_VALUE(l, CrLf);
        break;
    case Source::Nothing:
        break;
    }
}

void postDigit(SlotLabel &l, const QString &value, const ValueSources &s)
{
    // Y|1 to Y|6 take that digit of the sender's post code; Y|7 and up take digit n - 6 of the
    // buyer's, so Y|8 gives its second. Past the end of the code mid gives an empty string.
    const std::optional<int> n = Vb::IsNumeric(value) ? MobanItem::wholeNumber(value) : std::nullopt;
    if (!n || *n <= 0)
        return;
    if (*n >= 7) {
        if (ticked(s, 13))
            PUT_VALUE(l, s.order.text(QStringLiteral("buy_zipcode")).mid(*n - 7, 1));
    } else if (s.senderRow >= 0 && ticked(s, 6)) {
        PUT_VALUE(l, senderCell(s, 5).mid(*n - 1, 1));
    }
}

// A goods line's word that counts as a whole 16-bit number.
bool isSmallNumber(const QString &word)
{
    if (!Vb::IsNumeric(word))
        return false;
    try {
        // CInt is called only for its throw: a word outside the 16-bit range is not small.
        Vb::CInt(Vb::CDbl(word));
        return true;
    } catch (const VbError &) {
        return false;
    }
}

} // namespace

void PUT_VALUE(SlotLabel &label, const QString &value)
{
    // Appends, never replaces: repeated parts build one caption.
    label.Caption += value;
}

QString simplifyGoods(const QString &caption)
{
    if (caption.isEmpty())
        return caption;
    QString out;
    // Each line must trim to at least three blank-separated words whose second and third are small
    // numbers; "Tea 2 15" becomes "Tea 15×2" and further words are dropped. One failing line
    // returns the whole caption unchanged.
    for (const QString &line : Vb::Split(caption, CrLf)) {
        const QStringList words = Vb::Split(Vb::Trim(line), QStringLiteral(" "));
        if (words.size() < 3 || !isSmallNumber(words.at(1)) || !isSmallNumber(words.at(2)))
            return caption;
        out += CrLf + words.at(0) + u' ' + words.at(2) + QChar(0x00D7) + words.at(1);
    }
    // Removes the CR LF put before the first line.
    if (out.size() > 2)
        out.remove(0, 2);
    return out.isEmpty() ? caption : out;
}

void putPart(SlotLabel &label, const QString &kind, const QString &value, const ValueSources &sources)
{
    // Constant, frame and line kinds add nothing here.
    if (kind == u"B" || kind == u"T" || kind == u"TN")
        token(label, value, sources);
    else if (kind == u"Y")
        postDigit(label, value, sources);
}

} // namespace ItemValues
