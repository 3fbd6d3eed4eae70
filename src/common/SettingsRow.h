#pragma once

#include "common/CourierPlan.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

class Recordset;

// The single row of PrintItem_data: which items print on the waybill, the send-date offset,
// the default waybill font and size, the first-use flags, the main-menu buttons shown and the
// courier plan. load() reads it (creating it with its defaults when the table is empty) and
// decodes it into what the controls show; the writers store the controls' values back.
//
// Box n is element n of the print-item check boxes Check_Print_YN (0 to 21). A control value
// left empty (std::nullopt) means the stored value does not fit the control, which then keeps
// the state it had.
class SettingsRow
{
public:
    static constexpr int BoxCount = 22;
    static constexpr int MenuCount = 12;

    // What the controls show after load().
    std::array<std::optional<int>, BoxCount> Check_Print_YN{};
    std::optional<QString> Text_SYS_Day;
    QStringList SoftSet_flags;
    std::array<std::optional<int>, MenuCount> Check_Menu_set{};
    int fontTypeEntry = 0; // the Font_name entry Combo_Font_Type shows (0 to 3)
    QString fontSizeName;  // the text Combo_Font_size shows
    QString SelectKD;      // the courier plan as stored (the default list when it was Null)
    CourierPlan plan;      // SelectKD parsed

    bool created = false; // the table was empty and the row was added at this load
    bool found = false;   // an existing row was read

    // Read and map. Never fails: without a database or a table, the controls get the values of
    // a new row.
    void load();

    // The print-item save: the 17 flag columns, SYS_Day, Combo_Font_Type, Combo_Font_Size and
    // Menu_set from the controls; adds the row when the table is empty. Raises VbError.
    struct PrintItems
    {
        std::array<int, BoxCount> boxes{};
        QString sysDayText;
        QString fontName;      // the chosen name of Combo_Font_Type
        QStringList fontNames; // Font_name, entries 0 to 3
        QString fontSizeName;  // the text of Combo_Font_size
        std::array<int, MenuCount> menu{};
    };
    static void savePrintItems(const PrintItems &items);
    // The print-item panel's save: the row (savePrintItems) with its two files, data/set/Jgf.dat
    // and data/set/Print_set_fh_font.dat holding these lines, all or none, also when the program
    // is killed on the way (the next start finishes the set as the row says). Raises VbError.
    static void savePrintItemSet(const PrintItems &items, const QString &jgfLine, const QString &fhFontLine);
    // One column of the row (the first-use flags "SoftSet" as encodeSoftSet gives them, the
    // courier plan "SelectKD"); when the table is empty, adds the row a first start adds, with
    // this column changed.
    static void saveColumn(const QString &column, const QVariant &value);

    // Values of a newly created row.
    static const QString &defaultSoftSet(); // "0|0|0|0|0|0|0"
    static const QString &defaultMenuSet(); // "111111111111"

    // Codecs of the packed columns, both ways.
    struct Njpm
    {
        std::optional<int> box14, box21, box15;
    };
    // box 14 + 10 when box 21 is not ticked + 100 when box 15 is not ticked.
    static int encodeNjpm(int box14, int box21, int box15);
    static Njpm decodeNjpm(int n);

    struct BuyEnd
    {
        std::optional<int> box18, box19, box20;
    };
    // box 18 + 10 when box 19 is ticked + 100 when box 20 is ticked.
    static int encodeBuyEnd(int box18, int box19, int box20);
    static BuyEnd decodeBuyEnd(int e);

    struct SysDay
    {
        int box0;
        QString text;
    };
    // The number in the text, + 10000 when box 0 is not ticked.
    static int encodeSysDay(const QString &text, int box0);
    static SysDay decodeSysDay(const QString &text);

    static QString encodeMenuSet(const std::array<int, MenuCount> &menu);
    static std::array<std::optional<int>, MenuCount> decodeMenuSet(const QString &menuSet);

    static QString encodeSoftSet(const QStringList &flags);
    static QStringList decodeSoftSet(const QString &softSet);

    // Font kinds: 0 楷, 1 黑, 2 宋, 3 隶, by the first character of the name; a name that starts
    // with none of them (installed CJK fonts mostly have Latin names) by its entry in Font_name;
    // else 0.
    static int fontTypeCode(const QString &fontName, const QStringList &fontNames);
    static int fontTypeEntryOf(const QVariant &code);

    // Size steps: 0 正常大小, 1 小一号, 2 小二号, -1 大一号, -2 大二号.
    static const QStringList &fontSizeNames(); // in the order of the list
    static int fontSizeCode(const QString &name);
    static QString fontSizeNameOf(const QVariant &code);

private:
    void setNewRowControls();
    // A new row with the values of a first start (the courier plan stays Null until load()).
    static void addNewRow(Recordset &rs);
};
