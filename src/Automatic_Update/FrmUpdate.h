#pragma once

#include "Automatic_Update/ComponentList.h"
#include "Automatic_Update/Edition.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class ClickLabel;
class InetTransfer;
class QLabel;
class QPushButton;

// The installer's window: it ends the programs it replaces, then, on the install button (or at
// once for "REFRESH" in the edition that reads it), walks its nine items: a component that is
// missing is downloaded (nothing is registered on this system), the setup program is always
// downloaded, kept only when it arrived whole, and started; then the installer ends.
class FrmUpdate : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QStringList arguments; // the command line, without the program name
        QString downloadServer = Edition::DownloadServer;
        int closeWaitMs = 10000; // how long each replaced program is waited for
    };

    FrmUpdate(const Edition &edition, const Options &options, QWidget *parent = nullptr);
    ~FrmUpdate() override;

    void Form_Load();
    bool hasEnded() const { return m_ended; }

    void Command_refresh_Click();
    void Command2_Click();
    void CheckNext();
    void Inet1_StateChanged(int state);
    void RunUpdate(const QString &path);
    void Label2_Click();

    // The state text of a transfer state ("" for a state without one).
    QString stateText(int state) const;
    // The percentage shown after `received` bytes of `announced`: whole, halves to even.
    static QString percentText(qint64 received, qint64 announced);

    const ComponentList &components() const { return m_lists; }
    int item() const { return m_item; }

    QPushButton *Command_refresh = nullptr;
    QLabel *Label_v = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label5 = nullptr; // only in the edition that names the web site
    ClickLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QWidget *Picture_http = nullptr;
    QLabel *Label_http_state = nullptr;
    QLabel *Label_http_state2 = nullptr;
    QWidget *Picture1 = nullptr;
    QLabel *Image1 = nullptr;
    InetTransfer *Inet1 = nullptr;

signals:
    // A state text shown, a percentage shown (the walk as the user sees it), and the end.
    void stateShown(const QString &text);
    void percentShown(const QString &text);
    void ended();

protected:
    void closeEvent(QCloseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showState(const QString &text);
    void completeFile();
    void transferFailed();
    void endProgram();

    const Edition &m_edition;
    Options m_options;
    ComponentList m_lists;
    int m_item = 0;
    bool m_ended = false;
};
