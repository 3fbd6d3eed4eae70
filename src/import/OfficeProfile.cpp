/*
 * Writes the settings that keep the office offline into its profile's registrymodifications.xcu.
 * Each setting is a pair: the fragment the office writes back, which shows the setting is already
 * there, and the whole item to add. keepOffline reads the file, or starts a bare items document
 * when the file is missing or has no closing tag. It then inserts only the items whose fragment is
 * absent, just before the closing tag, and writes the file whole.
 */
#include "import/OfficeProfile.h"

#include "common/WholeFile.h"

#include <QDir>
#include <QFile>

namespace OfficeProfile {

namespace {

const char ProviderData[] = "/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData";

struct Setting
{
    QString present; // how the office writes it back, to tell that it is there
    QString item;
};

QList<Setting> settings()
{
    QList<Setting> out;
    // The office's own providers of the network schemes, by their names in its configuration.
    for (const char *provider : {"Provider3", "Provider4", "Provider4a", "Provider6", "Provider12", "Provider12a",
                                 "Provider12b", "Provider43"}) {
        // The removal node itself is the fragment looked for, so a provider already removed is not
        // added twice.
        const QString node = QStringLiteral("<node oor:name=\"%1\" oor:op=\"remove\"/>").arg(QString::fromLatin1(provider));
        out.push_back({node, QStringLiteral("<item oor:path=\"%1\">%2</item>").arg(QString::fromLatin1(ProviderData), node)});
    }
    const auto prop = [](const char *path, const char *name, const char *value) {
        const QString p = QStringLiteral("<prop oor:name=\"%1\" oor:op=\"fuse\"><value>%2</value></prop>")
                              .arg(QString::fromLatin1(name), QString::fromLatin1(value));
        return Setting{p, QStringLiteral("<item oor:path=\"%1\">%2</item>").arg(QString::fromLatin1(path), p)};
    };
    out.push_back(prop("/org.openoffice.Office.Common/Security/Scripting", "BlockUntrustedRefererLinks", "true"));
    out.push_back(prop("/org.openoffice.Office.Calc/Content/Update", "Link", "1")); // never
    return out;
}

} // namespace

const QStringList &networkSchemes()
{
    static const QStringList schemes{QStringLiteral("http"),   QStringLiteral("https"),
                                     QStringLiteral("ftp"),    QStringLiteral("webdav"),
                                     QStringLiteral("webdavs"), QStringLiteral("vnd.sun.star.webdav"),
                                     QStringLiteral("vnd.sun.star.webdavs"), QStringLiteral("vnd.libreoffice.cmis")};
    return schemes;
}

bool keepOffline(const QString &profileFolder, QString *why, QString *fullDisk)
{
    const QString user = QDir(profileFolder).filePath(QStringLiteral("user"));
    const QString path = user + QStringLiteral("/registrymodifications.xcu");
    QString text;
    QFile existing(path);
    if (existing.exists()) {
        // A file that exists but cannot be read stops the step rather than being replaced by a
        // document holding only these settings.
        if (!existing.open(QIODevice::ReadOnly)) {
            if (why)
                *why = path + QStringLiteral(": ") + existing.errorString();
            return false;
        }
        text = QString::fromUtf8(existing.readAll());
        existing.close();
    }
    const QString end = QStringLiteral("</oor:items>");
    // Text without the closing tag, whether empty or not, is replaced whole by a fresh items
    // document.
    if (!text.contains(end)) {
        text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                              "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n") +
               end + QLatin1Char('\n');
    }
    QString missing;
    for (const Setting &s : settings()) {
        if (!text.contains(s.present))
            missing += s.item + QLatin1Char('\n');
    }
    // When every setting is already present nothing is written, so a profile set up earlier needs
    // no disk space.
    if (missing.isEmpty())
        return true;
    // Later items win over earlier ones: ours go last.
    text.insert(text.lastIndexOf(end), missing);
    // The user folder is made only when there is something to write.
    if (!QDir().mkpath(user)) {
        if (why)
            *why = user + QStringLiteral(": the folder cannot be made");
        return false;
    }
    // The profile as it was when the settings cannot be written whole (a full disk).
    if (WriteFailure failure; !WholeFile::write(path, text.toUtf8(), &failure)) {
        if (why)
            *why = failure.error().description();
        // `why` is set on any write failure, `fullDisk` only when the failure was a full disk.
        if (fullDisk && failure.diskFull())
            *fullDisk = path;
        return false;
    }
    return true;
}

} // namespace OfficeProfile
