#include "orders/PastedAddress.h"

#include "common/TextFile.h"
#include "common/Vb.h"

QString PastedAddress::consigneeLine(const QString &text)
{
    const QString crlf = QStringLiteral("\r\n");
    QString s = TextFile::toCrLf(text);
    // A first line of at most 8 characters is a heading.
    for (qsizetype at = Vb::InStr(s, crlf); at >= 1 && at <= 9; at = Vb::InStr(s, crlf))
        s = Vb::Mid(s, at + 2);
    // Only the first line that is left counts.
    for (qsizetype at = Vb::InStrRev(s, crlf); at > 0; at = Vb::InStrRev(s, crlf))
        s = Vb::Left(s, at - 1);
    const qsizetype colon = Vb::InStr(s, QStringLiteral("："));
    if (colon > 0)
        s = Vb::Mid(s, colon + 1);
    return s;
}

PastedAddress PastedAddress::parse(const QString &clipboardText)
{
    const QStringList p = Vb::Split(consigneeLine(clipboardText), QStringLiteral("，"));
    const qsizetype n = p.size() - 1;
    PastedAddress r;
    if (n >= 0)
        r.name = Vb::Trim(p[0]);
    if (n >= 1)
        r.phone1 = Vb::Trim(p[1]);
    if (n >= 2)
        r.phone2 = Vb::Trim(p[2]);
    if (n >= 3) {
        for (qsizetype k = 3; k <= n - 1; ++k)
            r.address += QStringLiteral(" ") + Vb::Trim(p[k]);
        r.address = Vb::Trim(r.address);
    }
    if (n >= 4)
        r.zipcode = Vb::Trim(p[n]);
    return r;
}
