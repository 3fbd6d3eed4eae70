/*
 * Reads and writes the single settings row of PrintItem_data and translates between its columns
 * and what the program shows: the print-item check boxes, menu flags, font choices and courier
 * plan. load reads the first row and makes a new row with fixed values when the table is empty.
 * Every read there goes through quietTrap, so a bad column falls back to a default instead of
 * failing. The save methods open the same row, add it when it is missing, and write it back.
 * Several columns pack more than one box into one number, and the encode and decode pairs here
 * hold those packings. savePrintItemSet writes the row together with two files through SetWithRow.
 */
#include "common/SettingsRow.h"

#include "common/DbTransaction.h"
#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/SetWithRow.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "common/WholeFile.h"
#include "common/Vb.h"

#include <cmath>

namespace {

const QString kSelect = QStringLiteral("select * from PrintItem_data");

// Flag columns and the box each one drives, apart from the packed columns and SYS_Day.
struct FlagColumn
{
    const char *column;
    int box;
};
// Fifteen one-to-one columns for boxes 1 to 13, 16 and 17. Boxes 0, 14, 15 and 18 to 21 come from
// SYS_Day and the two packed columns.
constexpr FlagColumn kFlags[] = {
    {"ORDER_DATA_buy_id", 10},     {"ORDER_DATA_buy_name", 16},    {"ORDER_DATA_buy_phone1", 11},
    {"ORDER_DATA_buy_phone2", 12}, {"ORDER_DATA_buy_zipcode", 13}, {"ORDER_DATA_buy_address", 17},
    {"ORDER_DATA_my_id", 1},       {"MY_DATA_my_Co", 2},           {"MY_DATA_my_fjr", 3},
    {"MY_DATA_my_phone1", 4},      {"MY_DATA_my_phone2", 5},       {"MY_DATA_my_zipcode", 6},
    {"MY_DATA_my_address", 7},     {"MY_DATA_my_jbr", 8},          {"MY_DATA_my_start", 9},
};

QString col(const char *name)
{
    return QString::fromLatin1(name);
}

// A check box takes 0, 1 or 2.
std::optional<int> fits(std::optional<int> v)
{
    if (v && *v >= 0 && *v <= 2)
        return v;
    return std::nullopt;
}

// A whole number stored in a column, or none (Null, text, a missing column).
std::optional<int> wholeNumber(const Recordset &rs, const QString &column)
{
    std::optional<int> out;
    quietTrap([&] {
        const QVariant v = rs.value(column);
        if (v.isNull())
            return;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok && d == std::floor(d) && std::abs(d) < 2147483648.0)
            out = int(d);
    });
    return out;
}

} // namespace

const QString &SettingsRow::defaultSoftSet()
{
    static const QString s = QStringLiteral("0|0|0|0|0|0|0");
    return s;
}

const QString &SettingsRow::defaultMenuSet()
{
    static const QString s = QStringLiteral("111111111111");
    return s;
}

// These are the values the boxes show when the table had no row: every box on except 19 and 20,
// and a default day text of "0".
void SettingsRow::setNewRowControls()
{
    Check_Print_YN.fill(1);
    Check_Print_YN[19] = 0;
    Check_Print_YN[20] = 0;
    Text_SYS_Day = QStringLiteral("0");
    SoftSet_flags = decodeSoftSet(defaultSoftSet());
    Check_Menu_set.fill(1);
}

