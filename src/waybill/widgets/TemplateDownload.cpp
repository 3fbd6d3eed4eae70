/*
 * Runs the template download behind the two service-panel buttons. A click asks the server's
 * version gate over HTTP; when the first button shows the armed caption, it disables both buttons
 * and asks the panel's web page for its ticked inputs. The page answers later through a callback,
 * and a timeout timer races it: a shared run counter lets whichever comes first end the run and
 * makes the other do nothing. download stores each acceptable template, names the failures, and on
 * any success sets the guide flag, refreshes the template list and closes the panel; each of its
 * paths calls end.
 */
#include "waybill/widgets/TemplateDownload.h"

#include "common/ErrLog.h"
#include "common/Http.h"
#include "common/VbError.h"
#include "ui/DiskFull.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/WebView.h"
#include "waybill/TemplateFiles.h"
#include "waybill/TemplateHost.h"
#include "waybill/widgets/TemplateList.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

// Caption of every message box of the download.
const QString Title = QStringLiteral("提示");
// Shown on both buttons once the version gate passed; end compares against it to arm a button
// again.
const QString Busy = QStringLiteral("正在下载... ...");
constexpr int NameWidth = 50; // Delivery_Name

} // namespace

TemplateDownload::TemplateDownload(MainShell &shell, TemplateHost &host, TemplateList &list, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_host(host)
    , m_list(list)
{
    // Both buttons share one handler; the index passed along is not used.
    for (int i = 0; i < 2; ++i)
        connect(m_host.servicePanel().scts[i], &QPushButton::clicked, this, [this, i] { scts_Click(i); });
}

QString TemplateDownload::tickedScript()
{
    // Collects every checked input element of the page in page order, with a missing attribute
    // given as an empty string, and returns the array as one JSON string for parseTicked.
    return QStringLiteral("(function(){var r=[];var l=document.getElementsByTagName('input');"
                          "for(var i=0;i<l.length;i++){var e=l[i];if(e.checked){"
                          "r.push({name:e.getAttribute('name')||'',id:e.getAttribute('id')||'',"
                          "alt:e.getAttribute('alt')||''});}}return JSON.stringify(r);})()");
}

QList<TemplateListing> TemplateDownload::parseTicked(const QString &json)
{
    QList<TemplateListing> ticked;
    // Text that is not a JSON array gives an empty array, so the list comes back empty and
    // download asks the user to tick something.
    const QJsonArray entries = QJsonDocument::fromJson(json.toUtf8()).array();
    for (const QJsonValue &v : entries) {
        const QJsonObject o = v.toObject();
        ticked.append({o.value(QStringLiteral("name")).toString(), o.value(QStringLiteral("id")).toString(),
                       o.value(QStringLiteral("alt")).toString()});
    }
    return ticked;
}

bool TemplateDownload::isStorableName(const QString &name)
{
    // An empty name is refused even if the folder rules allow it; the length is counted in QString
    // units, so a 51-unit name is refused.
    return TemplateFiles::isValidName(name) && !name.isEmpty() && name.size() <= NameWidth;
}

void TemplateDownload::scts_Click(int)
{
    // The version request and the downloads wait with window events going on: one run at a time.
    if (m_running)
        return;
    // Set before any wait, so a click arriving while the version request or the page answer is
    // pending returns at once.
    m_running = true;
    // Stays false when the body returns early or throws, which ends the run right after the trap.
    bool goesOn = false;
    trap("137", [&] {
        Http http;
        const QString version = m_host.updateRecord().value(0);
        QUrl gate(m_host.serverUrl() + QStringLiteral("/vqpo/fangwei.asp"));
        // The version is percent-encoded so a blank or "&" in it cannot break the query.
        gate.setQuery(QStringLiteral("ver=") + QString::fromLatin1(QUrl::toPercentEncoding(version)), QUrl::StrictMode);
        const Http::Reply answer = http.get(gate, Http::Body::TextPage, m_timeoutMs);
        if (!answer.ok)
            throw VbError(35761, QStringLiteral("fangwei: ") + answer.error);
        const QString reply = answer.text();
        // A reply the host's check takes up ends the run without a download.
        if (m_host.Server_Reply_Check(reply))
            return;
        if (reply == QStringLiteral("ERRVER")) {
            m_shell.msgBox(QStringLiteral("当前版本无法下载快递单模版！\r\n请下载最新版本！"),
                           MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation, Title);
            // Only a web address goes to the desktop's browser.
            const QUrl page(m_host.updateRecord().value(3));
            if (page.scheme() == QLatin1String("http") || page.scheme() == QLatin1String("https"))
                QDesktopServices::openUrl(page);
            return;
        }
        const ServicePanelParts www = m_host.servicePanel();
        // A first button that no longer shows the armed caption ends the run here.
        if (!TemplateList::isArmed(www.scts[0]->text()))
            return;
        for (QPushButton *b : www.scts) {
            b->setText(Busy);
            b->setEnabled(false);
        }
        goesOn = true;
    });
    if (!goesOn) {
        end();
        return;
    }
    // The ticked entries of the page, read in the page; the run goes on in the answer.
    QWidget *view = m_host.servicePanel().view;
    // A view that is no web frame has no ticks to read; the empty list makes download tell the
    // user to tick first and arm the buttons again.
    if (!qobject_cast<WebFrame *>(view)) {
        download({});
        return;
    }
    // A page that never answers (it went away meanwhile) ends the run after a while.
    const int run = ++m_run;
    QPointer<TemplateDownload> alive(this);
    // The guard covers a downloader destroyed before the page answered; raising m_run makes the
    // pending timeout do nothing.
    WebView::evaluate(view, tickedScript(), this, [alive, run](const QVariant &v) {
        if (alive && alive->m_running && alive->m_run == run) {
            ++alive->m_run;
            alive->download(parseTicked(v.toString()));
        }
    });
    // The context object drops the timer call if this downloader is destroyed first.
    QTimer::singleShot(m_timeoutMs, this, [this, run] {
        if (m_running && m_run == run) {
            ++m_run;
            Err_Log(QStringLiteral("137"), 35761, QStringLiteral("the board page gave no answer"));
            end();
        }
    });
}

void TemplateDownload::download(const QList<TemplateListing> &ticked)
{
    const ServicePanelParts www = m_host.servicePanel();
    QStringList stored, failed;
    // A template the full disk kept out is told once, after the list of those not downloaded.
    DiskFullNotice diskFull = diskFullNotice(m_shell);
    trap("137", [&] {
        Http http;
        for (const TemplateListing &t : ticked) {
            // The progress text carries the prefix end looks for to arm the button again.
            www.scts[0]->setText(QStringLiteral("提示：正在下载单据模版文件 ") + t.name + QStringLiteral(" ... ..."));
            // A name that cannot name the files or the row is refused; the others go on.
            if (!isStorableName(t.name)) {
                m_shell.msgBox(QStringLiteral("快递单据模版名称[") + t.name +
                                   QStringLiteral("]不能作为模版名称，这个模版没有下载！"),
                               MsgBoxStyle::OKOnly + MsgBoxStyle::Critical, Title);
                failed << t.name;
                continue;
            }
            // An empty reason means both files arrived; any other text is logged with the name.
            const QString why = TemplatePair::download(http, m_host.serverUrl(), t);
            if (why.isEmpty()) {
                stored << t.name;
                m_host.markCourierListsStale();
            } else {
                failed << t.name;
                Err_Log(QStringLiteral("137"), 0, t.name + QStringLiteral(": ") + why);
            }
        }
    });

    // Checked after the loop, which did nothing for an empty list.
    if (ticked.isEmpty()) {
        m_shell.msgBox(QStringLiteral("先勾选需要下载模版，再点下载!"), MsgBoxStyle::Critical, Title);
        for (QPushButton *b : www.scts) {
            b->setText(TemplateList::armedCaption());
            b->setEnabled(true);
        }
        end();
        return;
    }
    if (!failed.isEmpty()) {
        m_shell.msgBox(QStringLiteral("下列快递单据模版没有下载成功：\r\n") + failed.join(QStringLiteral("\r\n")) +
                           QStringLiteral("\r\n请稍后再试！"),
                       MsgBoxStyle::Exclamation, Title);
        diskFull.tellNow();
    }
    if (stored.isEmpty()) {
        // Nothing arrived: the page stays, armed, for another try.
        for (QPushButton *b : www.scts) {
            b->setText(TemplateList::armedCaption());
            b->setEnabled(true);
        }
        end();
        return;
    }
    m_shell.msgBox(QStringLiteral("单据模版下载完成!"), MsgBoxStyle::Exclamation, Title);
    trap("137", [&] {
        QStringList &flags = m_shell.softSetFlags();
        // The flag list is padded with "0" so index 3 exists; a list of two entries becomes four
        // before the fourth is set.
        while (flags.size() < 4)
            flags << QStringLiteral("0");
        flags[3] = QStringLiteral("1");
        m_shell.SoftSet_Save();
        m_shell.setGuideStep(0);
    });
    m_list.Command_act_mb_Click(2);
    // An empty caption matches neither Busy nor the progress prefix, so end leaves these buttons
    // blank instead of arming them.
    for (QPushButton *b : www.scts) {
        b->setEnabled(true);
        b->setText(QString());
    }
    m_host.closeServicePanel();
    end();
}

void TemplateDownload::end()
{
    // The buttons work again whatever happened; one still showing progress is armed again.
    for (QPushButton *b : m_host.servicePanel().scts) {
        b->setEnabled(true);
        if (b->text() == Busy || b->text().startsWith(QStringLiteral("提示：正在下载单据模版文件 ")))
            b->setText(TemplateList::armedCaption());
    }
    // Cleared before the signal, so a receiver may start a new run.
    m_running = false;
    emit finished();
}
