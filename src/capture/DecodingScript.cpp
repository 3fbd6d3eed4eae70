/*
 * Runs a decoding script over one page and returns the order records it produces. PageRun's
 * constructor turns the page's CR LF into "[VBCRLF]", splits the script at "{|}" into commands and
 * each command at "^", and resolves each name to an Op once. exec then steps a command counter
 * through them. Most commands derive a value from the working text O and store it into S, O, both,
 * or one of registers 0 to 14. LOOP, IF and JUMP move the counter, and SETALL appends a record
 * built from the registers. Every step and text operation charges the ScriptBudget.
 */
#include "capture/DecodingScript.h"

#include "capture/GoodsScript.h"
#include "capture/ScriptBudget.h"
#include "capture/ScriptText.h"
#include "common/ErrLog.h"
#include "common/Vb.h"

#include <QHash>

#include <array>
#include <optional>
#include <vector>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString Marker = QStringLiteral("[VBCRLF]");

enum class Op {
    Mid,
    MidHN,
    MidHY,
    MidQN,
    MidQY,
    MidQNR,
    MidQYR,
    MidQSL,
    MidHSL,
    MidQSQ,
    MidHSQ,
    Replace,
    Replace1310To,
    Replace1310From,
    ReplaceCF,
    Set,
    Cut,
    CutR,
    CutL,
    Loop,
    If,
    Jump,
    SetNull,
    SetAll,
    Unlisted
};

struct OpName
{
    const char16_t *name;
    Op op;
    int fields; // fields read, command name included
};

// Names are matched exactly and case-sensitively; fields is the least count exec accepts before
// running a listed command.
const OpName OpNames[] = {
    {u"MID", Op::Mid, 5},
    {u"MIDHN", Op::MidHN, 4},
    {u"MIDHY", Op::MidHY, 4},
    {u"MIDQN", Op::MidQN, 4},
    {u"MIDQY", Op::MidQY, 4},
    {u"MIDQNR", Op::MidQNR, 4},
    {u"MIDQYR", Op::MidQYR, 4},
    {u"MIDQSL", Op::MidQSL, 4},
    {u"MIDHSL", Op::MidHSL, 4},
    {u"MIDQSQ", Op::MidQSQ, 4},
    {u"MIDHSQ", Op::MidHSQ, 4},
    {u"REPLACE", Op::Replace, 5},
    {u"REPLACE1310>", Op::Replace1310To, 4},
    {u"REPLACE1310<", Op::Replace1310From, 4},
    {u"REPLACECF", Op::ReplaceCF, 4},
    {u"SET", Op::Set, 4},
    {u"CUT", Op::Cut, 5},
    {u"CUTR", Op::CutR, 5},
    {u"CUTL", Op::CutL, 5},
    {u"LOOP", Op::Loop, 4},
    {u"IF", Op::If, 4},
    {u"JUMP", Op::Jump, 2},
    {u"SETNULL", Op::SetNull, 3},
    {u"SETALL", Op::SetAll, 2},
};

// One command split at "^", with its kind and its numbers read once.
struct Command
{
    QStringList fields;
    Op op = Op::Unlisted;
    int reads = 3;
    // Conversions of fields 0 to 4 are cached on first use because loops run one command many
    // times; mutable lets a const Command fill them during exec.
    mutable std::array<std::optional<qint16>, 5> numbers;
    mutable std::optional<bool> p3IsRegister;

    const QString &field(int i) const
    {
        if (i >= fields.size())
            throw VbError::subscript();
        return fields.at(i);
    }
    // Numbers in fields are 16-bit, rounded, blanks around allowed.
    qint16 number(int i) const
    {
        if (i < 5 && numbers[i])
            return *numbers[i];
        const qint16 v = Vb::CInt(field(i));
        if (i < 5)
            numbers[i] = v;
        return v;
    }
};

bool isPlainTest(const QString &op)
{
    return op == u"=" || op == u"<>" || op == u"<!" || op == u"<*" || op == u">!" || op == u">*";
}

bool isLengthTest(const QString &op)
{
    return op == u"L=" || op == u"L<>" || op == u"L<" || op == u"L<=" || op == u"L>" || op == u"L>=";
}

