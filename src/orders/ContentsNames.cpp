/*
 * Reads each seller's one-line contents-name file, parses it into head, marker and candidate list,
 * and applies it to an order's goods as a rule. Njpm_ForOrder runs read, parse and nameFor for a
 * single order. The ContentsNames functions are the picker's text work: splitting candidates over
 * two lines by widths the caller measures, finding the name under an x position, adding and
 * removing names, tidying the list editor's text and building the head. Names are always separated
 * by single blanks.
 */
#include "orders/ContentsNames.h"

#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "common/WholeFile.h"

#include <QFileInfo>

namespace {

const QString Blank = QStringLiteral(" ");

QString fileName(const QString &sellerKey)
{
    // A key "a:b" gives the file "a;b.njp".
    return Vb::Replace(sellerKey, QStringLiteral(":"), QStringLiteral(";")) + QStringLiteral(".njp");
}

// Appends a name as the candidate lines are built: an empty text becomes the name.
QString appended(const QString &text, const QString &name)
{
    return text.isEmpty() ? name : text + Blank + name;
}

} // namespace

// ---- the file ------------------------------------------------------------------------------

QString ContentsNameFile::path(const QString &sellerKey)
{
    return ProgramFolder::child(QStringLiteral("data"), fileName(sellerKey));
}

QString ContentsNameFile::readLine(const QString &sellerKey, bool *exists)
{
    if (exists)
        *exists = false;
    // No file can stand under a name that would leave the folder.
    if (!ProgramFolder::isSafeName(fileName(sellerKey)))
        return {};
    const QString p = path(sellerKey);
    if (!QFileInfo(p).isFile())
        return {};
    if (exists)
        *exists = true;
    bool ok = false;
    const QString line = TextFile::readFirstLine(p, &ok);
    // A file that exists but cannot be read throws, unlike a missing file.
    if (!ok)
        throw VbError::pathAccess(p);
    return line;
}

void ContentsNameFile::writeLine(const QString &sellerKey, const QString &line)
{
    const QString p = path(sellerKey);
    if (WriteFailure why; !TextFile::writeOneLine(p, line, &why))
        throw why.error();
}

// ---- a line --------------------------------------------------------------------------------

const QString ContentsNameLine::Marker = QStringLiteral("[NJF]");

ContentsNameLine ContentsNameLine::parse(const QString &line)
{
    ContentsNameLine l;
    // Only the first marker splits the line; later markers stay in list. For example,
    // "1Gift[NJF]cup pen" gives head "1Gift" and list "cup pen".
    const qsizetype at = line.indexOf(Marker);
    if (at < 0) {
        l.list = line;
        return l;
    }
    l.hasMarker = true;
    l.head = line.left(at);
    l.list = line.mid(at + Marker.size());
    return l;
}

int ContentsNameLine::mode() const
{
    if (head.isEmpty())
        return -1;
    const QChar c = head.at(0);
    // Only ASCII 0–9 count. Head "1Gift" gives mode 1 and default name "Gift".
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
}

QString ContentsNameLine::defaultName() const
{
    return head.mid(1);
}

// ---- the rule ------------------------------------------------------------------------------

ContentsNameRule::ContentsNameRule(const ContentsNameLine &line)
    : m_active(line.hasMarker)
    , m_line(line)
{}

ContentsNameRule ContentsNameRule::read(const QString &sellerKey)
{
    return ContentsNameRule(ContentsNameLine::parse(ContentsNameFile::readLine(sellerKey)));
}

QString ContentsNameRule::nameFor(const QString &goods) const
{
    if (!m_active)
        return {};
    switch (m_line.mode()) {
    case 0: {
        QString result;
        // Double blanks split into empty names, which are skipped. List "cup pen" with goods "red
        // pen, blue cup" gives "cup pen", in list order and not goods order.
        for (const QString &name : Vb::Split(Vb::Trim(m_line.list), Blank)) {
            if (!name.isEmpty() && goods.contains(name))
                result += Blank + name;
        }
        return Vb::Trim(result);
    }
    case 1:
        return Vb::Trim(m_line.defaultName());
    default:
        return {};
    }
}

QString Njpm_ForOrder(const QString &sellerKey, const QString &goods)
{
    return ContentsNameRule::read(sellerKey).nameFor(goods);
}

// ---- the picker's texts ----------------------------------------------------------------------

namespace ContentsNames {

QString defaultPrompt()
{
    return QStringLiteral("请点击上面[设为默认]将当前内件设为此用户默认！");
}

std::pair<QString, QString> fillLines(const QString &list, const Measure &measure)
{
    QString line1, line2;
    const QStringList names = Vb::Split(list, Blank);
    qsizetype k = 0;
    for (; k < names.size(); ++k) {
        const QString before = line1;
        line1 = appended(line1, names[k]);
        // The name that overflows moves to line two and ends this loop; everything after it is
        // appended to line two.
        if (measure(line1) > LineWidthTwips) {
            // A first name has no blank before it to take off: it stays on line one as well.
            if (!before.isEmpty())
                line1 = before;
            line2 = names[k];
            ++k;
            break;
        }
    }
    for (; k < names.size(); ++k)
        line2 = appended(line2, names[k]);
    return {line1, line2};
}

int nameAt(const QString &text, double x, const Measure &measure)
{
    const QStringList names = Vb::Split(text, Blank);
    QString rebuilt;
    for (int k = 0; k < names.size(); ++k) {
        rebuilt = appended(rebuilt, names[k]);
        // x left of the first name's right edge gives 0; x past the whole text gives -1.
        if (measure(rebuilt) > x)
            return k;
    }
    return -1;
}

QString appendName(const QString &working, const QString &name)
{
    return Vb::Trim(working) + Blank + name;
}

QString removeNameAt(const QString &working, double x, const Measure &measure)
{
    const QStringList names = Vb::Split(working, Blank);
    // A miss (-1) removes nothing, and the text is only trimmed.
    const int hit = nameAt(working, x, measure);
    QString rebuilt;
    for (int k = 0; k < names.size(); ++k) {
        if (k != hit)
            rebuilt = appended(rebuilt, names[k]);
    }
    return Vb::Trim(rebuilt);
}

QString normaliseList(const QString &editorText)
{
    QString s = Vb::Replace(editorText, QStringLiteral("\u3000"), Blank);
    // Each pass halves runs of blanks. Four blanks become two, then one; five become three, then
    // two.
    for (int pass = 0; pass < 2; ++pass)
        s = Vb::Replace(s, QStringLiteral("  "), Blank);
    return s;
}

QString editorText(const QString &line1, const QString &line2)
{
    return Vb::Trim(line1 + Blank + line2);
}

QString headFor(bool useDefault, const QString &defaultLabel)
{
    QString head = useDefault ? QStringLiteral("1") : QStringLiteral("0");
    // The prompt text is never stored as a default name.
    if (defaultLabel != defaultPrompt())
        head += defaultLabel;
    return head;
}

} // namespace ContentsNames
