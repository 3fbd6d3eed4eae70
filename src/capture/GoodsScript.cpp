/*
 * Runs a goods script over one order's goods text. parse splits the script into Line records and
 * looks up each command once. GoodsRun executes the lines in turn: each command either computes a
 * value that store writes into the text S, the working text O or a numbered register, or it moves
 * control. SETBTOGOODS joins registers 1 to 6 into a goods line, and exec returns those lines
 * joined by CR LF. Steps, searches and joins are charged to a ScriptBudget; running past it raises
 * ScriptLimitError, while other standard exceptions give the goods followed by one blank.
 */
#include "capture/GoodsScript.h"

#include "capture/CharClassPattern.h"
#include "capture/ScriptBudget.h"
#include "capture/ScriptText.h"
#include "common/Vb.h"

#include <QHash>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace GoodsScriptDetail {

// At the start of a run the goods' line ends become Marker, so commands see a single line;
// GOODSFORMAT and cleanRegister later turn the markers into blanks.
const QString CrLf = QStringLiteral("\r\n");
const QString Marker = QStringLiteral("[VBCRLF]");

enum class Cmd {
    CUT,
    CUTL,
    CUTR,
    GOODSFORMAT,
    GOODSJUMP,
    IF,
    IFQ,
    JUMP,
    LOCATION,
    LOOP,
    MID,
    MIDHN,
    MIDHSL,
    MIDHSQ,
    MIDHY,
    MIDQN,
    MIDQNR,
    MIDQSL,
    MIDQSQ,
    MIDQY,
    MIDQYR,
    REPLACE,
    REPLACE1310From,
    REPLACE1310To,
    REPLACECF,
    REPLACEQ,
    SET,
    SETB,
    SETBNULL,
    SETBTOGOODS,
    SETGOODSTOB,
    SETLOCATION,
    SETNULL,
    SETTO,
    Other
};

// Names match exactly and case-sensitively. Any other name, an empty one included, is Other, which
// dispatch passes to store with an empty value.
Cmd commandOf(const QString &name)
{
    static const QHash<QString, Cmd> table = {
        {QStringLiteral("CUT"), Cmd::CUT},
        {QStringLiteral("CUTL"), Cmd::CUTL},
        {QStringLiteral("CUTR"), Cmd::CUTR},
        {QStringLiteral("GOODSFORMAT"), Cmd::GOODSFORMAT},
        {QStringLiteral("GOODSJUMP"), Cmd::GOODSJUMP},
        {QStringLiteral("IF"), Cmd::IF},
        {QStringLiteral("IFQ"), Cmd::IFQ},
        {QStringLiteral("JUMP"), Cmd::JUMP},
        {QStringLiteral("LOCATION"), Cmd::LOCATION},
        {QStringLiteral("LOOP"), Cmd::LOOP},
        {QStringLiteral("MID"), Cmd::MID},
        {QStringLiteral("MIDHN"), Cmd::MIDHN},
        {QStringLiteral("MIDHSL"), Cmd::MIDHSL},
        {QStringLiteral("MIDHSQ"), Cmd::MIDHSQ},
        {QStringLiteral("MIDHY"), Cmd::MIDHY},
        {QStringLiteral("MIDQN"), Cmd::MIDQN},
        {QStringLiteral("MIDQNR"), Cmd::MIDQNR},
        {QStringLiteral("MIDQSL"), Cmd::MIDQSL},
        {QStringLiteral("MIDQSQ"), Cmd::MIDQSQ},
        {QStringLiteral("MIDQY"), Cmd::MIDQY},
        {QStringLiteral("MIDQYR"), Cmd::MIDQYR},
        {QStringLiteral("REPLACE"), Cmd::REPLACE},
        {QStringLiteral("REPLACE1310<"), Cmd::REPLACE1310From},
        {QStringLiteral("REPLACE1310>"), Cmd::REPLACE1310To},
        {QStringLiteral("REPLACECF"), Cmd::REPLACECF},
        {QStringLiteral("REPLACEQ"), Cmd::REPLACEQ},
        {QStringLiteral("SET"), Cmd::SET},
        {QStringLiteral("SETB"), Cmd::SETB},
        {QStringLiteral("SETBNULL"), Cmd::SETBNULL},
        {QStringLiteral("SETBTOGOODS"), Cmd::SETBTOGOODS},
        {QStringLiteral("SETGOODSTOB"), Cmd::SETGOODSTOB},
        {QStringLiteral("SETLOCATION"), Cmd::SETLOCATION},
        {QStringLiteral("SETNULL"), Cmd::SETNULL},
        {QStringLiteral("SETTO"), Cmd::SETTO},
    };
    return table.value(name, Cmd::Other);
}

