/*
 * Adds three buttons to the host's courier panel and sends each click to one action: delete the
 * selected template, open the download page, or refill the courier lists. Each action is passed to
 * trap with its own code, and deleteSelected reports its failures by throwing VbError. The names
 * come from a requeried walk of the host's courier recordset. A delete removes the matching rows
 * and the template's three files, then refreshes. A refresh shows the names and, only when the
 * recordset has no rows at all, offers a download through Label_set_Click(7).
 */
#include "waybill/widgets/TemplateList.h"

#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/VbError.h"
#include "ui/widgets/Controls.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/TemplateFiles.h"
#include "waybill/TemplateHost.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>

TemplateList::TemplateList(MainShell &shell, TemplateHost &host, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_host(host)
{
    // The buttons stack down the panel at 60 + 360·i twips, so their tops are 60, 420 and 780, and
    // a height of 345 leaves 15 twips between them.
    const std::array<const char *, 3> captions{"删除模版", "下载模版", "刷新列表"};
    QWidget *panel = m_host.courierPanel();
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(captions[i]), panel);
        b->setObjectName(arrayName("Command_act_mb", i));
        Twips::setGeometry(b, 60, 60 + 360 * i, 975, 345);
        // i is captured by value, so each button keeps its own index after the loop ends.
        connect(b, &QPushButton::clicked, this, [this, i] { Command_act_mb_Click(i); });
        Command_act_mb[i] = b;
    }
}

void TemplateList::Command_act_mb_Click(int index)
{
    switch (index) {
    case 0:
        trap("11", [&] { deleteSelected(); });
        break;
    case 1:
        trap("12", [&] { openDownloadPage(); });
        break;
    case 2:
        trap("14", [&] { refresh(); });
        break;
    default:
        break;
    }
}

QStringList TemplateList::installedNames()
{
    QStringList names;
    Recordset *rs = m_host.courierRecordset();
    // A missing or closed recordset gives an empty list, which refresh then treats as no templates
    // installed.
    if (!rs || !rs->isOpen())
        return names;
    // Rows stored through other statements since the last walk are listed too.
    rs->Requery();
    for (; !rs->isEOF(); rs->MoveNext()) {
        // Rows marked deleted but still in the set are skipped, so a name removed by
        // deleteSelected does not reappear.
        if (rs->isDeleted())
            continue;
        const QString name = rs->text(QStringLiteral("Delivery_Name"));
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

void TemplateList::deleteSelected()
{
    const QString name = m_host.selectedTemplate();
    // A name from the server that would leave the template folder deletes nothing at all.
    if (!TemplateFiles::isValidName(name)) {
        m_shell.msgBox(QStringLiteral("模版名称[") + name + QStringLiteral("]不能作为文件名，模版没有删除！"),
                       MsgBoxStyle::Critical, QStringLiteral("Velto打单"));
        // The message comes before the throw, and neither rows nor files have been touched yet.
        throw VbError::badFileName(name);
    }
    Recordset *rs = m_host.courierRecordset();
    if (!rs || !rs->isOpen())
        throw VbError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    rs->Requery();
    // Every row with the name is deleted, duplicates included, not only the first.
    for (; !rs->isEOF(); rs->MoveNext()) {
        if (!rs->isDeleted() && rs->text(QStringLiteral("Delivery_Name")) == name)
            rs->Delete();
    }
    for (const QString &extension : {TemplateFiles::ItemExtension, TemplateFiles::PictureExtension,
                                     TemplateFiles::CustomExtension}) {
        const QString path = TemplateFiles::filePath(name, extension);
        // A file that is not there is skipped. A file that cannot be removed throws, so later
        // files and the refresh are not reached.
        if (QFileInfo(path).isFile() && !QFile::remove(path))
            throw VbError::pathAccess(path);
    }
    refresh();
}

void TemplateList::openDownloadPage()
{
    const ServicePanelParts www = m_host.servicePanel();
    www.panel->show();
    www.panel->raise();
    www.strip->show();
    www.strip->raise(); // over the page
    m_host.hidePageArrows();
    for (QPushButton *b : www.scts)
        b->setText(armedCaption());
    // The service tab navigates only when updateRecord holds at least four entries; otherwise the
    // panel is only shown.
    if (m_host.updateRecord().size() >= 4)
        m_host.navigateServiceTab(m_host.serverUrl() + QStringLiteral("/vqpo/board/down_board.html"));
    // The download button shakes to draw the eye, and ends where it started.
    QPushButton *button = www.scts[0];
    // Offsets from the start run -1000, +1000, -1000, … +1000, then 0, because the nine moves sum
    // to zero. The eight waits of 0.06 s come between moves, none after the last.
    const int moves[] = {-1000, 2000, -2000, 2000, -2000, 2000, -2000, 2000, -1000};
    for (int i = 0; i < 9; ++i) {
        Twips::setLeft(button, Twips::left(button) + moves[i]);
        if (i < 8)
            m_shell.wait(0.06);
    }
}

void TemplateList::refresh()
{
    const QStringList names = installedNames();
    m_host.showCourierLists(names);
    if (names.isEmpty()) {
        Recordset *rs = m_host.courierRecordset();
        // Names can be empty while rows exist (all names blank). The prompt appears only when the
        // recordset is closed or has zero rows, and only a Yes opens the download setting.
        const bool rows = rs && rs->isOpen() && rs->RecordCount() > 0;
        if (!rows &&
            m_shell.msgBox(QStringLiteral("您还没有下载快递单据模版！现在下载吗？"),
                           MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation,
                           QStringLiteral("Velto打单-提醒")) == MsgBoxAnswer::Yes)
            m_host.Label_set_Click(7);
    }
}
