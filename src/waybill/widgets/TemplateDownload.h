#pragma once

#include "waybill/TemplatePair.h"

#include <QList>
#include <QObject>

class MainShell;
class TemplateHost;
class TemplateList;

// The template download from the vendor's board page in the service tab: a click on an armed
// download button `scts` asks the version gate, reads the ticked templates of the page, and
// stores each one's pair of files with its Delivery_list row, kept only when both files
// arrived whole; then it reports by name, refreshes the courier lists and closes the panel.
class TemplateDownload : public QObject
{
    Q_OBJECT
public:
    TemplateDownload(MainShell &shell, TemplateHost &host, TemplateList &list, QObject *parent = nullptr);

    // The click of either download button (the index is not used). A click while a run is
    // under way does nothing.
    void scts_Click(int index);
    bool isRunning() const { return m_running; }

    // The ticked templates of the board page: the script gives a JSON array of
    // {name, id, alt}; parseTicked reads it.
    static QString tickedScript();
    static QList<TemplateListing> parseTicked(const QString &json);
    // Whether a name from the board can be a template: a file name of the template folder that
    // fits Delivery_Name (50 characters).
    static bool isStorableName(const QString &name);

    void setRequestTimeout(int ms) { m_timeoutMs = ms; }

signals:
    // A run ended (after its messages).
    void finished();

private:
    // Steps from the ticked list on; the buttons are disabled and show progress.
    void download(const QList<TemplateListing> &ticked);
    void end();

    MainShell &m_shell;
    TemplateHost &m_host;
    TemplateList &m_list;
    bool m_running = false;
    int m_run = 0; // the run whose page answer is awaited
    int m_timeoutMs = 30000;
};
