#include "capture/widgets/ServiceTab.h"

#include "capture/widgets/BrowserPanes.h"
#include "capture/DecodingFiles.h"
#include "capture/CaptureHost.h"
#include "ui/widgets/WebView.h"
#include "common/ErrLog.h"
#include "common/Http.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "common/WholeFile.h"
#include "ui/DiskFull.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

namespace {

const QString CodeIdFile = QStringLiteral("data/code/CODE_id.txt");

} // namespace

ServiceTab::ServiceTab(MainShell &shell, CaptureHost &host, BrowserPanes &panes, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_host(host)
    , m_panes(panes)
{
    Command_refrshcode = new QPushButton(QStringLiteral("刷新解码文件"), m_panes.Picture_www[0]);
    Command_refrshcode->setObjectName(QStringLiteral("Command_refrshcode"));
    Command_refrshcode->hide();
    connect(Command_refrshcode, &QPushButton::clicked, this, [this] {
        const DiskFullNotice diskFull = diskFullNotice(m_shell);
        trap("18", [&] { Code_Refresh(); });
    });

    auto *view = qobject_cast<WebFrame *>(m_panes.WebBrowser_www[0]);
    if (!view)
        return;
    connect(view, &WebFrame::loadEnded, this, [this, view](const QString &url, bool arrivedWhole) {
        if (!arrivedWhole) {
            pageCompleted(url, false, QString());
            return;
        }
        // The body's text; a text reply comes wrapped in the page the browser makes of it.
        WebView::pageText(view, this, [this, url](const QString &text) { pageCompleted(url, true, text); });
    });
}

void ServiceTab::pageCompleted(const QString &url, bool succeeded, const QString &text)
{
    // An error page or a refused load says nothing about the server's files.
    if (succeeded) {
        if (url.contains(QStringLiteral("qu_id"))) {
            // The template re-fetch reads its reply itself.
        } else if (url.contains(QStringLiteral("refreshcode"))) {
            // The id list arrived whole: the server answers in this run.
            m_host.setServerOk();
            idListPage(text);
        } else {
            emit otherPageCompleted(url);
        }
    }
    emit pageHandled(url);
}

void ServiceTab::idListPage(const QString &text)
{
    // Each statement on its own: a failing one is passed over.
    const QString list = TextFile::toCrLf(text);
    QString stored;
    bool had = false;
    quietTrap([&] {
        const QString file = ProgramFolder::file(CodeIdFile);
        if (QFile::exists(file)) {
            stored = TextFile::read(file, &had);
            if (stored.endsWith(QStringLiteral("\r\n")))
                stored.chop(2);
        }
    });
    if (had && stored == list)
        return;
    // A file fetched since the program started is current whatever the list says (the list
    // page may arrive after the first capture of a fresh folder).
    if (m_host.serverOk())
        quietTrap([&] { deletePageDecodingFiles(m_fetched); });
    quietTrap([&] {
        // A list that cannot be stored (a full disk) leaves the old one, and a line in the log.
        if (WriteFailure why; !TextFile::writeOneLine(ProgramFolder::file(CodeIdFile), list, &why)) {
            const VbError e = why.error();
            Err_Log(QStringLiteral("WebBrowser_www_DocumentComplete"), e.number(), e.description());
        }
    });
}

void ServiceTab::deletePageDecodingFiles(const QSet<QString> &keep)
{
    QDir code(ProgramFolder::file(QStringLiteral("data/code")));
    code.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    code.setNameFilters({QStringLiteral("http*")});
    for (const QString &name : code.entryList()) {
        const bool pair = name.endsWith(QStringLiteral(".dat")) || name.endsWith(QStringLiteral(".ver"));
        if (pair && keep.contains(name.chopped(4)))
            continue;
        QFile::remove(code.filePath(name));
    }
}

QString ServiceTab::Code_Refresh()
{
    QString result;
    trap("19", [&] {
        m_host.showProgress(QStringLiteral("提示：正在检查解码文件是否存在最新版本... ..."));
        const QString key = m_host.pageCommand();
        // Only a key that names a file of data/code is asked for.
        if (!DecodingFiles::canStore(key)) {
            m_host.hideProgress();
            throw VbError::badFileName(key);
        }
        QString version = QStringLiteral("0");
        const QString verFile = DecodingFiles::verPath(key);
        if (QFileInfo(verFile).isFile())
            version = TextFile::readFirstLine(verFile);

        QUrl url(m_host.serverUrl() + QStringLiteral("/vqpo/code/Code_refresh.asp"));
        const auto encoded = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
        url.setQuery(QStringLiteral("ver=") + encoded(m_host.programVersion()) + QStringLiteral("&f=") + encoded(key) +
                         QStringLiteral("&v=") + encoded(version),
                     QUrl::StrictMode);
        Http http;
        const Http::Reply answer = http.get(url, Http::Body::Script, m_timeoutMs);
        if (!answer.ok || answer.status != 200)
            throw VbError(35761, QStringLiteral("Code_refresh: %1")
                                     .arg(answer.ok ? QStringLiteral("HTTP %1").arg(answer.status) : answer.error));
        const QString reply = answer.text();
        if (m_host.Server_Reply_Check(reply))
            return;
        const QString tag = reply.left(4);
        if (tag == QStringLiteral("[YN]")) {
            const qsizetype bar = reply.indexOf(u'|');
            if (bar < 0) {
                m_host.hideProgress();
                throw VbError(13, QStringLiteral("Code_refresh: a [YN] reply without \"|\""));
            }
            const QString newVersion = reply.mid(4, bar - 4);
            const QString script = reply.mid(bar + 1);
            if (WriteFailure why; !DecodingFiles::save(key, newVersion, script, &why))
                throw why.error();
            fileFetched(key);
            emit decodingScriptRefreshed(QString(script).remove(QStringLiteral("\r\n")));
            m_host.hideProgress();
            result = QStringLiteral("OK");
        } else if (tag == QStringLiteral("[NN]")) {
            m_host.hideProgress();
            m_shell.msgBox(QStringLiteral("解码文件已经是最新版本!"), MsgBoxStyle::Information, QStringLiteral("提示"));
        }
    });
    return result;
}
