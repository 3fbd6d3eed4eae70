#pragma once


#include <QByteArray>
#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;
class QTimer;

// The main window's command socket, in place of the DDE source of application "Vqpo" and topic
// "Form_Main": the launcher (or a second start of the program) hands a command to the running
// main program through it.
//
// Where it lives: a Unix socket named "<application>.<topic>.<user>" (so "Vqpo.Form_Main.alice")
// in a folder that only its owner may enter: "$XDG_RUNTIME_DIR/vqpo" when the runtime folder is
// set, else "vqpo" in the user's own cache folder (never the shared temporary folder, where
// another user could take the name first). The folder is created with mode 0700; an existing
// one is used only when it is a real folder (not a link) owned by the user, and is set back
// to 0700.
//
// Protocol, one command per connection:
//   1. the client connects and writes a 4-byte big-endian length n (0 to MaxCommandBytes)
//      followed by n bytes: the command as UTF-8 text (no NUL character; the empty command
//      only brings the window up), or the quit request "\0quit" (CommandMessage);
//   2. the server answers one line and closes the connection:
//        "OK\n"  the command was accepted and goes to Form_LinkExecute, or the quit request
//                to quitRequested (the work starts after the answer has been sent, so the
//                client never waits for a message box);
//        "NO\n"  the message was refused: a length above the limit, text that is not UTF-8 or
//                holds NUL, or bytes after the command. Nothing is done.
//   A peer whose user differs from the server's gets no answer: the connection is closed at
//   once. A request whose client has closed its end before it was read (it gave up waiting for
//   a busy program) is not carried out. A message not complete within TimeoutMs is dropped the same way, and so is the
//   oldest unfinished one when MaxConnections are unfinished, so that clients that never
//   finish cannot lock out the launcher.
//
// Accepted requests are queued and handed on one at a time: the next one only after the
// handler of the previous one has returned, and never while a wait runs (a Delay, a message
// box, a request to a server: any nested event loop), however many arrive meanwhile. A
// command equal to one still waiting is not queued twice but moves to the end (a burst of the
// same hand-overs is handled once, the last one asked for last); past MaxQueued different waiting commands a command is refused ("NO"). A quit
// request is not queued: it is delivered at the next turn of any event loop, waits included.
class CommandServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxCommandBytes = 32 * 1024;
    static constexpr int TimeoutMs = 2000;
    static constexpr int MaxConnections = 64;
    static constexpr int MaxQueued = 256;
    // Connections the system holds for the program while it is busy (the listen backlog).
    static constexpr int Backlog = 256;

    explicit CommandServer(QObject *parent = nullptr);
    ~CommandServer() override;

    // The folder of the user's command sockets, created (mode 0700) when missing; "" when no
    // safe folder can be had.
    static QString socketFolder();
    // The socket path of an application and topic for the current user; "" without a folder.
    static QString socketPath(const QString &application = QStringLiteral("Vqpo"),
                              const QString &topic = QStringLiteral("Form_Main"));

    // Starts listening. False when the folder is not safe or another program already listens
    // on the path (a socket left by a program that ended is replaced).
    bool listen(const QString &path = socketPath());
    // After a failed listen(): another program serves the path (a second start of the program).
    bool servedElsewhere() const { return m_servedElsewhere; }
    void close();
    bool isListening() const;
    QString serverPath() const;

    // The user whose peers are served; the server's own user unless changed.
    void setAllowedUid(uint uid) { m_allowedUid = uid; }

    // Accepted requests not yet handed on.
    int queued() const { return int(m_queue.size()); }
    // Connections whose request is not complete yet.
    int unfinished() const { return int(m_arrival.size()); }

signals:
    // An accepted command, delivered after its answer has been sent.
    void commandReceived(const QString &command);
    // The quit request of an installer that replaces the program (same user only, as every
    // request), delivered after its answer has been sent.
    void quitRequested();

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    void finish(QLocalSocket *socket, const QByteArray &answer);
    bool enqueue(const QString &command, bool quit);
    bool canHandOn() const;
    void handOnNext();

    QHash<QLocalSocket *, QByteArray> m_pending;
    // Unfinished connections, oldest first.
    QList<QLocalSocket *> m_arrival;
    QList<QString> m_queue;
    bool m_servedElsewhere = false;
    bool m_handing = false;
    QTimer *m_handOn;
    uint m_allowedUid;
    // Last, so that it goes first: its sockets still find the table above when they go.
    QLocalServer m_server;
};
