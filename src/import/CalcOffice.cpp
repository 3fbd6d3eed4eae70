/*
 * Gives the process one way to reach the office module. CalcOffice is a singleton, and its
 * module() loads the module library once. The library comes from the first candidate place that
 * exists and exports the entry, and success or failure is kept for the rest of the run. The loaded
 * state lives in a file-level static rather than in the instance, so the static moduleLoaded reads
 * it without creating anything. Each module() call hands the current profile folder, its URL and
 * the program to the module. CalcWorkbook::open checks the file, then goes through module().
 */
#include "import/CalcOffice.h"

#include "common/ModulePlaces.h"
#include "common/ProgramFolder.h"
#include "import/OfficeModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QUrl>

namespace {

QString &chosenProfile()
{
    static QString folder;
    return folder;
}

struct Loaded
{
    QLibrary *library = nullptr; // kept for the life of the process, as the module
    OfficeModule *module = nullptr;
    QString failure;
    // Set before the first attempt, so a failed load is never tried again; failure keeps its
    // reason for every later call.
    bool tried = false;
};

Loaded &loaded()
{
    static Loaded l;
    return l;
}

QStringList officePlaces()
{
    return modulePlaces(QStringLiteral(VQPO_OFFICE_MODULE_NAME), QStringLiteral(VQPO_OFFICE_MODULE));
}

} // namespace

CalcOffice &CalcOffice::instance()
{
    static CalcOffice office;
    return office;
}

OfficeModule *CalcOffice::module(QString *why)
{
    Loaded &l = loaded();
    if (!l.tried) {
        l.tried = true;
        QStringList failures;
        for (const QString &place : officePlaces()) {
            // A place that does not exist is skipped and adds no reason.
            if (!QFileInfo::exists(place))
                continue;
            // Kept loaded for the life of the process: the office's libraries do not unload.
            auto *library = new QLibrary(place);
            library->setLoadHints(QLibrary::PreventUnloadHint);
            // The first library whose entry resolves wins and later places are not tried; one that
            // does not resolve adds its error text and is deleted.
            const auto entry = reinterpret_cast<OfficeModuleEntry>(library->resolve(OfficeModuleEntryName));
            if (entry) {
                l.library = library;
                l.module = entry();
                break;
            }
            failures << library->errorString();
            delete library;
        }
        if (!l.module)
            l.failure = failures.isEmpty() ? QStringLiteral("office module not found: ") + officePlaces().join(u' ')
                                           : failures.join(u'\n');
        if (l.module)
            l.module->setWaitHook(m_waitHook);
    }
    if (l.module)
        l.module->setOffice({profileFolder(), profileUrl(), program()});
    else if (why)
        *why = l.failure;
    return l.module;
}

bool CalcOffice::moduleLoaded()
{
    return loaded().module != nullptr;
}

bool CalcOffice::ensureRunning(QString *why)
{
    OfficeModule *m = module(why);
    return m && m->ensureRunning(why);
}

bool CalcOffice::isConnected() const
{
    OfficeModule *m = loaded().module;
    return m && m->isConnected();
}

void CalcOffice::markBroken()
{
    if (OfficeModule *m = loaded().module)
        m->markBroken();
}

void CalcOffice::shutdown()
{
    if (OfficeModule *m = loaded().module)
        m->shutdown();
}

void CalcOffice::setWaitHook(std::function<void()> hook)
{
    m_waitHook = std::move(hook);
    // Kept in the instance so that a module loaded later gets it too.
    if (OfficeModule *m = loaded().module)
        m->setWaitHook(m_waitHook);
}

QString CalcOffice::profileFolder()
{
    // An empty chosen folder means the default "office" folder of the program folder.
    return chosenProfile().isEmpty() ? ProgramFolder::file(QStringLiteral("office")) : chosenProfile();
}

void CalcOffice::setProfileFolder(const QString &folder)
{
    chosenProfile() = folder;
}

QString CalcOffice::profileUrl()
{
    // cleanPath removes doubled and trailing separators first; FullyEncoded percent-encodes blanks
    // and non-ASCII characters of the path.
    return QUrl::fromLocalFile(QDir::cleanPath(profileFolder())).toString(QUrl::FullyEncoded);
}

QString CalcOffice::program()
{
    const QString own = qEnvironmentVariable("VQPO_SOFFICE");
    if (!own.isEmpty())
        return own;
    return QStringLiteral(VQPO_LO_PROGRAM_DIR "/soffice.bin");
}

std::unique_ptr<CalcWorkbook> CalcWorkbook::open(const QString &path, Opened *result, QString *reason)
{
    // The file is checked first, so opening a missing file never loads the office module; the
    // reason is then the path itself.
    if (!QFileInfo(path).isFile()) {
        if (result)
            *result = Opened::Missing;
        if (reason)
            *reason = path;
        return nullptr;
    }
    QString why;
    OfficeModule *m = CalcOffice::instance().module(&why);
    if (!m) {
        if (result)
            *result = Opened::NoOffice;
        if (reason)
            *reason = why;
        return nullptr;
    }
    return m->open(path, result, reason);
}
