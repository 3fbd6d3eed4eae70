#include "capture/DecodingFileBuilder.h"

#include "common/TextFile.h"
#include "common/Vb.h"

#include <QStringView>
#include <algorithm>
#include <limits>

namespace DecodingFileBuilder {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString LineMark = QStringLiteral("[VBCRLF]");
// A marker may not hold what separates the script's fields and commands.
const QString FieldMark = QStringLiteral("^");
const QString CommandMark = QStringLiteral("{|}");

// The part of a before marker after its last stop (a masked sample or a script mark).
QString afterLastStop(const QString &marker, const QString &separator)
{
    qsizetype keep = 0;
    for (const QString &stop : {separator, FieldMark, CommandMark}) {
        const qsizetype at = marker.lastIndexOf(stop);
        if (at >= 0)
            keep = std::max(keep, at + stop.size());
    }
    return marker.mid(keep);
}

// The part of an after marker before its first stop.
QString beforeFirstStop(const QString &marker, const QString &separator)
{
    qsizetype keep = marker.size();
    for (const QString &stop : {separator, FieldMark, CommandMark}) {
        const qsizetype at = marker.indexOf(stop);
        if (at >= 0)
            keep = std::min(keep, at);
    }
    return marker.left(keep);
}

} // namespace

QChar separatorFor(const QString &pageText)
{
    QChar separator;
    for (QChar c : {QChar(u'~'), QChar(u'`'), QChar(u'|')}) {
        if (!pageText.contains(c))
            separator = c;
    }
    if (!separator.isNull())
        return separator;
    // A page that holds all three: any character it lacks serves.
    for (char16_t u = 0xE000; u <= 0xF8FF; ++u) {
        if (!pageText.contains(QChar(u)))
            return QChar(u);
    }
    for (char16_t u = 1; u < 0xD800; ++u) {
        if (!pageText.contains(QChar(u)))
            return QChar(u);
    }
    return QChar(0xFFFF);
}

Result build(const QString &pageText, const Samples &given)
{
    Result result;
    const QString page = QString(pageText).replace(CrLf, LineMark);
    const QString separator(separatorFor(pageText));

    Samples samples;
    for (int k = 0; k < Fields; ++k)
        samples[k] = Vb::Trim(TextFile::toCrLf(given[k])).replace(CrLf, LineMark);
    if (samples[AddressField].isEmpty()) {
        result.status = Result::NoAddress;
        return result;
    }

    // Positions from 1; 0: the sample takes no part.
    std::array<qsizetype, Fields> position{};
    const qsizetype anchor = page.indexOf(samples[AddressField]) + 1;
    if (anchor == 0) {
        result.status = Result::NoMarker;
        result.failedField = AddressField;
        return result;
    }
    position[AddressField] = anchor;
    for (int k = 0; k < Fields; ++k) {
        if (k == AddressField || samples[k].isEmpty())
            continue;
        qsizetype best = std::numeric_limits<qsizetype>::max();
        for (qsizetype at = page.indexOf(samples[k]); at >= 0; at = page.indexOf(samples[k], at + 1)) {
            const qsizetype distance = std::abs(at + 1 - anchor);
            if (distance <= best) {
                best = distance;
                position[k] = at + 1;
            } else if (at + 1 > anchor) {
                break; // farther with every later one
            }
        }
    }

    // The samples masked in the page, so that no marker reaches into another field.
    QString masked = page;
    for (int k = 0; k < Fields; ++k) {
        if (!samples[k].isEmpty())
            masked.replace(samples[k], QString(samples[k].size(), separator[0]));
    }
    std::array<QString, Fields> before, after;
    std::vector<int> order;
    for (int k = 0; k < Fields; ++k) {
        const qsizetype p = position[k];
        if (p == 0)
            continue;
        const qsizetype start = std::max<qsizetype>(p - MarkerLength, 1);
        before[k] = afterLastStop(Vb::Mid(masked, start, p - start), separator);
        after[k] = beforeFirstStop(Vb::Mid(masked, p + samples[k].size(), MarkerLength), separator);
        order.push_back(k);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return position[a] < position[b]; });

    // The walk the script makes through the page: each before marker cuts the text after its
    // first occurrence until the text starts with the sample; the after marker ends the field.
    QString script;
    qsizetype from = 0; // the text still ahead starts here (from 0)
    const QStringView text(page);
    for (int k : order) {
        const QString &sample = samples[k];
        while (!text.mid(from).startsWith(sample)) {
            const QString &m = before[k];
            const qsizetype at = m.isEmpty() ? -1 : page.indexOf(m, from);
            if (at < 0) {
                // The marker does not move on: no script can reach this field.
                result.status = Result::NoMarker;
                result.failedField = k;
                return result;
            }
            script += QStringLiteral("{|}MIDHN^Q^=^") + m;
            from = at + m.size();
        }
        QString end = after[k];
        if (end.isEmpty()) {
            // Only a sample that ends the page needs no end: a marker the page lacks keeps it whole.
            if (from + sample.size() != page.size()) {
                result.status = Result::NoMarker;
                result.failedField = k;
                return result;
            }
            end = separator;
        }
        // The field must come out as the sample on this very page.
        const qsizetype stop = page.indexOf(end, from);
        const QStringView value = stop < 0 ? text.mid(from) : text.mid(from, stop - from);
        if (value != sample) {
            result.status = Result::NoMarker;
            result.failedField = k;
            return result;
        }
        script += QStringLiteral("{|}MIDQN^") + QString::number(k) + QStringLiteral("^=^") + end;
    }
    script = script.mid(3);
    if (samples[0].isEmpty())
        script += QStringLiteral("{|}SET^0^=^其他:我的id^确定用户店铺类型");
    script += QStringLiteral("{|}SETALL^赋值");
    result.status = Result::Built;
    result.script = script;
    return result;
}

} // namespace DecodingFileBuilder