// One script line split at "~", with its command and numbers read once.
struct Line
{
    QStringList fields;
    Cmd cmd = Cmd::Other;
    // Conversions of the first six fields are cached on first use. The cache is mutable because
    // the run only sees the lines as const. Fields past the sixth are converted on every call.
    mutable std::array<std::optional<qint32>, 6> numbers;

    const QString &field(int i) const
    {
        // A missing field raises the same subscript error as a bad array index, which run turns
        // into the fallback.
        if (i >= fields.size())
            throw VbError::subscript();
        return fields.at(i);
    }
    qint32 number(int i) const
    {
        if (i < 6 && numbers[i])
            return *numbers[i];
        const qint32 v = Vb::CLng(field(i));
        if (i < 6)
            numbers[i] = v;
        return v;
    }
};

} // namespace GoodsScriptDetail

using namespace GoodsScriptDetail;

class GoodsScript::Program
{
public:
    std::vector<Line> lines;
    // The script's length, charged once for each run of this program.
    qsizetype size = 0;
    // Search patterns of LOCATION lines, read once.
    mutable QHash<QString, CharClassPattern::SearchPattern> patterns;
};

namespace {

// Charged on top of the line's own length for each SETBTOGOODS.
constexpr qint64 SetBToGoodsCost = 400;

// Rounded to hundredths, a half to the even neighbour, on the decimal digits the number
// shows (so 2.675 is a half, as a person reads it).
double roundHundredths(double v)
{
    // Printing with nine decimals gives the digits a person reads: 2.675 prints as 2.675000000,
    // although the double lies just below it. Traced: head "2.67", rest "5000000" is an exact half
    // and the last digit 7 is odd, so 0.01 is added and the result is 2.68; 2.665 stays 2.66.
    const QString g = QString::number(v, 'f', 9);
    const qsizetype point = g.indexOf(u'.');
    // Values of 1e15 or more, and printouts without a point, are rounded by scaling in the current
    // rounding mode.
    if (std::abs(v) >= 1e15 || point < 0)
        return std::nearbyint(v * 100) / 100;
    const QString head = g.left(point + 3); // sign, integer part, two decimals
    const QString rest = g.mid(point + 3);  // the digits beyond
    double r = head.toDouble();
    const double unit = v < 0 ? -0.01 : 0.01;
    // A half is "5" followed by zeros only. Above means the first digit past the hundredths is
    // over 5, or is a 5 with some non-zero digit after it.
    const bool half = rest.startsWith(u'5') && rest.mid(1).count(u'0') == rest.size() - 1;
    const bool above = rest.at(0) > u'5' || (rest.startsWith(u'5') && !half);
    if (above) {
        r += unit;
    } else if (half) {
        const int last = head.at(head.size() - 1).digitValue();
        if (last % 2 == 1)
            r += unit;
    }
    // Rounding once more removes the float error left by adding 0.01 to the parsed head.
    return std::nearbyint(r * 100) / 100;
}

class GoodsRun
{
public:
    // The goods are checked against the length limit before any work. Their line ends become
    // markers and two blanks are appended; S and O both start as that text.
    GoodsRun(const QString &goods, const GoodsScript::Program &program, ScriptBudget &budget)
        : m_budget(budget)
        , m_program(program)
        , m_lines(program.lines)
    {
        ScriptBudget::checkLength(goods.size());
        const ScriptText marked = ScriptText(goods).replaced(CrLf, Marker, budget);
        m_s = ScriptText::concat({marked.view(), u"  "}, budget);
        m_o = m_s;
        budget.charge(program.size);
    }

