#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct WriteFailure;

// The small settings files the start-up reads (first line only): the server base URL, the
// update record, the delivery-note font step and print height scale, the delivery-note paper,
// the presence of a default waybill printer and the separator settings of the import.
//
// A control value left empty (std::nullopt) keeps the control's design-time state.
class StartupFiles
{
public:
    // Names under the program folder, one spelling each (a file differing only in case is found).
    static const QString GUrlFile;      // "g_url.dat"
    static const QString UpdateFile;    // "update_msg.dat"
    static const QString FhFontFile;    // "data/set/Print_set_fh_font.dat"
    static const QString FhPaperFile;   // "data/set/Print_set_fh_default.dat"
    static const QString KdDefaultFile; // "data/set/Print_kd_default.dat"
    static const QString JgfFile;       // "data/set/Jgf.dat"

    static const QString ProgramVersion; // "4.18": field 0 of the update record
    static const QString DefaultPaper;   // "A4|210|297|11904|16840|0|0|1"
    // The server base URL when g_url.dat gives none.
    static const QString BuiltInServer;
    // The built-in update records: A when there is no file, B when the file was malformed.
    static QStringList builtInRecordA();
    static QStringList builtInRecordB();

    QString g_url;
    QStringList UpdMsg;           // fields 0 and 3 replaced by ProgramVersion and g_url
    QString Fh_font_step;         // "0" to "5" (or what the file holds)
    QString heightScale; // the print height scale, "1.00" by default
    QString paper;                // the paper string FHPAPER gets (the default when malformed)
    bool kdDefaultExists = false; // Print_kd_default.dat is there
    std::array<std::optional<QString>, 2> Text_jgf;
    std::optional<bool> Option_jgf0; // true: element 0 (换行) selected; false: cleared
    std::optional<int> Check_hb;

    // Reads the six files as the start-up does; a malformed update record is deleted.
    void load();

    // The name Combo_fh_font shows for a step: "0" 正常大小 to "5" 大五号; anything else 正常大小.
    static QString fhFontStepName(const QString &step);

    // The writers' formats (one line + CR LF, replaced whole; a failed write keeps the old
    // file, and `why` says why).
    static QString fhFontLine(const QString &step, const QString &scale);
    static QString jgfLine(const QString &text0, const QString &text1, bool option0, bool option1, int checkHb);
    static bool writeFhFont(const QString &step, const QString &scale, WriteFailure *why = nullptr);
    static bool writeJgf(const QString &text0, const QString &text1, bool option0, bool option1, int checkHb,
                         WriteFailure *why = nullptr);
    static bool writeGUrl(const QString &url, WriteFailure *why = nullptr);
};
