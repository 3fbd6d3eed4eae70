#pragma once

#include <QString>
#include <QStringList>

// The installer is built twice; the two editions differ only in these constants.
struct Edition
{
    QString name;           // the edition line: name + " 专用安装程序"
    QString caption;        // the window's caption
    QString buttonCaption;  // the install button
    QString contactLine;    // Label1
    bool siteLine = false;  // Label5, the maker's web site
    QString setupServerPath; // item 9 on the download server
    QString setupFileName;   // item 9 as it is kept and started
    // The programs that the installer replaces and therefore asks to end first, by the name
    // they listen under on the command socket (the window titles of the other desktop).
    QStringList closeCaptions;
    bool readsRefresh = false; // the command line "REFRESH" starts the walk at once

    static const Edition &vqru_install_zs_vqpo();
    static const Edition &Vqpo_setup_tbrn();

    // The maker's download server (the items' paths are appended), web site and contact number.
    static const QString DownloadServer;
    static const QString MakerSite;
    static const QString MakerContact;
};
