#pragma once

#include "waybill/WaybillRenderer.h"

#include <QObject>
#include <QPoint>
#include <memory>

class MainShell;
class TemplateEditor;
class TemplateRefetch;
class WaybillHost;
class WaybillOrder;

// The waybill templates as the main window holds them: the rendering of a row's slot, the
// custom items of a slot, and the answer to a missing template (message, view switch, re-fetch).
class WaybillTemplates : public QObject
{
    Q_OBJECT
public:
    WaybillTemplates(MainShell &shell, WaybillHost &host, QObject *parent = nullptr);
    ~WaybillTemplates() override;

    // Renders slot s for the order; senderKey is the order's seller key (an empty key takes the
    // last sender's, written back).
    WaybillRenderer::Result WriteDj(const QString &templateName, QString &senderKey, int s, const WaybillOrder &order);
    // Custom item N (slot N div 10, item N mod 10) from the template's custom-item file.
    void Zdy_Load(const QString &courier, int N);
    // After a page display that found the template missing: the order-list view, the message,
    // the view once more, and the re-fetch, each once.
    void templateMissing(const QString &name);
    void Template_refetch(const QString &name);

    TemplateRefetch *refetch() const { return m_refetch; }
    // The template editor on the preview (its panels are the main window's).
    TemplateEditor *editor() const { return m_editor; }

signals:
    // A right-button release on the form picture of slot s (not on an item): the preview's
    // menu opens there.
    void previewMenuRequested(int s, const QPoint &globalPos);

private:
    MainShell &m_shell;
    WaybillHost &m_host;
    TemplateRefetch *m_refetch;
    TemplateEditor *m_editor;
};
