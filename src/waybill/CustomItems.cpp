#include "waybill/CustomItems.h"

#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "waybill/FileCache.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillSlot.h"

#include <optional>

namespace CustomItems {

namespace {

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

} // namespace

QString defaultRecord(int j)
{
    return QStringLiteral("ZDYDYX`鼠标双击编辑自定义打印内容,可自定义项10项，当前第%1项。`1`宋体`9`2`False`False`False`"
                          "0`0`4965`180")
        .arg(j + 1, 2, 10, QLatin1Char('0'));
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
    static FileCache<QStringList> lines;
    if (!TemplateFiles::isValidName(templateName))
        return Vb::Split(defaultLine(), RecordSeparator);
    return lines.get(TemplateFiles::customFile(templateName), [](const QString &path) {
        bool ok = false;
        const QString line = TextFile::readFirstLine(path, &ok);
        return Vb::Split(ok && !line.isEmpty() ? line : defaultLine(), RecordSeparator);
    });
}

void apply(SlotLabel &label, const QString &record, int j)
{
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
    const int j = ((N % Count) + Count) % Count;
    const QStringList r = records(templateName);
    apply(label, j < r.size() ? r.at(j) : defaultRecord(j), j);
}

} // namespace CustomItems
