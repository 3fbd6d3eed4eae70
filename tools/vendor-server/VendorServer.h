#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>

class QHttpServer;

// A small stand-in for the vendor's web server: answers GET requests under /vqpo/ and /oem/
// from a content folder, on 127.0.0.1 only (pages as HTML, reseller notices as text), the
// re-fetch of a template by name from the content's board page, and the fallback page
// /fallback/url with its own base address. Tests can fix the reply of a path or add handlers
// that answer from the query.
class VendorServer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain; charset=utf-8";
    };
    // Returns true when it answered the request.
    using Handler = std::function<bool(const QString &path, const QUrlQuery &query, Answer *answer)>;

    explicit VendorServer(const QString &contentDir = {}, QObject *parent = nullptr);
    ~VendorServer() override;

    // Binds 127.0.0.1 (port 0: a free one); returns the port, 0 on failure.
    quint16 listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    // http://127.0.0.1:<port>, the base URL paths are appended to.
    QUrl baseUrl() const;

    void setContentDir(const QString &dir) { m_content = dir; }
    void setFixedReply(const QString &path, const QByteArray &body, int status = 200);
    void clearFixedReplies() { m_fixed.clear(); }
    void addHandler(Handler handler) { m_handlers.push_back(std::move(handler)); }

    // Every request seen, as path?query, oldest first.
    const QStringList &requests() const { return m_requests; }

    // What the server answers for a path and query (also used without a socket).
    Answer answer(const QString &path, const QUrlQuery &query);

    // The decoding-file download /vqpo/code/code_down.asp: the reply kept for the page key
    // ("f") in vqpo/code/down/<key>.txt of the content folder, where a key of a page on this
    // machine is named without its scheme, host and port ("vqpo)demo)shop)orders-html.txt").
    // No file: "[NO]". A file may begin with "#STATUS n" (the HTTP status) and "#DELAY ms"
    // (the reply comes that much later; the server waits meanwhile) lines.
    Answer codeDown(const QUrlQuery &query);
    // The decoding-file refresh /vqpo/code/Code_refresh.asp: "[YN]" with the download's
    // version and script when the caller's version ("v") differs from it, else "[NN]".
    Answer codeRefresh(const QUrlQuery &query);
    // The name a page key's reply file has.
    static QString codeDownName(const QString &key);

signals:
    // Each request as it arrives: "METHOD path?query".
    void requested(const QString &line);

private:
    // /vqpo/board/qu_id.asp?nm=<name>: a page whose body is "name/id/alt" of the template the
    // board page lists under that name, or a text without "/" when it lists none.
    Answer templateByName(const QString &name) const;

    std::unique_ptr<QHttpServer> m_server;
    QString m_content;
    quint16 m_port = 0;
    QHash<QString, Answer> m_fixed;
    std::vector<Handler> m_handlers;
    QStringList m_requests;
};
