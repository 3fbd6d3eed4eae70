#pragma once

#include <QObject>
#include <array>

class MainShell;
class QPushButton;
class TemplateHost;

// The installed templates (the rows of Delivery_list with their files in data/delivery): the
// buttons `Command_act_mb` in the courier picker delete the selected template, open the
// download page in the service tab, and refill the three courier lists.
class TemplateList : public QObject
{
    Q_OBJECT
public:
    TemplateList(MainShell &shell, TemplateHost &host, QObject *parent = nullptr);

    // The download buttons' caption while they are armed.
    static QString armedCaption() { return QStringLiteral("选择之后点此【下载单据】"); }
    static bool isArmed(const QString &caption) { return caption.contains(QStringLiteral("【下载单据】")); }

    // 0 "删除模版", 1 "下载模版", 2 "刷新列表", in the courier picker.
    std::array<QPushButton *, 3> Command_act_mb{};

    // 0 deletes the selected template, 1 opens the download page, 2 refills the lists; any
    // other index does nothing.
    void Command_act_mb_Click(int index);

    // The names of Delivery_list, in the table's order, empty ones left out.
    QStringList installedNames();

private:
    void deleteSelected();
    void openDownloadPage();
    void refresh();

    MainShell &m_shell;
    TemplateHost &m_host;
};