    // The goods lines, or "" when the run made none.
    QString exec();

private:
    // Store writes m_value through store and advances; Next advances without storing; Jump goes to
    // a given index; Return resumes after the line of the last GOODSJUMP.
    enum class Flow { Store, Next, Jump, Return };

    Flow dispatch(const Line &line, qint64 *target);
    void store(const Line &line);
    ScriptText &reg(qint64 k)
    {
        // Registers run from 0 to 6. Any other number, including one that CLng reads from a
        // register name, raises subscript.
        if (k < 0 || k > 6)
            throw VbError::subscript();
        return m_r[k];
    }
    ScriptText &regOf(const QString &name) { return reg(Vb::CLng(name)); }
    // The length is checked before the assignment, so an over-long result raises ScriptLimitError
    // and leaves dest as it was.
    void setChecked(ScriptText &dest, ScriptText value)
    {
        ScriptBudget::checkLength(value.size());
        dest = std::move(value);
    }
    bool test(const QString &op, const ScriptText &x, const Line &line, bool lengthTests, bool *known);
    void location(const Line &line);
    void setB();
    void replaceCF(const Line &line);
    void goodsFormat(const Line &line);
    ScriptText valueCommand(const Line &line, bool *isValue);

    // A pattern is parsed the first time it is used and kept in the program, so later runs that
    // share the Program reuse it. The search always runs over O.
    qint16 find(const QString &pattern, int start)
    {
        auto it = m_program.patterns.constFind(pattern);
        if (it == m_program.patterns.constEnd())
            it = m_program.patterns.insert(pattern, CharClassPattern::parseSearch(pattern));
        return CharClassPattern::findLocation(m_o.view(), *it, start, &m_budget);
    }