class PageRun
{
public:
    PageRun(const QString &page, const QString &script, bool print, ScriptBudget &budget)
        : m_budget(budget)
        , m_print(print)
    {
        ScriptBudget::checkLength(page.size());
        // S and O both start as the whole page on one line; the REPLACE1310 commands and the "*"
        // store work with CR LF, which the page text no longer holds.
        m_s = ScriptText(page).replaced(CrLf, Marker, budget);
        m_o = m_s;
        budget.charge(script.size());
        const QStringList commands = Vb::Split(script, QStringLiteral("{|}"));
        // The command counter is 16-bit.
        if (commands.size() > 32767)
            throw VbError::overflow();
        m_commands.reserve(commands.size());
        for (const QString &c : commands) {
            Command cmd;
            cmd.fields = Vb::Split(c, QStringLiteral("^"));
            if (!cmd.fields.isEmpty()) {
                for (const OpName &n : OpNames) {
                    if (cmd.fields.at(0) == QStringView(n.name)) {
                        cmd.op = n.op;
                        cmd.reads = n.fields;
                        break;
                    }
                }
            }
            m_commands.push_back(std::move(cmd));
        }
    }

    QString exec();

private:
    ScriptText &reg(qint64 k)
    {
        // Registers are 0 to 14; any other number, negative included, raises subscript.
        if (k < 0 || k > 14)
            throw VbError::subscript();
        return m_r[k];
    }
    bool test(const QString &op, const Command &c);
    ScriptText value(const Command &c);
    void store(const Command &c, const ScriptText &value);
    void setAll(const Command &c);

    ScriptBudget &m_budget;
    bool m_print;
    std::vector<Command> m_commands;
    ScriptText m_s, m_o;
    // Registers 0 to FieldCount-1 feed SETALL's record, and register 12 is the text that SETALL's
    // goods script rewrites.
    std::array<ScriptText, 15> m_r;
    QString m_records;
    // The goods script of SETALL, read once for all orders.
    QHash<QString, std::shared_ptr<const GoodsScript::Program>> m_goodsScripts;
};

QString PageRun::exec()
{
    const qint64 last = qint64(m_commands.size()) - 1;
    qint64 current = 0;
    while (current <= last) {
        m_budget.step();
        // A jump target is not tested against the end: one that is no command is an error.
        if (current < 0)
            throw VbError::subscript();
        const Command &c = m_commands[current];
        if (c.fields.isEmpty())
            throw VbError::subscript();
        // A LOOP with a length test, or either command with an unknown test, runs as an unlisted
        // command. It stores an empty value through store, so an operator such as "L=" appends "="
        // to the destination instead of jumping.
        Op op = c.op;
        if ((op == Op::Loop && !isPlainTest(c.field(2))) ||
            (op == Op::If && !isPlainTest(c.field(2)) && !isLengthTest(c.field(2))))
            op = Op::Unlisted;
        if (op != Op::Unlisted && c.fields.size() < c.reads)
            throw VbError::subscript();

        std::optional<qint64> jump;
        switch (op) {
        case Op::Loop:
            // LOOP jumps to field 1's command index (from 0) while its test holds. IF jumps there
            // when its test fails, so the commands in between run only when it holds.
            if (test(c.field(2), c))
                jump = c.number(1);
            break;
        case Op::If:
            if (!test(c.field(2), c))
                jump = c.number(1);
            break;
        case Op::Jump:
            jump = c.number(1);
            break;
        case Op::SetNull: {
            const qint16 from = c.number(1), to = c.number(2);
            // Clears registers from..to inclusive; a from above to clears nothing, and a number
            // outside 0 to 14 raises.
            for (qint64 k = from; k <= to; ++k)
                reg(k) = ScriptText();
            break;
        }
        case Op::SetAll:
            setAll(c);
            break;
        default:
            store(c, op == Op::Unlisted ? ScriptText() : value(c));
            break;
        }
        if (jump) {
            if (*jump < 0 || *jump > last)
                throw VbError::subscript();
            current = *jump;
        } else {
            ++current;
        }
    }
    return m_records;
}