// Resetting *this first makes found and created start false on every load. A failed Open counts as
// an empty table.
void SettingsRow::load()
{
    *this = SettingsRow();
    Recordset rs;
    const bool open = quietTrap([&] { rs.Open(kSelect); });
    const bool empty = !open || (rs.isBOF() && rs.isEOF());

    // created tells whether the new row reached the table. A failed Update is cancelled so the
    // recordset holds no half-made row.
    if (empty) {
        if (open) {
            created = quietTrap([&] {
                addNewRow(rs);
                rs.Update();
            });
            if (!created)
                quietTrap([&] { rs.CancelUpdate(); });
        }
        // The boxes show fixed values on this start, not the stored row's.
        setNewRowControls();
    } else {
        found = true;
        // A Null, non-whole or out-of-range value leaves its box without a value.
        for (const FlagColumn &f : kFlags)
            Check_Print_YN[f.box] = fits(wholeNumber(rs, col(f.column)));

        // For example, 111 is at least 100, so box 15 is off and 11 is left. That is at least 10,
        // so box 21 is off and 1 is left for box 14.
        if (const auto n = wholeNumber(rs, QStringLiteral("ORDER_DATA_buy_njpm"))) {
            const Njpm d = decodeNjpm(*n);
            Check_Print_YN[14] = d.box14;
            Check_Print_YN[21] = d.box21;
            Check_Print_YN[15] = d.box15;
        }
        // For example, 11 is below 100 but not below 10, so box 19 is on, box 20 is off, and 1 is
        // left for box 18.
        if (const auto e = wholeNumber(rs, QStringLiteral("ORDER_DATA_buy_end"))) {
            const BuyEnd d = decodeBuyEnd(*e);
            Check_Print_YN[18] = d.box18;
            Check_Print_YN[19] = d.box19;
            Check_Print_YN[20] = d.box20;
        }

        QString day;
        quietTrap([&] { day = rs.text(QStringLiteral("SYS_Day")); });
        const SysDay sd = decodeSysDay(day);
        Check_Print_YN[0] = sd.box0;
        Text_SYS_Day = sd.text;

        QString softSet;
        quietTrap([&] { softSet = rs.text(QStringLiteral("SoftSet")); });
        // An empty SoftSet reads as the default, seven zero flags.
        SoftSet_flags = decodeSoftSet(softSet.isEmpty() ? defaultSoftSet() : softSet);

        QString menuSet;
        quietTrap([&] { menuSet = rs.text(QStringLiteral("Menu_set")); });
        if (menuSet.isEmpty())
            Check_Menu_set.fill(1);
        else
            Check_Menu_set = decodeMenuSet(menuSet);
    }

    // Fonts, both branches; a row that cannot be read shows entry 0 and the normal size.
    QVariant fontType, fontSize;
    quietTrap([&] { fontType = rs.value(QStringLiteral("Combo_Font_Type")); });
    quietTrap([&] { fontSize = rs.value(QStringLiteral("Combo_Font_Size")); });
    fontTypeEntry = fontTypeEntryOf(fontType);
    fontSizeName = fontSizeNameOf(fontSize);

    // Courier plan: a Null plan (a new row) becomes the default list and is stored.
    QVariant kd;
    // When the column cannot be read (there is no row, or the Open failed), the default list is
    // used but nothing is stored.
    const bool readable = quietTrap([&] { kd = rs.value(QStringLiteral("SelectKD")); });
    if (!readable || kd.isNull()) {
        SelectKD = CourierPlan::defaultList();
        if (readable) {
            if (!quietTrap([&] {
                    rs.setValue(QStringLiteral("SelectKD"), SelectKD);
                    rs.Update();
                }))
                quietTrap([&] { rs.CancelUpdate(); });
        }
    } else {
        SelectKD = kd.toString();
    }
    plan = CourierPlan::parse(SelectKD);

    // Discards any edit that a trapped failure left pending, before the recordset closes.
    quietTrap([&] { rs.CancelUpdate(); });
    rs.Close();
}

// Only stages the row; the caller must call Update. Every flag is 1. njpm 1 decodes with boxes 14,
// 21 and 15 all on. buy_end 11 decodes with boxes 18 and 19 on and box 20 off. SYS_Day 0 is below
// 10000, so box 0 is on. SelectKD stays Null, so the next load stores the default plan.
void SettingsRow::addNewRow(Recordset &rs)
{
    rs.AddNew();
    for (const FlagColumn &f : kFlags)
        rs.setValue(col(f.column), 1);
    rs.setValue(QStringLiteral("ORDER_DATA_buy_njpm"), 1);
    rs.setValue(QStringLiteral("ORDER_DATA_buy_end"), 11);
    rs.setValue(QStringLiteral("SYS_Day"), 0);
    rs.setValue(QStringLiteral("Combo_Font_Type"), 0);
    rs.setValue(QStringLiteral("Combo_Font_Size"), 0);
    rs.setValue(QStringLiteral("SoftSet"), defaultSoftSet());
    rs.setValue(QStringLiteral("Menu_set"), defaultMenuSet());
}