    ScriptBudget &m_budget;
    const GoodsScript::Program &m_program;
    const std::vector<Line> &m_lines;
    ScriptText m_s, m_o, m_e;
    std::array<ScriptText, 7> m_r;
    // The current command's result. It is reset before every line and written out by store.
    ScriptText m_value;
    QString m_goods;
    // 9999 means no LOCATION match since the last SETLOCATION.
    qint64 m_bestStart = 0, m_bestEnd = 0;
    QString m_label;
    // The text that failed LOCATION tries removed from the front of O, kept so that SETB can
    // rebuild what lay before the match.
    ScriptText m_cut;
    // 9999 until a GOODSJUMP runs, so a Return before any jump lands at index 10000, which ends
    // any script with fewer lines.
    qint64 m_returnLine = 9999;
    // Counts every GOODSJUMP executed in the run, across all such lines.
    qint64 m_calls = 0;
    qint64 m_current = 0;
};

QString GoodsRun::exec()
{
    const qint64 last = qint64(m_lines.size()) - 1;
    qint64 previous = 0, repeats = 0;
    bool atTop = true;
    while (true) {
        // These checks follow only a line that advanced or returned. Moving past the last line
        // ends the run. Arriving at the same index more than 200 times in a row (repeats over 199)
        // also ends it, quietly, with the goods made so far.
        if (atTop) {
            if (m_current > last)
                break;
            if (m_current == previous)
                ++repeats;
            else
                repeats = 0;
            previous = m_current;
            if (repeats > 199)
                break;
        }
        // Every executed line costs one step, jumped to or not, so loops made of jumps still reach
        // the budget.
        m_budget.step();
        // A jump or return to an index outside the lines raises subscript rather than ending the
        // run.
        if (m_current < 0 || m_current > last)
            throw VbError::subscript();
        const Line &line = m_lines[m_current];
        if (line.fields.isEmpty())
            throw VbError::subscript();
        // Commands that compute nothing therefore store an empty value.
        m_value = ScriptText();
        qint64 target = 0;
        switch (dispatch(line, &target)) {
        case Flow::Store:
            store(line);
            ++m_current;
            atTop = true;
            break;
        case Flow::Next:
            ++m_current;
            atTop = true;
            break;
        case Flow::Return:
            m_current = m_returnLine + 1;
            atTop = true;
            break;
        case Flow::Jump:
            // Jumps are not tested against the end and are not counted as repeats.
            m_current = target;
            atTop = false;
            break;
        }
    }
    return m_goods;
}

void GoodsRun::store(const Line &line)
{
    // Lines with fewer than three fields store nothing, so they act only through what dispatch
    // already did.
    if (line.fields.size() < 3)
        return;
    const QString &dest = line.fields.at(1);
    const QString &op = line.fields.at(2);
    const QStringView v = m_value.view();
    // "=" replaces with the value, "+" appends it, "*" appends it on a new line. Any other
    // operator appends itself without its first character, then the value: op "#|" with value "x"
    // turns "ab" into "ab|x".
    auto combined = [&](const ScriptText &old) -> ScriptText {
        if (op == u"=")
            return m_value;
        if (op == u"+")
            return ScriptText::concat({old.view(), v}, m_budget);
        if (op == u"*")
            return ScriptText::concat({old.view(), CrLf, v}, m_budget);
        return ScriptText::concat({old.view(), QStringView(op).sliced(qMin<qsizetype>(1, op.size())), v}, m_budget);
    };
    const bool plain = op == u"=" || op == u"+" || op == u"*";
    if (dest == u"S") {
        setChecked(m_s, combined(m_s));
    } else if (dest == u"O") {
        setChecked(m_o, combined(m_o));
    } else if (dest == u"Q") {
        // Q writes both S and O, each combined with its own old text.
        setChecked(m_s, combined(m_s));
        setChecked(m_o, combined(m_o));
    } else if (plain) {
        ScriptText &r = regOf(dest);
        setChecked(r, combined(r));
    }
    // Another operator leaves the numbered registers (and any other name) alone.
}

// "=" and "<>" compare x with field 3, "<!" and "<*" ask whether x contains field 3, and ">!" and
// ">*" ask whether field 3 contains x. The length tests read field 3 as a number and count only
// when lengthTests is set. known is false for every other operator.
bool GoodsRun::test(const QString &op, const ScriptText &x, const Line &line, bool lengthTests, bool *known)
{
    *known = true;
    if (op == u"=")
        return x.equals(line.field(3), m_budget);
    if (op == u"<>")
        return !x.equals(line.field(3), m_budget);
    if (op == u"<!")
        return x.contains(line.field(3), m_budget);
    if (op == u"<*")
        return !x.contains(line.field(3), m_budget);
    if (op == u">!")
        return scriptInStr(line.field(3), x.view(), m_budget) > 0;
    if (op == u">*")
        return scriptInStr(line.field(3), x.view(), m_budget) == 0;
    if (lengthTests) {
        if (op == u"L=")
            return x.size() == line.number(3);
        if (op == u"L<>")
            return x.size() != line.number(3);
        if (op == u"L<")
            return x.size() < line.number(3);
        if (op == u"L<=")
            return x.size() <= line.number(3);
        if (op == u"L>")
            return x.size() > line.number(3);
        if (op == u"L>=")
            return x.size() >= line.number(3);
    }
    *known = false;
    return false;
}

// Holds the same operator set as test, so dispatch can rule out a line before evaluating it.
bool isTest(const QString &op, bool lengthTests)
{
    static const QStringList plain = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<!"),
                                      QStringLiteral("<*"), QStringLiteral(">!"), QStringLiteral(">*")};
    static const QStringList lengths = {QStringLiteral("L="),  QStringLiteral("L<>"), QStringLiteral("L<"),
                                        QStringLiteral("L<="), QStringLiteral("L>"),  QStringLiteral("L>=")};
    return plain.contains(op) || (lengthTests && lengths.contains(op));
}

