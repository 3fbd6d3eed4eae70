/*
 * Reads and writes the small one-line settings files kept under the program folder. load() first
 * resets every member to its default. It then reads each file's first line through TextFile and
 * falls back to a built-in value wherever a file is missing or malformed. The server URL must be
 * read before the update record, because field 3 of that record is overwritten with it. The static
 * writers build the same line formats that load() parses, and TextFile replaces each file whole
 * with that line plus CR LF.
 */
#include "common/StartupFiles.h"

#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/Vb.h"

#include <QFile>
#include <QFileInfo>

// Relative names, resolved under the program folder by path() below.
const QString StartupFiles::GUrlFile = QStringLiteral("g_url.dat");
const QString StartupFiles::UpdateFile = QStringLiteral("update_msg.dat");
const QString StartupFiles::FhFontFile = QStringLiteral("data/set/Print_set_fh_font.dat");
const QString StartupFiles::FhPaperFile = QStringLiteral("data/set/Print_set_fh_default.dat");
const QString StartupFiles::KdDefaultFile = QStringLiteral("data/set/Print_kd_default.dat");
const QString StartupFiles::JgfFile = QStringLiteral("data/set/Jgf.dat");

const QString StartupFiles::ProgramVersion = QStringLiteral("4.18");
const QString StartupFiles::DefaultPaper = QStringLiteral("A4|210|297|11904|16840|0|0|1");
const QString StartupFiles::BuiltInServer = QStringLiteral("http://www.vqpo.velto.example");

namespace {

const QString kUpdateServer = QStringLiteral("http://update.vqpo.velto.example");
const QString kU = QStringLiteral("[U]");
const QString kJgf = QStringLiteral("[JGF]");

// Five fields, with field 4 left empty; load() overwrites fields 0 and 3 whatever record is used.
QStringList builtInRecord(const QString &version)
{
    return {version, QStringLiteral("23"), kUpdateServer, StartupFiles::BuiltInServer, QString()};
}

QString path(const QString &name)
{
    return ProgramFolder::file(name);
}

} // namespace

QStringList StartupFiles::builtInRecordA()
{
    return builtInRecord(QStringLiteral("2.9"));
}

QStringList StartupFiles::builtInRecordB()
{
    return builtInRecord(QStringLiteral("4.11"));
}

