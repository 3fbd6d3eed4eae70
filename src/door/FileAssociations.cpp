/*
 * Installs the per-user desktop registration of the data file types: a shared-mime-info package,
 * PNG icons drawn here, a desktop entry whose Exec line starts the launcher, and the launcher as
 * the default application. Every function walks types(), so a new entry there reaches the package,
 * the icons, the entry's MimeType line and the defaults together. file_gl writes under dataHome()
 * and then runs the database tools. Each step's result is ANDed into ok after the step has run, so
 * a failure never skips the steps after it.
 */
#include "door/FileAssociations.h"

#include "common/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool writeFile(const QString &path, const QByteArray &data)
{
    // Missing parent folders are made first; when that fails nothing is written and the step
    // fails.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return WholeFile::write(path, data);
}

// Runs a desktop tool with its arguments (no shell) and waits for it.
bool runTool(const QString &name, const QStringList &arguments)
{
    // findExecutable searches PATH; a tool that is not found fails the step without anything being
    // started.
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return false;
    QProcess p;
    // The tool's errors pass through to this process's error stream, and its standard output is
    // discarded.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, arguments);
    // A tool still running after 60 s is killed, given 1 s to finish, and counted as failed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    // Success needs both a normal exit and exit code 0; a crashed tool fails even if its code
    // reads 0.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

namespace FileAssociations {

const QVector<DataType> &types()
{
    // Built once, on the first call.
    static const QVector<DataType> list{
        {QStringLiteral("vqk"), QStringLiteral("Vqpo_kdd"), QStringLiteral("application/x-vqpo-kdd"),
         QStringLiteral("application-x-vqpo-kdd")},
        {QStringLiteral("vqf"), QStringLiteral("Vqpo_fhd"), QStringLiteral("application/x-vqpo-fhd"),
         QStringLiteral("application-x-vqpo-fhd")},
    };
    return list;
}

QString dataHome()
{
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return QDir::cleanPath(env);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString mimePackage()
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const DataType &t : types()) {
        xml += QStringLiteral("  <mime-type type=\"%1\">\n"
                              "    <icon name=\"%2\"/>\n"
                              "    <glob pattern=\"*.%3\"/>\n"
                              "  </mime-type>\n")
                   .arg(t.mimeType, t.iconName, t.extension);
    }
    return xml + QStringLiteral("</mime-info>\n");
}

QString execArgument(const QString &argument)
{
    // A line break cannot be written in an entry value, so "" is returned. An empty argument still
    // yields "\"\"", because quote starts out true.
    if (argument.contains(u'\n') || argument.contains(u'\r'))
        return {};
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString arg;
    for (const QChar c : argument) {
        // Inside double quotes only these four characters need a backslash.
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            arg += u'\\';
        arg += c;
    }
    if (quote)
        arg = u'"' + arg + u'"';
    // The value is a string of the entry file first: its own escapes, then "%" for the codes.
    arg.replace(u'\\', QStringLiteral("\\\\"));
    arg.replace(u'%', QStringLiteral("%%"));
    return arg;
}

QString desktopEntry(const QString &launcherPath)
{
    QStringList mimeTypes;
    for (const DataType &t : types())
        mimeTypes << t.mimeType;
    // %f is replaced by the opened file's path, and the entry uses the first type's icon.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Velto打单\n"
                          "Exec=%1 %f\n"
                          "Icon=%2\n"
                          "MimeType=%3;\n"
                          "NoDisplay=true\n"
                          "Terminal=false\n")
        .arg(execArgument(launcherPath), types().first().iconName, mimeTypes.join(u';'));
}

QImage icon(const DataType &type, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing uses a 48-unit square; at size 256 it is scaled by 256/48, about 5.33.
    p.scale(size / 48.0, size / 48.0);
    // A page with a folded corner.
    QPainterPath page;
    page.moveTo(8, 3);
    page.lineTo(31, 3);
    page.lineTo(41, 13);
    page.lineTo(41, 45);
    page.lineTo(8, 45);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(QColor(0xDD, 0xDD, 0xDD));
    p.drawPolygon(QPolygonF{{31, 3}, {31, 13}, {41, 13}});
    // The type's band and mark: 快 for waybills (green), 发 for delivery notes (blue).
    const bool waybill = type.extension == u"vqk";
    const QColor band = waybill ? QColor(0x2E, 0x9E, 0x4F) : QColor(0x2F, 0x6F, 0xC8);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(QRectF(8.6, 30, 31.8, 14.4));
    QFont font;
    font.setPixelSize(17);
    font.setBold(true);
    p.setFont(font);
    p.setPen(band);
    p.drawText(QRectF(8, 10, 33, 20), Qt::AlignCenter, waybill ? QStringLiteral("快") : QStringLiteral("发"));
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(8, 30, 33, 14), Qt::AlignCenter, type.extension.toUpper());
    return image;
}

bool file_gl(const QString &launcherPath)
{
    const QString home = dataHome();
    bool ok = true;
    // The types, then the database that desktops read them from.
    ok = writeFile(home + QStringLiteral("/mime/packages/") + MimePackageName, mimePackage().toUtf8()) && ok;
    // Rebuilds the MIME database from the package just written.
    ok = runTool(QStringLiteral("update-mime-database"), {home + QStringLiteral("/mime")}) && ok;
    // The icons, in the theme every desktop falls back on.
    for (const DataType &t : types()) {
        for (const int size : {48, 256}) {
            QByteArray png;
            {
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                icon(t, size).save(&buffer, "PNG");
            }
            // Example: size 48 gives …/icons/hicolor/48x48/mimetypes/<iconName>.png.
            const QString path = QStringLiteral("%1/icons/hicolor/%2x%2/mimetypes/%3.png").arg(home).arg(size).arg(t.iconName);
            ok = writeFile(path, png) && ok;
        }
    }
    // The launcher's entry, and the launcher as the default of both types.
    const QString exec = execArgument(launcherPath);
    // The package and icons are already in place and stay there; only the entry and the defaults
    // are skipped.
    if (exec.isEmpty())
        return false;
    const QString applications = home + QStringLiteral("/applications");
    ok = writeFile(applications + u'/' + DesktopFileName, desktopEntry(launcherPath).toUtf8()) && ok;
    ok = runTool(QStringLiteral("update-desktop-database"), {applications}) && ok;
    // Runs as "xdg-mime default <entry> <type>…", covering every type in one call.
    QStringList defaults{QStringLiteral("default"), DesktopFileName};
    for (const DataType &t : types())
        defaults << t.mimeType;
    ok = runTool(QStringLiteral("xdg-mime"), defaults) && ok;
    return ok;
}

} // namespace FileAssociations