GoodsRun::Flow GoodsRun::dispatch(const Line &line, qint64 *target)
{
    // Commands are tried in a fixed order. The value commands of valueCommand come after those
    // with their own handling, and a name that nothing claims stores an empty value.
    if (line.cmd == Cmd::GOODSFORMAT) {
        goodsFormat(line);
        return Flow::Store;
    }
    if (line.cmd == Cmd::SETLOCATION) {
        // Resetting the best match lets a following chain of LOCATION lines keep the earliest
        // match among them.
        m_bestStart = m_bestEnd = 9999;
        m_label.clear();
        return Flow::Store;
    }
    if (line.cmd == Cmd::LOCATION) {
        location(line);
        return Flow::Store;
    }
    if (line.cmd == Cmd::SETB) {
        setB();
        return Flow::Store;
    }
    // Field 3 is replaced by field 4 only within the first n characters (field 5), and only when
    // its first occurrence starts there. Example: O "a-b-c", field 3 "-", field 4 "+", n 3 gives
    // "a+b" plus "-c", which is "a+b-c".
    if (line.cmd == Cmd::REPLACEQ) {
        const QString &find = line.field(3);
        const qsizetype a = m_o.inStr(find, m_budget);
        const qint32 n = line.number(5);
        if (a == 0 || a > n) {
            m_value = m_o;
        } else {
            const ScriptText head = m_o.left(n).replaced(find, line.field(4), m_budget);
            m_value = ScriptText::concat({head.view(), m_o.mid(qint64(n) + 1).view()}, m_budget);
        }
        return Flow::Store;
    }
    if (line.cmd == Cmd::SETBNULL) {
        for (ScriptText &r : m_r)
            r = ScriptText();
        return Flow::Store;
    }
    // Each register named in field 1 (split at "/") must be non-empty; otherwise control returns
    // after the last GOODSJUMP and no line is written. Registers 1 to 6, not 0, are joined with
    // blanks and trimmed.
    if (line.cmd == Cmd::SETBTOGOODS) {
        for (const QString &k : Vb::Split(line.field(1), QStringLiteral("/"))) {
            if (regOf(k).isEmpty())
                return Flow::Return;
        }
        QString l;
        for (int k = 1; k <= 6; ++k) {
            if (k > 1)
                l += u' ';
            l += m_r[k].view();
        }
        l = Vb::Trim(l);
        // The length check counts the two characters of CR LF as well.
        ScriptBudget::checkLength(qint64(m_goods.size()) + 2 + l.size());
        // Six registers joined and trimmed: far more than the characters of a short line.
        m_budget.charge(l.size() + SetBToGoodsCost);
        if (m_goods.isEmpty())
            m_goods = l;
        else
            m_goods += CrLf + l;
        return Flow::Store;
    }
    // Takes back the last goods line and spreads its first six blank-separated pieces over
    // registers 1 to 6. An empty piece leaves that register's old text in place.
    if (line.cmd == Cmd::SETGOODSTOB) {
        if (!m_goods.isEmpty()) {
            m_budget.charge(m_goods.size());
            const qsizetype r = m_goods.lastIndexOf(CrLf);
            const QString lastLine = r < 0 ? m_goods : m_goods.mid(r + 2);
            m_goods = r < 0 ? QString() : m_goods.left(r);
            const QStringList pieces = Vb::Split(lastLine, QStringLiteral(" "));
            for (qsizetype k = 0; k < pieces.size() && k < 6; ++k) {
                if (!pieces.at(k).isEmpty())
                    m_r[k + 1] = pieces.at(k);
            }
        }
        return Flow::Store;
    }
    // Jumps only while the run's total of GOODSJUMP calls is at most field 2. The index is set one
    // below the target, so the usual advance after store lands on field 1; this line becomes the
    // return point.
    if (line.cmd == Cmd::GOODSJUMP) {
        ++m_calls;
        if (m_calls <= line.number(2)) {
            m_returnLine = m_current;
            m_current = qint64(line.number(1)) - 1;
        }
        return Flow::Store;
    }
    // The source is E, S (also for "Q"), O, a one-digit register 0 to 6, or field 3 itself. An
    // operator starting with "=" writes the rest of the operator plus the source, "+" appends the
    // same to dest, and any other operator writes the whole operator plus the source: "=(" with
    // source "7" gives "(7".
    if (line.cmd == Cmd::SETTO) {
        const QString &dest = line.field(1);
        const QString &op = line.field(2);
        const QString &src = line.field(3);
        ScriptText source;
        if (src == u"E")
            source = m_e;
        else if (src == u"S" || src == u"Q")
            source = m_s;
        else if (src == u"O")
            source = m_o;
        else if (src.size() == 1 && src.at(0) >= u'0' && src.at(0) <= u'6')
            source = m_r[src.at(0).unicode() - u'0'];
        else
            source = src;
        const QStringView c = QStringView(op).left(1);
        const QStringView rest = QStringView(op).sliced(qMin<qsizetype>(1, op.size()));
        auto assign = [&](ScriptText &d) {
            if (c == u"=")
                setChecked(d, ScriptText::concat({rest, source.view()}, m_budget));
            else if (c == u"+")
                setChecked(d, ScriptText::concat({d.view(), rest, source.view()}, m_budget));
            else
                setChecked(d, ScriptText::concat({op, source.view()}, m_budget));
        };
        if (dest == u"E") {
            assign(m_e);
        } else if (dest == u"S") {
            assign(m_s);
        } else if (dest == u"O") {
            assign(m_o);
        } else if (dest == u"Q") {
            assign(m_o);
            assign(m_s);
        } else if (dest.size() == 1 && dest.at(0) >= u'0' && dest.at(0) <= u'6') {
            assign(m_r[dest.at(0).unicode() - u'0']);
        }
        return Flow::Next;
    }
    // The value commands: their result goes to store.
    bool isValue = false;
    ScriptText v = valueCommand(line, &isValue);
    if (isValue) {
        m_value = std::move(v);
        return Flow::Store;
    }
    if (line.cmd == Cmd::REPLACECF) {
        replaceCF(line);
        return Flow::Store;
    }
    // A numeric name of up to two characters reads a register, raising subscript past 6; any other
    // text is stored literally.
    if (line.cmd == Cmd::SET) {
        const QString &src = line.field(3);
        if (src == u"S")
            m_value = m_s;
        else if (src == u"O")
            m_value = m_o;
        else if (Vb::IsNumeric(src) && src.size() <= 2)
            m_value = regOf(src);
        else
            m_value = src;
        return Flow::Store;
    }
    // Clears registers field 1 through field 2 inclusive; when from is above to, nothing is
    // cleared.
    if (line.cmd == Cmd::SETNULL) {
        const qint32 from = line.number(1), to = line.number(2);
        for (qint64 k = from; k <= to; ++k)
            reg(k) = ScriptText();
        return Flow::Next;
    }
    // IF and IFQ jump to field 1 when the test fails, and LOOP jumps when it holds. IFQ tests only
    // the first field-4 characters of O. An operator that is no test makes the line a plain store.
    if (line.cmd == Cmd::LOOP || line.cmd == Cmd::IF || line.cmd == Cmd::IFQ) {
        const bool isIf = line.cmd != Cmd::LOOP;
        const QString &op = line.field(2);
        if (!isTest(op, isIf))
            return Flow::Store;
        const ScriptText x = line.cmd == Cmd::IFQ ? m_o.left(line.number(4)) : m_o;
        bool known = false;
        const bool holds = test(op, x, line, isIf, &known);
        if (holds == !isIf) {
            *target = line.number(1);
            return Flow::Jump;
        }
        return Flow::Next;
    }
    if (line.cmd == Cmd::JUMP) {
        *target = line.number(1);
        return Flow::Jump;
    }
    return Flow::Store;
}

