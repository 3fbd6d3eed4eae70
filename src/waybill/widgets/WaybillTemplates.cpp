/*
 * Holds the main window's template services: a TemplateRefetch and a TemplateEditor, both children
 * of this object. The refetcher's templateStored is passed on to the host. The editor's
 * missing-template callback shows the warning and starts a re-fetch through this object.
 * Right-button releases on the form pictures of slots 0–9 are re-emitted as previewMenuRequested.
 * WriteDj and Zdy_Load check their slot range and then hand the work to WaybillRenderer and
 * CustomItems.
 */
#include "waybill/widgets/WaybillTemplates.h"

#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "waybill/CustomItems.h"
#include "waybill/widgets/SlotView.h"
#include "waybill/widgets/TemplateEditor.h"
#include "waybill/TemplateRefetch.h"
#include "waybill/WaybillHost.h"
#include "waybill/WaybillSlot.h"

WaybillTemplates::WaybillTemplates(MainShell &shell, WaybillHost &host, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_host(host)
    , m_refetch(new TemplateRefetch(
          shell, [&host] { return host.serverUrl(); }, this))
    , m_editor(nullptr)
{
    connect(m_refetch, &TemplateRefetch::templateStored, this,
            [this](const QString &name) { m_host.templateStored(name); });
    // A save that finds the item file gone: the warning, then the re-fetch.
    m_editor = new TemplateEditor(
        shell, host,
        [this](const QString &name) {
            m_shell.msgBox(QStringLiteral("快递单据模版-") + name +
                               QStringLiteral(" 文件丢失，点[确定]后,软件将尝试下载！"),
                           MsgBoxStyle::Exclamation, QStringLiteral("Velto打单-提醒"));
            Template_refetch(name);
        },
        this);
    for (int s = 0; s < 10; ++s) {
        // A slot without a view gets no connection and so never requests the menu.
        if (SlotView *v = host.slotView(s)) {
            connect(v, &SlotView::pictureMouseUp, this,
                    [this](int slot, Qt::MouseButton button, const QPoint &globalPos) {
                        if (button == Qt::RightButton)
                            emit previewMenuRequested(slot, globalPos);
                    });
        }
    }
}

WaybillTemplates::~WaybillTemplates() = default;

WaybillRenderer::Result WaybillTemplates::WriteDj(const QString &templateName, QString &senderKey, int s,
                                                  const WaybillOrder &order)
{
    // An index outside 0–9 returns Missing without touching the host.
    if (s < 0 || s > 9)
        return WaybillRenderer::Result::Missing;
    return WaybillRenderer::WriteDj(m_host.slot(s), templateName, senderKey, order, m_host.renderSettings(), m_host);
}

void WaybillTemplates::Zdy_Load(const QString &courier, int N)
{
    // N splits into slot N / CustomItems and item N % CustomItems. With CustomItems = 10, N = 37
    // is slot 3, item 7, and the largest allowed N is 99.
    if (N < 0 || N >= 10 * WaybillSlot::CustomItems)
        return;
    CustomItems::Zdy_Load(m_host.slot(N / WaybillSlot::CustomItems).Label_zdy[N % WaybillSlot::CustomItems], courier,
                          N);
}

void WaybillTemplates::templateMissing(const QString &name)
{
    // The view is switched before and after the message, with half-second waits, and only then is
    // the template fetched again.
    m_shell.switchView(0);
    m_shell.msgBox(QStringLiteral("快递单据模版-") + name + QStringLiteral(" 文件丢失，点[确定]后,软件将尝试下载！"),
                   MsgBoxStyle::Exclamation, QStringLiteral("Velto打单-提醒"));
    m_shell.wait(0.5);
    m_shell.switchView(0);
    m_shell.wait(0.5);
    Template_refetch(name);
}

void WaybillTemplates::Template_refetch(const QString &name)
{
    m_refetch->Template_refetch(name);
}
