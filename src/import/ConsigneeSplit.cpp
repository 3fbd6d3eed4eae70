#include "import/ConsigneeSplit.h"

#include "common/TextFile.h"
#include "common/Vb.h"

namespace {

const QString Comma = QStringLiteral("，");
const QString CrLf = QStringLiteral("\r\n");

} // namespace

Consignee Consignee::split(const QString &clipboardText) const
{
    Consignee f = *this;
    QString s = Vb::Replace(TextFile::toCrLf(clipboardText), QStringLiteral(","), Comma);
    for (int pass = 0; pass < 2; ++pass) {
        s = Vb::Replace(s, Comma + u' ', Comma);
        s = Vb::Replace(s, u' ' + Comma, Comma);
    }
    // A first line of at most 8 characters is a heading; of the rest only the first line counts.
    for (qsizetype at = Vb::InStr(s, CrLf); at >= 1 && at <= 9; at = Vb::InStr(s, CrLf))
        s = Vb::Mid(s, at + 2);
    for (qsizetype at = Vb::InStrRev(s, CrLf); at > 0; at = Vb::InStrRev(s, CrLf))
        s = Vb::Left(s, at - 1);
    const qsizetype colon = Vb::InStr(s, QStringLiteral("："));
    if (colon > 0)
        s = Vb::Mid(s, colon + 1);

    const QStringList p = Vb::Split(s, Comma);
    const qsizetype n = p.size() - 1;
    auto part = [&](qsizetype k, QString &field) {
        if (k <= n)
            field = Vb::Trim(p[k]);
    };
    f.address.clear();
    if (Vb::InStr(s, Comma) >= 6) {
        // Address first.
        part(0, f.address);
        part(1, f.zipcode);
        part(2, f.name);
        part(3, f.phone1);
        const qsizetype blank = Vb::InStr(f.phone1, QStringLiteral(" "));
        if (blank > 0) {
            f.phone2 = Vb::Trim(Vb::Mid(f.phone1, blank));
            f.phone1 = Vb::Trim(Vb::Replace(f.phone1, f.phone2, QString()));
        }
    } else {
        // Name first.
        part(0, f.name);
        part(1, f.phone1);
        part(2, f.phone2);
        QStringList address;
        for (qsizetype k = 3; k <= n; ++k)
            address << Vb::Trim(p[k]);
        f.address = address.join(u' ');
        if (n >= 4) {
            f.zipcode = Vb::Trim(p[n]);
            f.address = Vb::Trim(Vb::Replace(f.address, f.zipcode, QString()));
        }
    }
    if (Vb::Len(f.phone2) > 15) {
        f.zipcode = f.address;
        f.address = f.phone2;
        f.phone2.clear();
    }
    return f;
}