// Positions come from inStr and inStrRev, which are 1-based with 0 for not found. MIDQN keeps the
// text before the first field 3, or all of O when it is absent; MIDQY keeps up to and including
// it; MIDHN keeps what follows it, MIDHY the text from it on. The R forms use the last occurrence.
// MIDQSL and MIDHSL keep the first or last n characters, MIDQSQ and MIDHSQ drop them.
ScriptText GoodsRun::valueCommand(const Line &line, bool *isValue)
{
    *isValue = true;
    const ScriptText &o = m_o;
    auto p3 = [&]() -> const QString & { return line.field(3); };
    auto p4 = [&]() -> const QString & { return line.field(4); };
    if (line.cmd == Cmd::MID) {
        const qsizetype a = o.inStr(p3(), m_budget), b = o.inStr(p4(), m_budget);
        return o.mid(a + p3().size(), b - a - p3().size());
    }
    if (line.cmd == Cmd::MIDHN)
        return o.mid(o.inStr(p3(), m_budget) + p3().size());
    if (line.cmd == Cmd::MIDHY)
        return o.mid(o.inStr(p3(), m_budget));
    if (line.cmd == Cmd::MIDQN) {
        const qsizetype a = o.inStr(p3(), m_budget);
        return a == 0 ? o : o.left(a - 1);
    }
    if (line.cmd == Cmd::MIDQNR) {
        const qsizetype r = o.inStrRev(p3(), m_budget);
        return r == 0 ? o : o.left(r - 1);
    }
    if (line.cmd == Cmd::MIDQYR) {
        const qsizetype r = o.inStrRev(p3(), m_budget);
        return r == 0 ? o : o.left(r + p3().size() - 1);
    }
    if (line.cmd == Cmd::MIDQY)
        return o.left(o.inStr(p3(), m_budget) + p3().size() - 1);
    if (line.cmd == Cmd::MIDQSL)
        return o.left(line.number(3));
    if (line.cmd == Cmd::MIDHSL)
        return o.mid(o.size() - line.number(3) + 1);
    if (line.cmd == Cmd::MIDQSQ)
        return o.mid(qint64(line.number(3)) + 1);
    if (line.cmd == Cmd::MIDHSQ)
        return o.left(o.size() - line.number(3));
    if (line.cmd == Cmd::REPLACE)
        return o.replaced(p3(), p4(), m_budget);
    if (line.cmd == Cmd::REPLACE1310To)
        return o.replaced(CrLf, p3(), m_budget);
    if (line.cmd == Cmd::REPLACE1310From)
        return o.replaced(p3(), CrLf, m_budget);
    if (line.cmd == Cmd::CUT)
        return cutBetween(o, p3(), p4(), CutKeeps::Neither, m_budget);
    if (line.cmd == Cmd::CUTR)
        return cutBetween(o, p3(), p4(), CutKeeps::EndMark, m_budget);
    if (line.cmd == Cmd::CUTL)
        return cutBetween(o, p3(), p4(), CutKeeps::StartMark, m_budget);
    *isValue = false;
    return {};
}

