#pragma once

#include <QString>
#include <QStringList>

// The program folder and the one path helper every file name goes through.
//
// The folder is $VQPO_HOME when set, else the user's data folder for the application.
// Names are given relative to it with "/" ("data/set/Jgf.dat"). Some names were spelled
// with varying case over the years ("Data"/"data", "..._Default.dat"/"..._default.dat"):
// the code uses one spelling, and file() also finds an existing entry whose name differs
// only in case, so an older file is read and replaced rather than duplicated.
class ProgramFolder
{
public:
    // The folders the program creates when missing.
    static const QStringList &folders();

    static QString root();
    // Tests and the command line may point the program elsewhere.
    static void setRoot(const QString &path);

    // Creates the root and the program's folders; false when one cannot be made.
    static bool ensureFolders();

    // The absolute path of a relative name, matching existing entries without regard to case.
    // A name that ends with a separator (a folder, "data/delivery/") gives a path ending with
    // "/", so that a file name can be appended to it.
    static QString file(const QString &relative);

    // Whether a name from outside (server, page, worksheet, data file, courier or seller key)
    // may be used as one file name inside a folder: no separators, no "..", no control
    // characters, not empty, at most 255 bytes as a file name.
    static bool isSafeName(const QString &name);

    // The path of an outside name inside a folder of the program; throws VbError 52 when the
    // name would leave that folder.
    static QString child(const QString &folderRelative, const QString &name);

    // Whether an existing path, with every link on the way resolved, lies inside the program
    // folder (the folder itself excluded).
    static bool holds(const QString &path);

    // The folder of the program files (the main program, the launcher, the installers, the
    // help program): the running program's own folder unless set (tests); and a program there.
    static QString programs();
    static void setPrograms(const QString &path);
    static QString program(const QString &name);

private:
    static QString s_root;
    static QString s_programs;
};
