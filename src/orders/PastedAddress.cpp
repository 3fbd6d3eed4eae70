#include "orders/PastedAddress.h"

#include "common/TextFile.h"
#include "common/Vb.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

const QString Comma = QStringLiteral("，");

bool isDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
}

// Provinces by their full names, and the short names a copied address may begin with.
const QStringList &provinces()
{
    static const QStringList full{
        QStringLiteral("北京市"),         QStringLiteral("天津市"),           QStringLiteral("上海市"),
        QStringLiteral("重庆市"),         QStringLiteral("河北省"),           QStringLiteral("山西省"),
        QStringLiteral("辽宁省"),         QStringLiteral("吉林省"),           QStringLiteral("黑龙江省"),
        QStringLiteral("江苏省"),         QStringLiteral("浙江省"),           QStringLiteral("安徽省"),
        QStringLiteral("福建省"),         QStringLiteral("江西省"),           QStringLiteral("山东省"),
        QStringLiteral("河南省"),         QStringLiteral("湖北省"),           QStringLiteral("湖南省"),
        QStringLiteral("广东省"),         QStringLiteral("海南省"),           QStringLiteral("四川省"),
        QStringLiteral("贵州省"),         QStringLiteral("云南省"),           QStringLiteral("陕西省"),
        QStringLiteral("甘肃省"),         QStringLiteral("青海省"),           QStringLiteral("台湾省"),
        QStringLiteral("内蒙古自治区"),   QStringLiteral("广西壮族自治区"),   QStringLiteral("西藏自治区"),
        QStringLiteral("宁夏回族自治区"), QStringLiteral("新疆维吾尔自治区"), QStringLiteral("香港特别行政区"),
        QStringLiteral("澳门特别行政区")};
    return full;
}

const QStringList &shortProvinces()
{
    static const QStringList names = [] {
        QStringList n;
        for (const QString &p : provinces()) {
            static const QRegularExpression suffix(
                QStringLiteral("(市|省|壮族自治区|回族自治区|维吾尔自治区|自治区|特别行政区)$"));
            n << QString(p).remove(suffix);
        }
        return n;
    }();
    return names;
}

} // namespace

bool PastedAddress::isPostCode(const QString &part)
{
    const QString t = Vb::Trim(part);
    return t.size() == 6 && std::all_of(t.begin(), t.end(), isDigit);
}

bool PastedAddress::isPhone(const QString &part)
{
    const QString t = Vb::Trim(part);
    static const QString signs = QStringLiteral(" +-－—()（）*＊#/转");
    bool digit = false;
    for (QChar c : t) {
        if (isDigit(c) || c == u'*' || c == u'＊')
            digit = true;
        else if (!signs.contains(c))
            return false;
    }
    return digit;
}

bool PastedAddress::beginsWithPlace(const QString &part)
{
    const QString t = Vb::Trim(part);
    for (const QString &p : provinces()) {
        if (t.startsWith(p))
            return true;
    }
    // A short province name with a blank after it ("上海 上海市 …"), or with a city or county
    // soon after it ("新疆乌鲁木齐市…"); a name such as 江西明 has neither.
    for (const QString &p : shortProvinces()) {
        if (!t.startsWith(p) || t.size() == p.size())
            continue;
        if (t.at(p.size()) == u' ')
            return true;
        static const QRegularExpression unit(QStringLiteral("^\\p{Han}{1,8}?(市|州|盟|县|区)"));
        if (unit.match(t.mid(p.size())).hasMatch())
            return true;
    }
    // A city without its province ("杭州市西湖区…"), with more of the address after it.
    static const QRegularExpression city(QStringLiteral("^\\p{Han}{2,6}?(市|自治州)\\S{2,}"));
    return city.match(t).hasMatch();
}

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
    // ASCII commas count as full-width ones, blanks around a comma go.
    QString s = Vb::Replace(clipboardText, QStringLiteral(","), Comma);
    for (int pass = 0; pass < 2; ++pass) {
        s = Vb::Replace(s, Comma + u' ', Comma);
        s = Vb::Replace(s, u' ' + Comma, Comma);
    }
    QStringList p = Vb::Split(consigneeLine(s), Comma);
    for (QString &part : p)
        part = Vb::Trim(part);

    PastedAddress r;
    if (p.isEmpty())
        return r;
    if (p.size() == 1) {
        r.name = p.first();
        return r;
    }
    QString name, phone1, phone2, address, zipcode;
    const qsizetype n = p.size() - 1;
    if (beginsWithPlace(p[0]) || isPostCode(p[1])) {
        // Address first; after it the parts are told by what they hold.
        address = p[0];
        bool haveZip = false, havePhone = false, haveName = false;
        for (qsizetype k = 1; k <= n; ++k) {
            const QString &part = p[k];
            if (part.isEmpty())
                continue;
            if (!haveZip && isPostCode(part)) {
                zipcode = part;
                haveZip = true;
            } else if (!havePhone && isPhone(part)) {
                // Two phones in one part stand apart by a blank.
                const qsizetype blank = part.indexOf(u' ');
                phone1 = blank < 0 ? part : Vb::Trim(part.left(blank));
                phone2 = blank < 0 ? QString() : Vb::Trim(part.mid(blank));
                havePhone = true;
            } else if (!haveName) {
                name = part;
                haveName = true;
            }
        }
    } else {
        // Name first: the phone, a second phone when the next part holds one, the address,
        // the post code when the last part is one.
        name = p[0];
        phone1 = p[1];
        qsizetype last = n;
        if (n >= 2 && isPostCode(p[n])) {
            zipcode = p[n];
            last = n - 1;
        }
        qsizetype k = 2;
        if (k <= last && (p[k].isEmpty() || isPhone(p[k])))
            phone2 = p[k++];
        QStringList parts;
        for (; k <= last; ++k) {
            if (!p[k].isEmpty())
                parts << p[k];
        }
        address = parts.join(u' ');
        if (!zipcode.isEmpty())
            address = Vb::Trim(Vb::Replace(address, zipcode, QString()));
    }
    r.name = name;
    r.phone1 = phone1;
    r.phone2 = phone2;
    r.address = address;
    r.zipcode = zipcode;
    return r;
}