// E is cleared every time. With "E" in field 1, trailing marker-separated pieces are peeled off O
// until one is non-empty after trimming: "x[VBCRLF]note[VBCRLF]  " first drops the blank piece,
// then takes E "note" and leaves O "x". Remaining markers then become blanks, and S copies O.
void GoodsRun::goodsFormat(const Line &line)
{
    m_e = ScriptText();
    if (!line.field(1).contains(u'E'))
        return;
    while (m_e.isEmpty()) {
        const qsizetype r = m_o.inStrRev(Marker, m_budget);
        if (r == 0)
            break;
        m_e = Vb::Trim(m_o.mid(r + Marker.size()).toString());
        m_o = m_o.left(r - 1);
    }
    m_o = m_o.replaced(Marker, u" ", m_budget);
    m_s = m_o;
}

// Searches O for the start pattern and, from there, the end pattern, and tests the text between
// them against field 3. The first match that passes is recorded when it starts before the best so
// far, with field 4 as the label. When the end pattern is missing, the line records nothing.
void GoodsRun::location(const Line &line)
{
    const QString &startPattern = line.field(1);
    const QString &endPattern = line.field(2);
    const QString &check = line.field(3);
    m_cut = ScriptText();
    qint64 p = 1;
    while (true) {
        // Each try costs a step, which bounds the loop.
        m_budget.step();
        p = find(startPattern, int(p));
        const qint64 e = find(endPattern, int(p));
        if (e == CharClassPattern::NotFound)
            return;
        const ScriptText candidate = m_o.mid(p, e - p);
        if (CharClassPattern::compare(candidate.view(), check, &m_budget)) {
            if (p < m_bestStart) {
                m_bestStart = p;
                m_bestEnd = e;
                m_label = line.field(4);
            }
            return;
        }
        // After a failed try, O loses its first p characters (through the failed start) into
        // m_cut, and the search starts again at the new front.
        m_cut = ScriptText::concat({m_cut.view(), m_o.left(p).view()}, m_budget);
        m_o = m_o.mid(p + 1);
        p = 1;
    }
}