// A file that cannot be written becomes a thrown error here. A failure of the row or of the commit
// is thrown from inside SetWithRow::save.
void SettingsRow::savePrintItemSet(const PrintItems &items, const QString &jgfLine, const QString &fhFontLine)
{
    // The row and the two files are kept together or not at all, a kill or a power cut on the
    // way included (SetWithRow).
    FileSet files;
    files.add(ProgramFolder::file(StartupFiles::JgfFile), TextFile::bytesOf(jgfLine + QStringLiteral("\r\n")));
    files.add(ProgramFolder::file(StartupFiles::FhFontFile), TextFile::bytesOf(fhFontLine + QStringLiteral("\r\n")));
    const auto row = [&] { savePrintItems(items); };
    if (WriteFailure why; !SetWithRow::save(files, QStringLiteral("PrintItem_data"), row, &why))
        throw why.error();
}

// Nothing is trapped here, so a Recordset error reaches the caller. SoftSet and SelectKD are left
// as they are.
void SettingsRow::savePrintItems(const PrintItems &items)
{
    Recordset rs;
    rs.Open(kSelect);
    // A row made here is a whole new row: the columns not saved here keep their defaults.
    if (rs.isBOF() && rs.isEOF())
        addNewRow(rs);
    const auto &b = items.boxes;
    for (const FlagColumn &f : kFlags)
        rs.setValue(col(f.column), b[f.box]);
    rs.setValue(QStringLiteral("ORDER_DATA_buy_njpm"), encodeNjpm(b[14], b[21], b[15]));
    rs.setValue(QStringLiteral("ORDER_DATA_buy_end"), encodeBuyEnd(b[18], b[19], b[20]));
    rs.setValue(QStringLiteral("SYS_Day"), encodeSysDay(items.sysDayText, b[0]));
    rs.setValue(QStringLiteral("Combo_Font_Type"), fontTypeCode(items.fontName, items.fontNames));
    rs.setValue(QStringLiteral("Combo_Font_Size"), fontSizeCode(items.fontSizeName));
    rs.setValue(QStringLiteral("Menu_set"), encodeMenuSet(items.menu));
    rs.Update();
    rs.Close();
}

// Writes one column of the settings row, adding the row with its defaults first when the table is
// empty.
void SettingsRow::saveColumn(const QString &column, const QVariant &value)
{
    Recordset rs;
    rs.Open(kSelect);
    if (rs.isBOF() && rs.isEOF())
        addNewRow(rs);
    rs.setValue(column, value);
    rs.Update();
    rs.Close();
}

// Box 14 is the ones digit. Ten is added when box 21 is off and a hundred when box 15 is off. For
// example, (1, 0, 1) gives 1 + 10 + 0 = 11.
int SettingsRow::encodeNjpm(int box14, int box21, int box15)
{
    return box14 + (box21 == 1 ? 0 : 10) + (box15 == 1 ? 0 : 100);
}

// A remainder outside 0 to 2 leaves box 14 without a value. For example, 12 gives box 21 off and
// box 14 at 2.
SettingsRow::Njpm SettingsRow::decodeNjpm(int n)
{
    Njpm d;
    if (n >= 100) {
        d.box15 = 0;
        n -= 100;
    } else {
        d.box15 = 1;
    }
    if (n >= 10) {
        d.box21 = 0;
        n -= 10;
    } else {
        d.box21 = 1;
    }
    d.box14 = fits(n);
    return d;
}

// Here the sense is the opposite of njpm: ten is added when box 19 is on and a hundred when box 20
// is on. For example, (1, 1, 0) gives 11.
int SettingsRow::encodeBuyEnd(int box18, int box19, int box20)
{
    return box18 + (box19 == 1 ? 10 : 0) + (box20 == 1 ? 100 : 0);
}

