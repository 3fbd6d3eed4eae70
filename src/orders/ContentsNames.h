#pragma once

#include <QString>
#include <functional>
#include <utility>

// Contents names (内件品名): each seller key has a one-line file data/<key>.njp (every ":" of
// the key written ";") holding a head, the marker "[NJF]" and a list of candidate names
// separated by blanks. The head is the fill mode, one digit (0 fill from the goods, 1 use the
// default name), followed at once by the default name.
//
// Read as UTF-8, else GB18030; written as one UTF-8 line ended by CR LF, replaced whole.
class ContentsNameFile
{
public:
    // The file of a seller key; throws VbError 52 when the key cannot name a file of the data
    // folder (a "/" in it, say). An empty key has the file ".njp".
    static QString path(const QString &sellerKey);
    // The first line of the seller's file; "" with exists false when there is none. A key that
    // cannot name a file has none. Throws VbError 75 when the file exists but cannot be read.
    static QString readLine(const QString &sellerKey, bool *exists = nullptr);
    // Creates or replaces the file with the one line. Throws VbError 52 or 75.
    static void writeLine(const QString &sellerKey, const QString &line);
};

// One line of a contents-name file, taken apart.
struct ContentsNameLine
{
    static const QString Marker; // "[NJF]"

    bool hasMarker = false;
    QString head; // the text before the first marker ("" without one)
    QString list; // the text after it, as it stands; the whole line without a marker

    static ContentsNameLine parse(const QString &line);

    // The fill mode: the head's first character as a digit, -1 when it is none (an empty head
    // or one that starts with a letter; such a file fills nothing).
    int mode() const;
    // The rest of the head after the mode digit.
    QString defaultName() const;
    QString text() const { return head + Marker + list; }
};

// The rule a seller's file gives for new orders, read once and applied to each order's goods
// (a capture run reads it once for all the orders it stores).
class ContentsNameRule
{
public:
    ContentsNameRule() = default;
    explicit ContentsNameRule(const ContentsNameLine &line);
    // The rule of a seller key from its file; a seller without a file, or whose line has no
    // marker, fills nothing. Throws as ContentsNameFile::readLine.
    static ContentsNameRule read(const QString &sellerKey);

    bool hasFile() const { return m_active; }
    // The contents name of an order with this goods text. Mode 0: every candidate contained in
    // the goods text (exact, case-sensitive), in list order, joined by blanks. Mode 1: the
    // default name. Any other mode: "". Blanks around the result are removed.
    QString nameFor(const QString &goods) const;

private:
    bool m_active = false;
    ContentsNameLine m_line;
};

// The contents name for a new order of a seller (the file read once for this order).
QString Njpm_ForOrder(const QString &sellerKey, const QString &goods);

// The picker's work on texts, apart from its widgets. Widths are in twips, measured by the
// caller with the candidate label's font.
namespace ContentsNames {

using Measure = std::function<double(const QString &)>;

// The widest candidate line one may be before names go to line two.
constexpr int LineWidthTwips = 6915;
// What the default-name label shows while there is no default.
QString defaultPrompt();

// Fills the two candidate lines from a list: names (split at single blanks) go to line one
// while it is at most LineWidthTwips wide, all the rest to line two. A first name wider than
// that alone stays on line one and also starts line two.
std::pair<QString, QString> fillLines(const QString &list, const Measure &measure);

// The name of a blank-separated text under the pointer at x twips from its left edge: the
// first name after whose appending the rebuilt text is wider than x. -1 when none.
int nameAt(const QString &text, double x, const Measure &measure);

// The working contents after a click on a candidate: trimmed, one blank, the name.
QString appendName(const QString &working, const QString &name);
// The working contents after a click at x on them: the one name under the pointer removed,
// blanks around the result removed.
QString removeNameAt(const QString &working, double x, const Measure &measure);

// The list editor's text tidied: ideographic spaces become blanks, then two passes turn each
// pair of blanks into one (a run of up to four blanks becomes one). The list stored is this
// text without blanks around it.
QString normaliseList(const QString &editorText);
// The editor's text when it opens: line one, a blank, line two, trimmed.
QString editorText(const QString &line1, const QString &line2);

// The head the options give: "0" for 自动填 or "1" for 使用默认:, then the default name unless
// the default label shows its prompt.
QString headFor(bool useDefault, const QString &defaultLabel);

} // namespace ContentsNames