void StartupFiles::load()
{
    *this = StartupFiles();

    // Server base URL. An empty or unreadable file gives the built-in address too: every server
    // path is appended to it, so an empty base would only send requests nowhere.
    {
        bool ok = false;
        const QString line = TextFile::readFirstLine(path(GUrlFile), &ok);
        // ok is false when the file cannot be opened or read, so an unreadable file and an empty
        // first line both end here.
        g_url = ok && !line.isEmpty() ? line : BuiltInServer;
    }

    // Update record; a malformed one is deleted and the second built-in record is used.
    {
        const QString file = path(UpdateFile);
        // A missing file is only replaced in memory; nothing is written back.
        if (!QFileInfo::exists(file)) {
            UpdMsg = builtInRecordA();
        } else {
            const QString line = TextFile::readFirstLine(file);
            if (line.contains(kU)) {
                UpdMsg = Vb::Split(line, kU);
                // size - 1 is the record's upper bound. "a[U]b[U]c" gives three fields (bound 2),
                // so the file is deleted. At least four fields are needed for UpdMsg[3] below to
                // exist.
                if (UpdMsg.size() - 1 < 3) {
                    QFile::remove(file);
                    UpdMsg = builtInRecordB();
                }
            } else {
                QFile::remove(file);
                UpdMsg = builtInRecordB();
            }
        }
        // Every path above leaves at least four fields, so indexes 0 and 3 are always valid here.
        UpdMsg[0] = ProgramVersion;
        UpdMsg[3] = g_url;
    }

    // Delivery-note font step (character 1) and print height scale (the rest).
    {
        const QString file = path(FhFontFile);
        if (QFileInfo::exists(file)) {
            const QString line = TextFile::readFirstLine(file);
            // "21.05" gives step "2" and scale "1.05". A one-character line "3" gives step "3"
            // with the default scale. An empty line gives step "", which fhFontStepName shows as
            // 正常大小.
            if (line.size() > 1) {
                heightScale = Vb::Mid(line, 2);
                Fh_font_step = Vb::Left(line, 1);
            } else {
                Fh_font_step = line;
                heightScale = QStringLiteral("1.00");
            }
        } else {
            Fh_font_step = QStringLiteral("0");
            heightScale = QStringLiteral("1.00");
        }
    }

    // Delivery-note paper: fewer than eight fields fall back to the default paper.
    {
        const QString file = path(FhPaperFile);
        paper = QFileInfo::exists(file) ? TextFile::readFirstLine(file) : DefaultPaper;
        // The default paper has exactly eight fields. An empty line splits into no fields, so it
        // falls back too.
        if (Vb::Split(paper, QStringLiteral("|")).size() < 8)
            paper = DefaultPaper;
    }

    // Only the presence of this file is recorded; its content is not read here.
    kdDefaultExists = QFileInfo::exists(path(KdDefaultFile));

    // Separator settings.
    {
        const QString file = path(JgfFile);
        if (QFileInfo::exists(file)) {
            // A missing file leaves Text_jgf, Option_jgf0 and Check_hb empty, so the controls keep
            // their design-time state.
            const QStringList f = Vb::Split(TextFile::readFirstLine(file), kJgf);
            if (f.size() > 0)
                Text_jgf[0] = f[0];
            if (f.size() > 1)
                Text_jgf[1] = f[1];
            // Without field 2 the test cannot be made and the line-break option is selected.
            Option_jgf0 = f.size() > 2 ? f[2] == u"True" : true;
            // A present field 4 is used only when it is numeric and equals 0, 1 or 2 ("2.0" gives
            // 2). Any other value leaves Check_hb empty, while a line with no field 4 selects 1.
            if (f.size() > 4) {
                if (Vb::IsNumeric(f[4])) {
                    const double v = Vb::CDbl(f[4]);
                    if (v == 0 || v == 1 || v == 2)
                        Check_hb = int(v);
                }
            } else {
                Check_hb = 1;
            }
        }
    }
}

QString StartupFiles::fhFontStepName(const QString &step)
{
    static const QStringList names{QStringLiteral("正常大小"), QStringLiteral("大一号"), QStringLiteral("大二号"),
                                   QStringLiteral("大三号"),   QStringLiteral("大四号"), QStringLiteral("大五号")};
    // Only a single character from '0' to '5' picks its name; "12" or "" give 正常大小.
    if (step.size() == 1 && step[0] >= u'0' && step[0] <= u'5')
        return names[step[0].unicode() - u'0'];
    return names[0];
}

QString StartupFiles::fhFontLine(const QString &step, const QString &scale)
{
    // No separator: load() takes character 1 as the step and the rest as the scale, so "0" +
    // "1.00" reads back as step "0", scale "1.00".
    return step + scale;
}

QString StartupFiles::jgfLine(const QString &text0, const QString &text1, bool option0, bool option1, int checkHb)
{
    auto tf = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    // Five fields in the order load() reads them; checkHb is written as a decimal number so that
    // the IsNumeric test in load() accepts it.
    return QStringList{text0, text1, tf(option0), tf(option1), QString::number(checkHb)}.join(kJgf);
}

bool StartupFiles::writeFhFont(const QString &step, const QString &scale, WriteFailure *why)
{
    // writeOneLine appends CR LF and replaces the file whole; on failure the old file stays and
    // why is filled.
    return TextFile::writeOneLine(path(FhFontFile), fhFontLine(step, scale), why);
}

bool StartupFiles::writeJgf(const QString &text0, const QString &text1, bool option0, bool option1, int checkHb,
                            WriteFailure *why)
{
    return TextFile::writeOneLine(path(JgfFile), jgfLine(text0, text1, option0, option1, checkHb), why);
}

bool StartupFiles::writeGUrl(const QString &url, WriteFailure *why)
{
    return TextFile::writeOneLine(path(GUrlFile), url, why);
}
