/*
 * Builds, parses and stores the text of the spreadsheet import's column map. The fixed row table
 * gives each mapping row its caption and field code. record and text turn the chosen mappings into
 * the stored line. readSaved takes each record's mapping back for the import window, and
 * readForRun takes the field code and items after "///" for the run, where recordOf turns one
 * sheet row into field values. File access goes through trap and quietTrap, so a failure ends as
 * false or "" rather than an exception.
 */
#include "import/ColumnMap.h"

#include "common/ErrLog.h"
#include "common/Md5.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/WholeFile.h"

#include <QFileInfo>

namespace ColumnMap {

namespace {
const QString Marker = QStringLiteral("|||");
const QString Notes = QStringLiteral(" Notes:");
const QString Separator = QStringLiteral("///");
const QString Plus = QStringLiteral(" + ");
const QString CodeEnd = QStringLiteral(" = ");
const QString CodeFolder = QStringLiteral("data/code");
} // namespace

QString choose()
{
    return QStringLiteral("请选择...");
}

QString notNeeded()
{
    return QStringLiteral("默认不用选择");
}

QString courierTitle()
{
    return QStringLiteral("快递公司");
}

QString trackingTitle()
{
    return QStringLiteral("快递单号");
}

const std::array<Row, Rows> &rows()
{
    // Rows are in the window's order, not code order: row 0 carries code 15 and row 15 code 0, so
    // a record's row and its field code differ.
    static const std::array<Row, Rows> table{{
        {QStringLiteral("终到地 ="), QStringLiteral("15 = "), QString()},
        {QStringLiteral("序号 ="), QStringLiteral("1 = "), choose()},
        {QStringLiteral("买家留言 ="), QStringLiteral("13 = "), choose()},
        {QStringLiteral("买家公司或订单编号 ="), QStringLiteral("2 = "), choose()},
        {QStringLiteral("买家姓名 ="), QStringLiteral("3 = "), choose()},
        {QStringLiteral("买家电话1 ="), QStringLiteral("4 = "), choose()},
        {QStringLiteral("买家电话2 ="), QStringLiteral("5 = "), choose()},
        {QStringLiteral("买家邮编 ="), QStringLiteral("6 = "), choose()},
        {QStringLiteral("收货地址 ="), QStringLiteral("11 = "), choose()},
        {QStringLiteral("商品内容 ="), QStringLiteral("12 = "), choose()},
        {QStringLiteral("收货省 ="), QStringLiteral("8 = "), choose()},
        {QStringLiteral("收货市 ="), QStringLiteral("9 = "), choose()},
        {QStringLiteral("收货县 ="), QStringLiteral("10 = "), choose()},
        {QStringLiteral("快递模板 ="), QStringLiteral("14 = "), choose()},
        {QStringLiteral("快递单号回写至 ="), QStringLiteral("7 = "), notNeeded()},
        {QStringLiteral("快递公司名回写至 ="), QStringLiteral("0 = "), notNeeded()},
    }};
    return table;
}

QString letters(int column)
{
    // Column 28: n is 27, 27 / 26 = 1 gives "A" and 27 % 26 = 1 gives "B", so "AB". Column 702: n
    // is 701, 26 gives "Z" and 25 gives "Z".
    const int n = column - 1;
    QString out;
    if (n / 26 != 0)
        out += QChar(64 + n / 26);
    out += QChar(65 + n % 26);
    return out;
}

int columnOf(const QString &text)
{
    const QString t = text.toUpper();
    // Three or more characters are never letters, which keeps longer literal values from reading
    // as columns.
    if (t.isEmpty() || t.size() > 2)
        return 0;
    int n = 0;
    for (QChar c : t) {
        if (c < u'A' || c > u'Z')
            return 0;
        // "AB": A gives 1, then 1 * 26 + 2 = 28.
        n = n * 26 + (c.unicode() - u'A' + 1);
    }
    return n;
}

QString item(int column, const QString &title)
{
    return letters(column) + u'-' + title;
}

QString mapKey(const QString &headers)
{
    return MD5_String(QStringLiteral("Excel") + headers);
}

QString AtoN(const QString &headers, const QString &name)
{
    // The header list starts with "|", so part 0 is empty and a title's index equals its column:
    // in "|名|电话", "电话" is index 2, giving "B". A missing name gives index 3, giving "C".
    const QStringList parts = Vb::Split(headers, QStringLiteral("|"));
    qsizetype i = parts.indexOf(name);
    if (i < 0)
        i = parts.size(); // the upper bound plus 1
    return letters(static_cast<int>(i));
}

bool hasSeparator(const QString &text)
{
    return text.contains(Marker) || text.contains(Separator) || text.contains(Plus) || text.contains(u'=');
}

QString record(int row, const QString &mapping)
{
    const Row &r = rows().at(row);
    QString tail = mapping;
    // The template row keeps its whole mapping because its value is a name. Other rows keep only
    // the part before each item's dash: "B-姓名 + D-称呼" gives "B + D".
    if (row != TemplateRow && mapping.contains(u'-')) {
        QStringList columns;
        for (const QString &part : Vb::Split(mapping, Plus)) {
            const qsizetype dash = part.indexOf(u'-');
            columns << (dash < 0 ? part : part.left(dash));
        }
        tail = columns.join(Plus);
    }
    return Marker + QString::number(row) + Notes + r.caption + u' ' + mapping + Separator + r.code + tail;
}

QString text(const QString &sender, const std::array<QString, Rows> &mappings)
{
    QString out = sender;
    for (int i = 0; i < Rows; ++i)
        out += record(i, mappings[i]);
    return out;
}

Saved readSaved(const QString &text)
{
    Saved saved;
    // Part 0, the text before the first marker, is the sender.
    const QStringList parts = Vb::Split(text, Marker);
    saved.sender = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts[i];
        // The row number is read from the first two characters after the marker: "4 Notes" gives
        // "4 ", trimmed to "4"; "12 Notes" gives "12".
        QString number = Vb::Trim(part.left(2));
        number.remove(u'N');
        bool ok = false;
        const int row = number.toInt(&ok);
        const qsizetype equals = part.indexOf(u'=');
        if (!ok || row < 0 || row >= Rows || equals < 0)
            continue;
        // The mapping starts two characters past the first "=" (the caption's, skipping "= ") and
        // ends at "///". "|||4 Notes:买家姓名 = B-姓名///3 = B" gives "B-姓名". A "///" before that point
        // gives "".
        const qsizetype from = equals + 2;
        const qsizetype to = part.indexOf(Separator);
        saved.mappings.append({row, to < 0 ? part.mid(from) : part.mid(from, std::max<qsizetype>(0, to - from))});
    }
    return saved;
}