// Line ends and markers become blanks and blank runs are shortened; the blanks left become "/" so
// the register stays one field of a goods line.
QString cleanRegister(QString s)
{
    s.replace(CrLf, QStringLiteral(" "));
    s.replace(Marker, QStringLiteral(" "));
    s = Vb::Trim(s);
    s = Vb::Replace(s, QStringLiteral("   "), QStringLiteral(" "));
    for (int i = 0; i < 4; ++i)
        s = Vb::Replace(s, QStringLiteral("  "), QStringLiteral(" "));
    s.replace(u' ', u'/');
    return s;
}

// The label reads "register/op/register/op": the first pair receives the text before the match,
// the second the number inside it.
void GoodsRun::setB()
{
    const QStringList parts = Vb::Split(m_label, QStringLiteral("/"));
    auto part = [&](int i) -> const QString & {
        if (i >= parts.size())
            throw VbError::subscript();
        return parts.at(i);
    };
    // Returning before the label is read leaves O and the registers untouched when no LOCATION
    // matched.
    if (m_bestStart == 9999 || m_bestEnd == 9999)
        return;
    if (part(0) != u"0") {
        ScriptText &n = regOf(part(0));
        ScriptText v;
        if (part(1) == u"=")
            v = ScriptText::concat({n.view(), m_cut.view(), m_o.left(m_bestStart - 1).view()}, m_budget);
        else
            v = part(1);
        m_budget.charge(v.size());
        n = cleanRegister(v.toString());
    }
    if (part(2) != u"0") {
        ScriptText &m = regOf(part(2));
        if (part(3) == u"=") {
            if (m.isEmpty())
                m = QStringLiteral("0");
            // The number between the matched bounds is added to the register's old value, an empty
            // register counting as 0, and rounded to hundredths.
            const QString found = m_o.mid(m_bestStart, m_bestEnd - m_bestStart).toString();
            const double sum = Vb::CDbl(found) + Vb::CDbl(m.toString());
            m = Vb::CStr(roundHundredths(sum));
        } else {
            m = part(3);
        }
    }
    // O keeps the text from the end of the match on, ready for the next LOCATION.
    m_o = m_o.mid(m_bestEnd);
}

void GoodsRun::replaceCF(const Line &line)
{
    const QString &name = line.field(1);
    // The source is S, O or a numbered register; field 3 gives the number passed on with it.
    const ScriptText v = name == u"S" ? m_s : name == u"O" ? m_o : regOf(name);
    m_value = removeRepeatedRegion(v, line.number(3), m_budget);
}

} // namespace

QString GoodsScript::Code_Run(const QString &goods, const QString &script, bool printDeliveryNote)
{
    // With the check box off, the script is never parsed.
    if (!printDeliveryNote)
        return goods;
    ScriptBudget budget;
    try {
        return run(goods, script, budget);
    } catch (const ScriptLimitError &) {
        // A fresh budget that runs out gives the same fallback as a script error.
        return goods + u' ';
    }
}

QString GoodsScript::run(const QString &goods, const QString &script, ScriptBudget &budget)
{
    // The script is parsed again on every call; page runs reuse one Program instead.
    return run(goods, *parse(script), budget);
}

std::shared_ptr<const GoodsScript::Program> GoodsScript::parse(const QString &script)
{
    auto program = std::make_shared<Program>();
    // An empty field list leaves the command Other.
    const QStringList lines = Vb::Split(script, QStringLiteral("[|]"));
    program->lines.reserve(lines.size());
    for (const QString &l : lines) {
        Line line;
        line.fields = Vb::Split(l, QStringLiteral("~"));
        if (!line.fields.isEmpty())
            line.cmd = commandOf(line.fields.at(0));
        program->lines.push_back(std::move(line));
    }
    program->size = script.size();
    return program;
}

QString GoodsScript::run(const QString &goods, const Program &program, ScriptBudget &budget)
{
    const QString fallback = goods + u' ';
    try {
        GoodsRun r(goods, program, budget);
        const QString lines = r.exec();
        return lines.isEmpty() ? fallback : lines;
    } catch (const ScriptLimitError &) {
        // Kept ahead of the std::exception handler, so that running out of budget ends the whole
        // page run instead of becoming the fallback.
        throw;
    } catch (const std::exception &) {
        return fallback;
    }
}
