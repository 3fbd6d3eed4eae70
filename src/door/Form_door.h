#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class CommandServer;
class QLabel;
class VbTimer;

// The launcher's one window, "Velto打单-小贴士", and the launcher itself: every outside start
// of the system passes through it. Form_Load carries out a command word (data folders,
// right-click menu files, file associations, help program, updater) or hands any other text to
// the main program: over the command socket when it runs, else by starting it with the text;
// a running program that refuses the text or does not answer in time is busy, which the user
// is told (a second main program never starts beside it).
// Each run handles one command and ends 8 s after the window was made ("FIRST" ends itself), or
// when the seller closes its message, should one still be open then: a refused hand-over is
// read, never taken away by the clock.
//
// While it runs the launcher listens on a socket of its own (socketPath()) for the installer's
// quit request.
class Form_door : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QStringList arguments; // the command line, without the program name
        // The launcher's waits (Delay's meaning: window events go on); tests record them.
        std::function<void(double seconds)> wait;
    };

    explicit Form_door(const Options &options, QWidget *parent = nullptr);
    ~Form_door() override;

    // The load handler: takes the command text and carries it out. Every step that fails is
    // passed over silently.
    void Form_Load();
    // Whether the run has ended (the end timer, "FIRST", a quit request, the window closed).
    bool hasEnded() const { return m_ended; }

    // The command text: the command line's arguments joined by a blank, blanks trimmed.
    static QString commandText(const QStringList &arguments);
    static const QStringList &Door_Tips();
    // The socket this launcher listens on for the quit request.
    static QString socketPath();

    // The operations of the command words; they pass a failure on as VbError.
    void IE_Menu_Create();
    // False when nothing could be associated (the launcher's own path cannot be read).
    bool file_gl();
    void StartMain();
    // One exchange with the running main program; throws when it did not take the text: error
    // 282 when no main program runs, 285 when it refused the text, 286 when it did not answer.
    void SendToMain(const QString &text);

    QLabel *Label_ts = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    // The command text for the whole run (the hidden text box of the other desktop).
    QString TxtDDE;
    VbTimer *Timer_end = nullptr;
    VbTimer *Timer_ys = nullptr;

signals:
    // The run is over: the program ends (and any wait or message still open goes with it).
    void ended();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void Timer_ys_Timer();
    void Timer_end_Timer();
    void makeDataFolders();
    void clearCodeFolder();
    void startHelp();
    void replaceUpdater();
    void showMessage(const QString &text);
    // The launcher's message boxes; the run does not end while one is open.
    void message(const QString &text, int style, const QString &title);
    void wait(double seconds);
    void endProgram();

    Options m_options;
    CommandServer *m_quitServer = nullptr;
    bool m_ended = false;
    int m_messagesOpen = 0;
    // The end timer fired while a message was open: the run ends when the last one is closed.
    bool m_endDue = false;
};
