/*
 * Stores a template's Count custom print items as one line in its custom file: records joined by
 * RecordSeparator, each record's fields joined by backticks (tag, caption, back style, font name,
 * size, alignment, bold, italic, underline, left, top, width, height). Reading goes through a
 * per-path file cache and falls back to default records. Saving rewrites one record, keeps the
 * others, and refuses when an existing file cannot be read. apply lays a record over its default,
 * so missing or bad fields keep default values. keepHintsClear moves the hints of unused items
 * down, away from used ones.
 */
#include "waybill/CustomItems.h"

#include "common/ErrLog.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "common/WholeFile.h"
#include "waybill/FileCache.h"
#include "waybill/MobanItem.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillSlot.h"

#include <QDir>
#include <QRectF>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <vector>

namespace CustomItems {

namespace {

// Converts with CDbl and turns its error into an empty result instead of letting it throw.
std::optional<double> number(const QString &text)
{
    try {
        return Vb::CDbl(text);
    } catch (const VbError &) {
        return std::nullopt;
    }
}

std::optional<int> whole(const QString &text)
{
    try {
        return Vb::CInt(text);
    } catch (const VbError &) {
        return std::nullopt;
    }
}

// Trimmed "True" or "False" in any case, otherwise any number: "0" gives false, "2.5" gives true,
// "yes" gives nothing.
std::optional<bool> truth(const QString &text)
{
    const QString t = Vb::Trim(text);
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> n = number(t))
        return *n != 0;
    return std::nullopt;
}

// The beginning of every unused item's content.
const QString HintText = QStringLiteral("鼠标双击编辑自定义打印内容");

// The hint record of an unused item: hint text and item number as caption, then the default font,
// alignment, flags and a box at 0,0 of size 4965 by 180.
QString recordWithNumber(const QString &number)
{
    return QStringLiteral("ZDYDYX`%1,可自定义项10项，当前第%2项。`1`宋体`9`2`False`False`False`0`0`4965`180")
        .arg(HintText, number);
}

QRectF boxOf(const SlotLabel &l)
{
    return QRectF(l.Left, l.Top, l.Width, l.Height);
}

QString boolText(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

FileCache<QStringList> &lineCache()
{
    static FileCache<QStringList> lines;
    return lines;
}

} // namespace

QString defaultRecord(int j)
{
    // j counts from 0, but the shown number from 1 in two digits: j 0 gives "01", j 9 gives "10".
    return recordWithNumber(QStringLiteral("%1").arg(j + 1, 2, 10, QLatin1Char('0')));
}

QString placeholderRecord(int k)
{
    // Numbered k as it stands, without padding or adding one: k 3 gives "3".
    return recordWithNumber(QString::number(k));
}

QString contentText(const QString &typed)
{
    QString t = typed;
    // Backticks and line breaks would split the field or the line when read back, so they are
    // replaced first; CR LF goes before CR and LF so it becomes one space, not two.
    t.replace(QLatin1Char('`'), QLatin1Char('~'));
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(RecordSeparator, QStringLiteral("(ZDYF)"));
    return t;
}

QString recordOf(const SlotLabel &l)
{
    // The fields in the order apply reads them: caption at 1, geometry at 9 to 12.
    QStringList f{QStringLiteral("ZDYDYX"),
                  contentText(l.Caption),
                  QString::number(l.BackStyle),
                  contentText(l.FontName),
                  MobanItem::singleText(l.FontSize),
                  QString::number(l.Alignment),
                  boolText(l.FontBold),
                  boolText(l.FontItalic),
                  boolText(l.FontUnderline),
                  MobanItem::singleText(l.Left),
                  MobanItem::singleText(l.Top),
                  MobanItem::singleText(l.Width),
                  MobanItem::singleText(l.Height)};
    return f.join(QLatin1Char('`'));
}

QString savedLine(const QString &oldLine, int j, const QString &record)
{
    // A line without a separator, such as an empty file, is read as the default line. The loop
    // writes exactly Count records: record j replaced, missing ones filled with placeholders, any
    // beyond Count dropped.
    const QString line = oldLine.contains(RecordSeparator) ? oldLine : defaultLine();
    const QStringList r = Vb::Split(line, RecordSeparator);
    QStringList out;
    for (int k = 0; k < Count; ++k) {
        if (k == j)
            out << record;
        else if (k >= r.size())
            out << placeholderRecord(k);
        else
            out << r.at(k);
    }
    return out.join(RecordSeparator);
}

namespace {

// Record j of the template's file rewritten by `change` (given the record the file holds, or
// the default record j), the other records as they are.
SaveResult rewriteRecord(const QString &templateName, int j, const std::function<QString(const QString &)> &change,
                         const QString &tag)
{
    if (!TemplateFiles::isValidName(templateName)) {
        Err_Log(tag, VbError::badFileName(templateName).number(), VbError::badFileName(templateName).description());
        return SaveResult::Refused;
    }
    const QString path = TemplateFiles::customFile(templateName);
    QString oldLine;
    if (QFileInfo::exists(path)) {
        bool ok = false;
        oldLine = TextFile::readFirstLine(path, &ok);
        // A file that exists but cannot be read is left alone.
        if (!ok) {
            // The other nine items are in that file: it is not replaced by a default line.
            const VbError e = VbError::pathAccess(path);
            Err_Log(tag, e.number(), e.description());
            return SaveResult::Refused;
        }
    }
    const QStringList r = Vb::Split(oldLine, RecordSeparator);
    // Record j as the file holds it, or the default record when the line has no separator or too
    // few records.
    const QString stored = oldLine.contains(RecordSeparator) && j < r.size() ? r.at(j) : defaultRecord(j);
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteFailure why;
    const bool written = TextFile::writeOneLine(path, savedLine(oldLine, j, change(stored)), &why);
    // Called after every try, whether the write succeeded or not.
    fileWritten();
    if (!written) {
        const VbError e = why.error();
        Err_Log(tag, e.number(), e.description());
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

} // namespace

SaveResult save(const QString &templateName, int j, const SlotLabel &label, const QString &tag)
{
    // The stored record is ignored: the whole record comes from the label.
    return rewriteRecord(
        templateName, j, [&](const QString &) { return recordOf(label); }, tag);
}

QString withPlace(const QString &record, int j, const SlotLabel &label)
{
    QStringList f = Vb::Split(record, QStringLiteral("`"));
    const QStringList defaults = Vb::Split(defaultRecord(j), QStringLiteral("`"));
    // A short record gets the default's later fields, so indices 9 to 12 exist: a 5-field record
    // takes fields 5 to 12 from the defaults.
    while (f.size() < defaults.size())
        f << defaults.at(f.size());
    f[9] = MobanItem::singleText(label.Left);
    f[10] = MobanItem::singleText(label.Top);
    f[11] = MobanItem::singleText(label.Width);
    f[12] = MobanItem::singleText(label.Height);
    return f.join(QLatin1Char('`'));
}

SaveResult savePlace(const QString &templateName, int j, const SlotLabel &label, const QString &tag)
{
    return rewriteRecord(
        templateName, j, [&](const QString &stored) { return withPlace(stored, j, label); }, tag);
}

QString defaultLine()
{
    QStringList r;
    for (int j = 0; j < Count; ++j)
        r << defaultRecord(j);
    return r.join(RecordSeparator);
}

QStringList records(const QString &templateName)
{
    // An invalid name reads no file and gives the default records.
    if (!TemplateFiles::isValidName(templateName))
        return Vb::Split(defaultLine(), RecordSeparator);
    return lineCache().get(TemplateFiles::customFile(templateName), [](const QString &path) {
        bool ok = false;
        const QString line = TextFile::readFirstLine(path, &ok);
        // A read failure or an empty first line gives the default records; the result is cached
        // for the path.
        return Vb::Split(ok && !line.isEmpty() ? line : defaultLine(), RecordSeparator);
    });
}

void apply(SlotLabel &label, const QString &record, int j)
{
    // Starts from a fresh label: every field the two passes leave unset has SlotLabel's own
    // default. The default record is applied first, then the stored one. A bad value (back style
    // not 0 or 1, size outside 0 to 2160, alignment outside 0 to 2, negative width or height)
    // keeps the default's value: "ZDYDYX`Hi`5" gives caption Hi and keeps the default back style
    // 1.
    SlotLabel l;
    l.AutoSize = false;
    l.Visible = true;
    const auto set = [&l](const QStringList &f) {
        if (f.size() > 1)
            l.Caption = f.at(1);
        if (f.size() > 2) {
            if (const auto v = whole(f.at(2)); v && (*v == 0 || *v == 1))
                l.BackStyle = *v;
        }
        if (f.size() > 3)
            l.FontName = f.at(3);
        if (f.size() > 4) {
            if (const auto v = number(f.at(4)); v && *v > 0 && *v <= 2160)
                l.FontSize = static_cast<float>(*v);
        }
        if (f.size() > 5) {
            if (const auto v = whole(f.at(5)); v && *v >= 0 && *v <= 2)
                l.Alignment = *v;
        }
        bool *flags[] = {&l.FontBold, &l.FontItalic, &l.FontUnderline};
        for (int k = 0; k < 3; ++k) {
            if (f.size() > 6 + k) {
                if (const auto v = truth(f.at(6 + k)))
                    *flags[k] = *v;
            }
        }
        float *geometry[] = {&l.Left, &l.Top, &l.Width, &l.Height};
        for (int k = 0; k < 4; ++k) {
            if (f.size() > 9 + k) {
                // A width or height below 0 is refused, as the label refuses it.
                if (const auto v = number(f.at(9 + k)); v && (k < 2 || *v >= 0))
                    *geometry[k] = static_cast<float>(*v);
            }
        }
    };
    set(Vb::Split(defaultRecord(j), QStringLiteral("`")));
    set(Vb::Split(record, QStringLiteral("`")));
    label = l;
}

void Zdy_Load(SlotLabel &label, const QString &templateName, int N)
{
    // Wraps any N, negative too, into 0 to Count minus 1: with Count 10, N -1 gives 9 and N 12
    // gives 2.
    const int j = ((N % Count) + Count) % Count;
    const QStringList r = records(templateName);
    apply(label, j < r.size() ? r.at(j) : defaultRecord(j), j);
}

bool isHint(const SlotLabel &label)
{
    // A hint whose back style was set to 0 counts as a used item.
    return label.BackStyle != 0 && label.Caption.startsWith(HintText);
}

void keepHintsClear(std::array<SlotLabel, Count> &items, float formHeight)
{
    // The boxes of visible items that are not hints; hints never push one another.
    std::vector<QRectF> used;
    for (const SlotLabel &l : items) {
        if (l.Visible && !isHint(l))
            used.push_back(boxOf(l));
    }
    for (SlotLabel &hint : items) {
        if (!hint.Visible || !isHint(hint))
            continue;
        QRectF box = boxOf(hint);
        // Below each item it lies under, until it lies under none: each step goes down, so
        // the items it passes are passed once.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRectF &u : used) {
                if (box.intersects(u)) {
                    box.moveTop(u.bottom());
                    moved = true;
                }
            }
        }
        // Written back only when the hint moved and still ends within the form. A hint 180 high at
        // top 0, under an item reaching 500, moves to 500; in a form 600 high it would end at 680,
        // so it stays at 0.
        if (box.top() != hint.Top && box.bottom() <= formHeight)
            hint.Top = static_cast<float>(box.top());
    }
}

} // namespace CustomItems