RunMap readForRun(const QString &text)
{
    RunMap map;
    const QStringList parts = Vb::Split(text, Marker);
    map.sender = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype at = parts[i].indexOf(Separator);
        if (at < 0)
            continue;
        const QString rest = parts[i].mid(at + Separator.size());
        // After "///" comes code " = " items: "3 = B + D" gives code 3 and items B and D.
        const qsizetype end = rest.indexOf(CodeEnd);
        if (end < 0)
            continue;
        bool ok = false;
        Field field;
        field.code = Vb::Trim(rest.left(end)).toInt(&ok);
        if (!ok || field.code < 0 || field.code >= Rows)
            continue;
        field.items = Vb::Split(rest.mid(end + CodeEnd.size()), Plus);
        map.fields << field;
    }
    return map;
}

bool isLiteral(const Field &field, const QString &item)
{
    // A template name of one or two characters is still a name, not column letters.
    return field.code == TemplateCode || item.size() > 2;
}

std::array<QString, Rows> recordOf(const RunMap &map, const QStringList &cells, const QString &join)
{
    std::array<QString, Rows> rec;
    for (const Field &f : map.fields) {
        // Code 0 and codes out of range give no value.
        if (f.code <= 0 || f.code >= Rows)
            continue;
        QStringList parts;
        // Walking from the last item, a literal replaces what was gathered after it and ends the
        // walk: "B + 收件人 + D" gives only "收件人". Columns are prepended, so "B + D" keeps B's cell
        // before D's. An item of one or two characters that is not letters is dropped.
        for (qsizetype j = f.items.size() - 1; j >= 0; --j) {
            const QString &item = f.items[j];
            if (isLiteral(f, item)) {
                parts = {item};
                break;
            }
            const int column = columnOf(item);
            if (column > 0)
                parts.prepend(cells.value(column - 1));
        }
        // Two fields with the same code: the later one wins.
        rec[size_t(f.code)] = parts.join(join);
    }
    return rec;
}

QString datPath(const QString &key)
{
    return ProgramFolder::child(CodeFolder, key + QStringLiteral(".dat"));
}

bool save(const QString &key, const QString &text, const char *tag)
{
    QString t = QString::fromLatin1(tag);
    bool written = false;
    // trap logs a failure under the tag; written then stays false.
    trap(t, [&] {
        // The map and its version file go in together, or the old pair stays.
        FileSet pair;
        pair.add(ProgramFolder::child(CodeFolder, key + QStringLiteral(".ver")), TextFile::bytesOf(QStringLiteral("1\r\n")));
        pair.add(datPath(key), TextFile::bytesOf(text + QStringLiteral("\r\n")));
        if (WriteFailure why; !pair.write(&why))
            throw why.error();
        written = true;
    });
    return written;
}

bool exists(const QString &key)
{
    bool found = false;
    // Any error while checking counts as no map.
    quietTrap([&] { found = QFileInfo(datPath(key)).isFile(); });
    return found;
}

QString load(const QString &key)
{
    QString joined;
    quietTrap([&] {
        // Non-empty lines are joined with nothing between them, so a map split over several lines
        // reads back as one text.
        for (const QString &line : TextFile::readLines(datPath(key)))
            if (!line.isEmpty())
                joined += line;
    });
    return joined;
}

} // namespace ColumnMap