// Every test looks at O and field 3. "<!" asks whether O contains field 3, and ">!" whether field
// 3 contains O. The L tests compare O's length with field 3 read as a 16-bit number.
bool PageRun::test(const QString &op, const Command &c)
{
    const QString &p3 = c.field(3);
    if (op == u"=")
        return m_o.equals(p3, m_budget);
    if (op == u"<>")
        return !m_o.equals(p3, m_budget);
    if (op == u"<!")
        return m_o.contains(p3, m_budget);
    if (op == u"<*")
        return !m_o.contains(p3, m_budget);
    if (op == u">!")
        return scriptInStr(p3, m_o.view(), m_budget) > 0;
    if (op == u">*")
        return scriptInStr(p3, m_o.view(), m_budget) == 0;
    const qint64 len = m_o.size(), n = c.number(3);
    if (op == u"L=")
        return len == n;
    if (op == u"L<>")
        return len != n;
    if (op == u"L<")
        return len < n;
    if (op == u"L<=")
        return len <= n;
    if (op == u"L>")
        return len > n;
    return len >= n; // "L>="
}

// inStr positions count from 1, and 0 means not found, in which case the marker forms return O
// unchanged. Example with O="a[x]b" and marks "[" and "]": MID finds 2 and 4 and gives "x", MIDHN
// gives "x]b", MIDHY "[x]b", MIDQN "a", MIDQY "a[". MID searches its end mark from O's start, not
// from after the start mark; the R forms use the last occurrence.
ScriptText PageRun::value(const Command &c)
{
    const ScriptText &o = m_o;
    const QString &p3 = c.field(3);
    switch (c.op) {
    case Op::Mid: {
        const qsizetype a = o.inStr(p3, m_budget);
        if (a == 0)
            return o;
        const qsizetype b = o.inStr(c.field(4), m_budget);
        return o.mid(a + p3.size(), b - a - p3.size());
    }
    case Op::MidHN: {
        const qsizetype a = o.inStr(p3, m_budget);
        return a == 0 ? o : o.mid(a + p3.size());
    }
    case Op::MidHY: {
        const qsizetype a = o.inStr(p3, m_budget);
        return a == 0 ? o : o.mid(a);
    }
    case Op::MidQN: {
        const qsizetype a = o.inStr(p3, m_budget);
        return a == 0 ? o : o.left(a - 1);
    }
    case Op::MidQY: {
        const qsizetype a = o.inStr(p3, m_budget);
        return a == 0 ? o : o.left(a + p3.size() - 1);
    }
    case Op::MidQNR: {
        const qsizetype r = o.inStrRev(p3, m_budget);
        return r == 0 ? o : o.left(r - 1);
    }
    case Op::MidQYR: {
        const qsizetype r = o.inStrRev(p3, m_budget);
        return r == 0 ? o : o.left(r + p3.size() - 1);
    }
    // With O="abcdef" and n=2: MIDQSL keeps "ab", MIDHSL keeps "ef", MIDQSQ gives "cdef" and
    // MIDHSQ gives "abcd".
    case Op::MidQSL:
        return o.left(c.number(3));
    case Op::MidHSL:
        return o.mid(o.size() - c.number(3) + 1);
    case Op::MidQSQ:
        return o.mid(qint64(c.number(3)) + 1);
    case Op::MidHSQ:
        return o.left(o.size() - c.number(3));
    case Op::Replace:
        return o.replaced(p3, c.field(4), m_budget);
    case Op::Replace1310To:
        return o.replaced(CrLf, p3, m_budget);
    case Op::Replace1310From:
        return o.replaced(p3, CrLf, m_budget);
    case Op::ReplaceCF: {
        const QString &name = c.field(1);
        // Field 1 names both the text cleaned here (S, O or a register number) and, in store,
        // where the result goes.
        const ScriptText v = name == u"S" ? m_s : name == u"O" ? m_o : reg(c.number(1));
        return removeRepeatedRegion(v, c.number(3), m_budget);
    }
    case Op::Set:
        if (p3 == u"S")
            return m_s;
        if (p3 == u"O")
            return m_o;
        // A numeric field 3 of at most two characters names a register, so "12" copies register 12
        // while "123" or "ab" is stored as text. The decision is cached with the command.
        if (!c.p3IsRegister)
            c.p3IsRegister = Vb::IsNumeric(p3) && p3.size() <= 2;
        if (*c.p3IsRegister)
            return reg(c.number(3));
        return p3;
    case Op::Cut:
        return cutBetween(o, p3, c.field(4), CutKeeps::Neither, m_budget);
    case Op::CutR:
        return cutBetween(o, p3, c.field(4), CutKeeps::EndMark, m_budget);
    case Op::CutL:
        return cutBetween(o, p3, c.field(4), CutKeeps::StartMark, m_budget);
    default:
        return {};
    }
}

