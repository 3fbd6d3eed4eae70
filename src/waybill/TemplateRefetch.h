#pragma once

#include "waybill/TemplatePair.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

class MainShell;
class QNetworkAccessManager;

// `Template_refetch`: a template whose files went missing is asked of the vendor's server by its
// name ("/vqpo/board/qu_id.asp?nm=" name "&t=" seconds since midnight) and the call returns at
// once. When the reply page has come, its body ("name/id/alt") names the template's files on the
// server; both are fetched and kept only as a whole pair with their `Delivery_list` row
// (TemplatePair), and the user is told the outcome by name. One re-fetch per name at a time.
class TemplateRefetch : public QObject
{
    Q_OBJECT
public:
    using BaseUrl = std::function<QString()>;

    TemplateRefetch(MainShell &shell, BaseUrl baseUrl, QObject *parent = nullptr);
    ~TemplateRefetch() override;

    void Template_refetch(const QString &name);
    bool isRunning(const QString &name) const { return m_running.contains(name); }

    // The request's address: the name percent-encoded.
    static QUrl requestUrl(const QString &base, const QString &name, double secondsSinceMidnight);
    // The body of the reply page cut into name, server id and alt text; empty without a "/".
    static std::optional<TemplateListing> parseReply(const QString &page);

signals:
    // A template's files and row were stored (the courier lists are then out of date).
    void templateStored(const QString &name);
    // The re-fetch of a name has ended, after its message; stored tells how.
    void finished(const QString &name, bool stored);

private:
    void answer(const QString &name, const QByteArray &page, bool arrived);

    MainShell &m_shell;
    BaseUrl m_baseUrl;
    QNetworkAccessManager *m_nam;
    QSet<QString> m_running;
};
