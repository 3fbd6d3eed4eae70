#pragma once

// The machine's programs that the tests start. `./test.sh` installs each with its package
// (scripts/packages.txt); a test whose program is missing fails at once naming the program and
// its package, instead of failing later on a figure the program would have given ("the frame
// was at (0, 0) 0 x 0").
//
//     VQPO_NEED_TOOLS("xprop", "xwininfo");

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <initializer_list>

namespace TestTools {

// The Debian package that gives a program the tests start.
inline QString packageOf(const QString &program)
{
    static const QList<std::pair<QStringList, QString>> packages{
        {{QStringLiteral("xdotool")}, QStringLiteral("xdotool")},
        {{QStringLiteral("xprop"), QStringLiteral("xwininfo")}, QStringLiteral("x11-utils")},
        {{QStringLiteral("Xvfb")}, QStringLiteral("xvfb")},
        {{QStringLiteral("openbox")}, QStringLiteral("openbox")},
        {{QStringLiteral("pdftotext"), QStringLiteral("pdftoppm")}, QStringLiteral("poppler-utils")},
        {{QStringLiteral("zbarimg")}, QStringLiteral("zbar-tools")},
        {{QStringLiteral("lpadmin"), QStringLiteral("lpstat"), QStringLiteral("lp"), QStringLiteral("cancel"),
          QStringLiteral("cupsenable"), QStringLiteral("cupsdisable"), QStringLiteral("cupsaccept"),
          QStringLiteral("cupsreject")},
         QStringLiteral("cups-client")},
        {{QStringLiteral("cupsd")}, QStringLiteral("cups")},
        {{QStringLiteral("soffice")}, QStringLiteral("libreoffice-calc-nogui")},
        {{QStringLiteral("gio")}, QStringLiteral("libglib2.0-bin")},
        {{QStringLiteral("xdg-mime")}, QStringLiteral("xdg-utils")},
        {{QStringLiteral("strace")}, QStringLiteral("strace")},
        {{QStringLiteral("update-mime-database")}, QStringLiteral("shared-mime-info")},
        {{QStringLiteral("update-desktop-database")}, QStringLiteral("desktop-file-utils")},
    };
    for (const auto &[programs, package] : packages)
        if (programs.contains(program))
            return package;
    return QStringLiteral("coreutils");
}

// What of the programs is not found on PATH, named with its package; empty when all are there.
inline QByteArray missing(std::initializer_list<const char *> programs)
{
    QStringList gone;
    for (const char *p : programs) {
        const QString program = QString::fromLatin1(p);
        if (QStandardPaths::findExecutable(program).isEmpty())
            gone << QStringLiteral("%1 (package %2)").arg(program, packageOf(program));
    }
    if (gone.isEmpty())
        return {};
    return (QStringLiteral("not installed: %1; ./test.sh installs the packages of scripts/packages.txt")
                .arg(gone.join(QStringLiteral(", "))))
        .toUtf8();
}

} // namespace TestTools

// Fails the test (or the whole program, in initTestCase) when a program is missing.
#define VQPO_NEED_TOOLS(...)                                                                        \
    do {                                                                                            \
        const QByteArray vqpoMissingTools = TestTools::missing({__VA_ARGS__});                      \
        if (!vqpoMissingTools.isEmpty())                                                            \
            QFAIL(vqpoMissingTools.constData());                                                    \
    } while (false)