// Destination Q writes both S and O. The operator "=" replaces, "+" appends, and "*" appends after
// a CR LF. Any other operator inserts its characters after the first between old and new: "-|"
// appends "|" and then the value, and an empty operator appends directly.
void PageRun::store(const Command &c, const ScriptText &value)
{
    const QString &dest = c.field(1);
    const QString &op = c.field(2);
    auto combined = [&](const ScriptText &old) -> ScriptText {
        if (op == u"=")
            return value;
        if (op == u"+")
            return ScriptText::concat({old.view(), value.view()}, m_budget);
        if (op == u"*")
            return ScriptText::concat({old.view(), CrLf, value.view()}, m_budget);
        return ScriptText::concat({old.view(), QStringView(op).sliced(qMin<qsizetype>(1, op.size())), value.view()},
                                  m_budget);
    };
    if (dest == u"S") {
        m_s = combined(m_s);
    } else if (dest == u"O") {
        m_o = combined(m_o);
    } else if (dest == u"Q") {
        m_s = combined(m_s);
        m_o = combined(m_o);
    } else {
        ScriptText &r = reg(c.number(1));
        r = combined(r);
    }
}

void PageRun::setAll(const Command &c)
{
    // Only when printing: field 1 holds the goods script text itself, parsed once per distinct
    // text and kept for later SETALLs, and register 12 is replaced by its output.
    if (m_print) {
        auto it = m_goodsScripts.constFind(c.field(1));
        if (it == m_goodsScripts.constEnd()) {
            m_budget.charge(c.field(1).size());
            it = m_goodsScripts.insert(c.field(1), GoodsScript::parse(c.field(1)));
        }
        m_r[12] = GoodsScript::run(m_r[12].toString(), **it, m_budget);
    }
    static const QString Record = QStringLiteral("{|D|}");
    static const QString Separator = QStringLiteral("{|B|}");
    // A record is "{|D|}" followed by registers 0 to FieldCount-1, each trimmed and joined by
    // "{|B|}"; field 1 also loses every inner blank. Registers keep their values, so a later
    // record repeats any field not set again.
    QString record = Record;
    for (int k = 0; k < DecodingScript::FieldCount; ++k) {
        if (k > 0)
            record += Separator;
        QString f = Vb::Trim(m_r[k].toString());
        if (k == 1)
            f.remove(u' ');
        record += f;
    }
    // The grown length goes through checkLength before anything is appended or charged.
    ScriptBudget::checkLength(qint64(m_records.size()) + record.size());
    m_budget.charge(record.size());
    m_records += record;
}

} // namespace

QString DecodingScript::Code_Exec(const QString &page, const QString &script, bool printDeliveryNote)
{
    ScriptBudget budget;
    return Code_Exec(page, script, printDeliveryNote, budget);
}

QString DecodingScript::Code_Exec(const QString &page, const QString &script, bool printDeliveryNote,
                                  ScriptBudget &budget)
{
    PageRun run(page, script, printDeliveryNote, budget);
    return run.exec();
}

QString DecodingScript::decodePage(const QString &page, const QString &script, bool printDeliveryNote,
                                   const QString &tag, bool *ok)
{
    QString records;
    QString t = tag;
    // Any error raised in the run ends it inside trap with the given tag. ok reports whether the
    // run finished, and a failed run returns an empty string rather than partial records.
    const bool done = trap(t, [&] { records = Code_Exec(page, script, printDeliveryNote); });
    if (ok)
        *ok = done;
    return done ? records : QString();
}
