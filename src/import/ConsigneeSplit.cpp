/*
 * Splits a pasted consignee string into the fields of a copy of the consignee. ASCII commas become
 * full-width ones, blanks around them are dropped, and PastedAddress::consigneeLine reshapes the
 * text before it is split at the commas. The first comma's position picks the layout.
 */
#include "import/ConsigneeSplit.h"

#include "common/Vb.h"
#include "orders/PastedAddress.h"

namespace {

const QString Comma = QStringLiteral("，");

} // namespace

Consignee Consignee::split(const QString &clipboardText) const
{
    Consignee f = *this;
    QString s = Vb::Replace(clipboardText, QStringLiteral(","), Comma);
    // Each pass removes one blank on each side of every comma, so two passes clear up to two
    // blanks on each side.
    for (int pass = 0; pass < 2; ++pass) {
        s = Vb::Replace(s, Comma + u' ', Comma);
        s = Vb::Replace(s, u' ' + Comma, Comma);
    }
    s = PastedAddress::consigneeLine(s);
    const QStringList p = Vb::Split(s, Comma);
    const qsizetype n = p.size() - 1;
    auto part = [&](qsizetype k, QString &field) {
        if (k <= n)
            field = Vb::Trim(p[k]);
    };
    f.address.clear();
    // InStr counts from 1 and gives 0 when there is no comma. "张三，…" has its comma at 3, so name
    // first; five or more characters before the comma mean address first.
    if (Vb::InStr(s, Comma) >= 6) {
        // Address first.
        part(0, f.address);
        part(1, f.zipcode);
        part(2, f.name);
        part(3, f.phone1);
        const qsizetype blank = Vb::InStr(f.phone1, QStringLiteral(" "));
        // "138 010" gives phone2 "010" and phone1 "138"; Mid from the blank includes it, and Trim
        // removes it.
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
        // With five or more parts, the last one is the post code and is taken out of the address.
        if (n >= 4) {
            f.zipcode = Vb::Trim(p[n]);
            f.address = Vb::Trim(Vb::Replace(f.address, f.zipcode, QString()));
        }
    }
    // A phone2 longer than 15 characters is taken as the address, and the address before it as the
    // post code.
    if (Vb::Len(f.phone2) > 15) {
        f.zipcode = f.address;
        f.address = f.phone2;
        f.phone2.clear();
    }
    return f;
}