// Exactly one range applies, so at most one of boxes 19 and 20 comes back on.
SettingsRow::BuyEnd SettingsRow::decodeBuyEnd(int e)
{
    BuyEnd d;
    if (e < 10) {
        d = {fits(e), 0, 0};
    } else if (e < 100) {
        d = {fits(e - 10), 1, 0};
    } else {
        d = {fits(e - 100), 0, 1};
    }
    return d;
}

// The ten-thousands carry box 0 being off. For example, "3" with box 0 off gives 10003, and with
// box 0 on gives 3.
int SettingsRow::encodeSysDay(const QString &text, int box0)
{
    return Vb::CLng(Vb::Val(text)) + (box0 == 1 ? 0 : 10000);
}

// Text that is not numeric comes back as it is, with box 0 off. For example, 10003 gives box 0 off
// and text "3".
SettingsRow::SysDay SettingsRow::decodeSysDay(const QString &text)
{
    if (!Vb::IsNumeric(text))
        return {0, text};
    const double v = Vb::CDbl(text);
    if (v >= 10000) {
        QString rest = text;
        quietTrap([&] { rest = QString::number(Vb::CLng(v) - 10000); });
        return {0, rest};
    }
    return {1, text};
}

// One digit for each entry. For example, {1, 0, 2} gives "102".
QString SettingsRow::encodeMenuSet(const std::array<int, MenuCount> &menu)
{
    QString s;
    for (int v : menu)
        s += QString::number(v);
    return s;
}

// Characters beyond MenuCount are ignored. A missing character or one outside '0' to '2' gives no
// value, so "1x2" gives 1, none, 2.
std::array<std::optional<int>, SettingsRow::MenuCount> SettingsRow::decodeMenuSet(const QString &menuSet)
{
    std::array<std::optional<int>, MenuCount> out{};
    for (int k = 0; k < MenuCount && k < menuSet.size(); ++k) {
        const QChar c = menuSet[k];
        if (c >= u'0' && c <= u'2')
            out[k] = c.unicode() - u'0';
    }
    return out;
}

QString SettingsRow::encodeSoftSet(const QStringList &flags)
{
    return Vb::Join(flags, QStringLiteral("|"));
}

// Splits at each "|". The inverse is encodeSoftSet.
QStringList SettingsRow::decodeSoftSet(const QString &softSet)
{
    return Vb::Split(softSet, QStringLiteral("|"));
}

// The position of the name's first character among the four characters of kinds is the code.
// Failing that, the name's position in fontNames counts when it is 0 to 3. Anything else gives 0.
int SettingsRow::fontTypeCode(const QString &fontName, const QStringList &fontNames)
{
    static const QString kinds = QStringLiteral("楷黑宋隶");
    if (!fontName.isEmpty()) {
        const qsizetype k = kinds.indexOf(fontName[0]);
        if (k >= 0)
            return int(k);
    }
    const qsizetype i = fontNames.indexOf(fontName);
    return i >= 0 && i <= 3 ? int(i) : 0;
}

// Null is checked apart from toInt, so a Null or a value outside 0 to 3 shows entry 0.
int SettingsRow::fontTypeEntryOf(const QVariant &code)
{
    bool ok = false;
    const int v = code.toInt(&ok);
    return ok && !code.isNull() && v >= 0 && v <= 3 ? v : 0;
}

const QStringList &SettingsRow::fontSizeNames()
{
    static const QStringList names{QStringLiteral("大二号"), QStringLiteral("大一号"), QStringLiteral("正常大小"),
                                   QStringLiteral("小一号"), QStringLiteral("小二号")};
    return names;
}

// The code is the name's position minus 2, so the codes run from -2 to 2 and the third name is 0.
// An unknown name also gives 0.
int SettingsRow::fontSizeCode(const QString &name)
{
    const qsizetype i = fontSizeNames().indexOf(name);
    return i < 0 ? 0 : int(i) - 2;
}

// The inverse of fontSizeCode: the index is code + 2. For example, -2 gives the first name. Null,
// text, or a value outside -2 to 2 gives the third name.
QString SettingsRow::fontSizeNameOf(const QVariant &code)
{
    bool ok = false;
    const int v = code.toInt(&ok);
    if (!ok || code.isNull() || v < -2 || v > 2)
        return fontSizeNames()[2];
    return fontSizeNames()[v + 2];
}
