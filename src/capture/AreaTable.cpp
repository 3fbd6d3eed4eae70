#include "capture/AreaTable.h"

#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

const QString Slash = QStringLiteral("/");
const QString Zero = QStringLiteral("0");
const QString EndMarker = QStringLiteral("Z");

const QString &at(const QStringList &list, qsizetype i)
{
    if (i < 0 || i >= list.size())
        throw VbError::subscript();
    return list.at(i);
}

// Development zones carry generic names that many cities share; shortened ("高新") they
// match ordinary streets, and without their city they name no place: such a name matches only
// whole, only in its own city's list, and is never the destination.
bool genericZone(QStringView name)
{
    return name.endsWith(u"开发区") || name == u"高新区";
}

// Whether the last character of a place name that begins the address (its first `length`
// characters) is rather the first of a word that goes on after it: a name ending in 市 followed
// by 场 or 集 is a market named after the place (中山市场), as a street is (中山路).
bool continuesPastName(const QString &address, qsizetype length)
{
    if (length < 1 || length >= address.size() || address.at(length - 1) != u'市')
        return false;
    const QChar next = address.at(length);
    return next == u'场' || next == u'集';
}

// Whether a name matched only shortened is rather the stem of another place the address names:
// the address goes on with a place's suffix right after it ("南城" of 南城街道 in "南城区鸿福路",
// a district that is no town of the list).
bool stemOfAnotherPlace(const QString &address, qsizetype length)
{
    if (length >= address.size())
        return false;
    static const QString Suffixes = QStringLiteral("区县市镇乡旗");
    return Suffixes.contains(address.at(length));
}

qsizetype index(const QString &number, qsizetype count)
{
    const qint32 n = Vb::CLng(number);
    if (n < 0 || n >= count)
        throw VbError::subscript();
    return n;
}

} // namespace

void AreaTable::Area_Load()
{
    trap("wmb1", [&] {
        m_sections.clear();
        m_provinces.clear();
        m_cache.clear();
        m_heads.reset();
        const QString path = ProgramFolder::file(relativePath());
        QString text;
        if (QFileInfo::exists(path))
            text = TextFile::readLines(path).join(QString());
        loadText(text);
    });
}

void AreaTable::loadText(const QString &text)
{
    m_sections = Vb::Split(text, QStringLiteral("[S]"));
    m_cache.assign(m_sections.size(), std::nullopt);
    m_heads.reset();
    m_provinces.clear();
    // An empty text has no section 0: the run time's subscript error.
    m_provinces = Vb::Split(at(m_sections, 0), Slash);
}

const AreaTable::Section &AreaTable::section(const QString &number) const
{
    const qsizetype n = index(number, m_sections.size());
    if (!m_cache[n]) {
        Section s;
        s.parts = Vb::Split(m_sections.at(n), QStringLiteral("[D]"));
        s.lists.assign(s.parts.size(), std::nullopt);
        m_cache[n] = std::move(s);
    }
    return *m_cache[n];
}

const QStringList &AreaTable::list(const Section &s, const QString &number) const
{
    const qsizetype n = index(number, s.parts.size());
    if (!s.lists[n])
        s.lists[n] = Vb::Split(s.parts.at(n), Slash);
    return *s.lists[n];
}

bool AreaTable::countySearch(const QStringList &names, QString &address, QString &county, QString &endPlace,
                             bool ownCity) const
{
    const qsizetype last = names.size() - 1;
    // Pass 1 tests the names as written; passes 2 to 10 the names longer than two characters,
    // each time one character shorter. A shortened name followed by a place's suffix names
    // another place: neither it nor its shorter forms are taken.
    QSet<qsizetype> otherPlace;
    for (int pass = 1; pass <= 10; ++pass) {
        for (qsizetype k = 1; k <= last; k += 3) {
            const QString &full = names.at(k);
            const bool generic = genericZone(full);
            if (generic && (pass > 1 || !ownCity))
                continue;
            qsizetype len = full.size();
            if (pass > 1) {
                if (len - (pass - 2) <= 2)
                    continue;
                len -= pass - 1;
            }
            const QStringView name = QStringView(full).left(len);
            if (!address.startsWith(name))
                continue;
            if (otherPlace.contains(k))
                continue;
            if (pass > 1 && stemOfAnotherPlace(address, len)) {
                otherPlace.insert(k);
                continue;
            }
            const QString found = name.toString();
            county = found;
            if (at(names, k + 2) == EndMarker && !generic)
                endPlace = found;
            address = Vb::Replace(address, found, QString());
            return true;
        }
    }
    return false;
}

void AreaTable::Address_Split(QString &address, QString &province, QString &city, QString &county,
                              QString &endPlace) const
{
    trap("12368", [&] { walk(address, province, city, county, endPlace); });
}

void AreaTable::walk(QString &address, QString &province, QString &city, QString &county, QString &endPlace) const
{
    endPlace.clear();
    address.remove(u' ');
    const Section *cities = nullptr;
    bool provinceFound = false;
    // The city or county the address begins with, when the walk takes it from there.
    std::optional<Head> head;
    const qsizetype lastProvince = m_provinces.size() - 1;
    for (qsizetype k = 1; k <= lastProvince; k += 3) {
        const QString &p = m_provinces.at(k);
        if (!address.startsWith(p))
            continue;
        province = p;
        qsizetype chosen = k;
        // A short province name that is also the start of a city's name ("吉林市", "海南州" of
        // another province) names the city: the address keeps it for the city pass.
        bool keep = false;
        if (address.size() > p.size() && (address.at(p.size()) == u'市' || address.at(p.size()) == u'州')) {
            const qsizetype owner = cityOwner(address.left(p.size() + 1), k);
            if (owner >= 0) {
                keep = true;
                if (owner != k) {
                    chosen = owner;
                    province = m_provinces.at(owner);
                }
            }
        }
        // So does a longer city or county name that begins with the province's ("河北区" of
        // 天津, "香港岛"), when only one place bears it.
        if (!keep) {
            if (const std::optional<Head> h = headOf(address); h && h->length > p.size()) {
                keep = true;
                head = h;
                if (at(m_provinces, h->province + 1) != at(m_provinces, k + 1)) {
                    chosen = h->province;
                    province = m_provinces.at(chosen);
                }
            }
        }
        if (at(m_provinces, chosen + 2) == EndMarker)
            endPlace = province;
        if (at(m_provinces, chosen + 1) != Zero)
            cities = &section(m_provinces.at(chosen + 1));
        if (!keep)
            address = address.mid(p.size());
        provinceFound = true;
        break;
    }
    // Without a province the address may begin with its city or county: the place that alone
    // bears that name gives the province, and the walk goes on in that place's own city.
    if (!provinceFound) {
        head = headOf(address);
        if (!head)
            return;
        province = m_provinces.at(head->province);
        if (at(m_provinces, head->province + 2) == EndMarker)
            endPlace = province;
        cities = &section(m_provinces.at(head->province + 1));
    }
    if (!cities)
        return;

    const QStringList &cityList = list(*cities, Zero);
    const qsizetype lastCity = cityList.size() - 1;
    const QStringList *counties = nullptr;
    bool cityFound = false;
    // An address that begins with a county has no city to find.
    for (int pass = 1; pass <= 2 && !cityFound && !(head && head->county); ++pass) {
        for (qsizetype k = 1; k <= lastCity; k += 3) {
            if (head && k != head->city)
                continue;
            const QString &full = cityList.at(k);
            // The second pass tests each name without its last character; a name of two
            // characters (九龙, 离岛) would become one that matches almost any address.
            if (pass == 2 && full.size() <= 2)
                continue;
            const QStringView name = pass == 1 ? QStringView(full) : QStringView(full).left(full.size() - 1);
            if (!address.startsWith(name))
                continue;
            const QString found = name.toString();
            city = found;
            if (at(cityList, k + 2) == EndMarker)
                endPlace = found;
            if (at(cityList, k + 1) != Zero)
                counties = &list(*cities, cityList.at(k + 1));
            address = Vb::Replace(address, found, QString());
            cityFound = true;
            break;
        }
    }

    QString candidate;
    bool viaCandidate = false;
    if (head && head->county) {
        countySearch(list(*cities, at(cityList, head->city + 1)), address, county, endPlace, true);
        candidate = cityList.at(head->city);
        viaCandidate = true;
    } else if (counties) {
        countySearch(*counties, address, county, endPlace, true);
    } else {
        bool any = false;
        for (qsizetype j = 1; j <= lastCity; j += 3) {
            const QString &part = at(cityList, j + 1);
            if (part == Zero)
                continue;
            if (countySearch(list(*cities, part), address, county, endPlace, false)) {
                candidate = cityList.at(j);
                viaCandidate = true;
                any = true;
                break;
            }
        }
        if (!any)
            return;
    }

    if (viaCandidate)
        city = candidate;
    if (endPlace.isEmpty()) {
        if (!province.isEmpty())
            endPlace = province;
        if (!city.isEmpty())
            endPlace = city;
        if (!county.isEmpty() && !county.endsWith(u'区'))
            endPlace = county;
    }
}

QString AreaTable::endPlaceOf(const QString &city, const QString &county)
{
    if (county.isEmpty())
        return {};
    return county.contains(u'区') ? city : county;
}

qsizetype AreaTable::cityOwner(const QString &name, qsizetype matched) const
{
    auto holds = [&](qsizetype k) {
        const QString &number = at(m_provinces, k + 1);
        if (number == Zero)
            return false;
        const QStringList &cities = list(section(number), Zero);
        for (qsizetype c = 1; c < cities.size(); c += 3)
            if (cities.at(c) == name)
                return true;
        return false;
    };
    if (holds(matched))
        return matched;
    // The province listed first (its full name) for the section that holds the city.
    for (qsizetype k = 1; k + 1 < m_provinces.size(); k += 3)
        if (k != matched && holds(k))
            return k;
    return -1;
}

void AreaTable::makeHeads() const
{
    QHash<QString, Head> heads;
    qsizetype longest = 0;
    auto add = [&](const QString &name, const Head &place) {
        if (name.size() < 3 || genericZone(name))
            return;
        longest = std::max(longest, name.size());
        auto it = heads.find(name);
        if (it == heads.end()) {
            heads.insert(name, place);
        } else if (!it->samePlace(place)) {
            it->shared = true;
        } else if (!place.county) {
            it->county = false; // a city that names a county of its own is the city
        }
    };
    auto countyLevel = [](const QString &name) {
        return name.endsWith(u'区') || name.endsWith(u'县') || name.endsWith(u'市') || name.endsWith(u'旗');
    };
    QSet<qsizetype> done;
    for (qsizetype k = 1; k + 1 < m_provinces.size(); k += 3) {
        try {
            const QString &number = m_provinces.at(k + 1);
            if (number == Zero)
                continue;
            // A section listed twice (a province by its full and its short name) belongs to the
            // first, the full name.
            const qsizetype n = index(number, m_sections.size());
            if (done.contains(n))
                continue;
            done.insert(n);
            const Section &s = section(number);
            const QStringList &cityList = list(s, Zero);
            for (qsizetype c = 1; c + 1 < cityList.size(); c += 3) {
                const QString &part = cityList.at(c + 1);
                add(cityList.at(c), Head{k, c, part, false, false, 0});
                if (part == Zero)
                    continue;
                try {
                    const QStringList &counties = list(s, part);
                    for (qsizetype j = 1; j < counties.size(); j += 3) {
                        if (countyLevel(counties.at(j)))
                            add(counties.at(j), Head{k, c, part, true, false, 0});
                    }
                } catch (const VbError &) {
                }
            }
        } catch (const VbError &) {
        }
    }
    m_heads = std::move(heads);
    m_longestHead = longest;
}

std::optional<AreaTable::Head> AreaTable::headOf(const QString &address) const
{
    if (!m_heads)
        makeHeads();
    for (qsizetype len = std::min(address.size(), m_longestHead); len >= 3; --len) {
        const auto it = m_heads->constFind(address.left(len));
        if (it == m_heads->cend())
            continue;
        if (it->shared)
            return std::nullopt;
        // The name must end where the address's word ends: in "中山市场东街" the 市 begins a
        // market's name (中山 and 市场, as in 中山路), it is not the city's. Such a start names
        // no place; the address stays whole.
        if (continuesPastName(address, len))
            return std::nullopt;
        Head found = *it;
        found.length = len;
        return found;
    }
    return std::nullopt;
}

QString AreaTable::shippedText()
{
    QFile f(QStringLiteral(":/capture/Area.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

bool AreaTable::installDefault()
{
    const QString path = ProgramFolder::file(relativePath());
    if (QFileInfo::exists(path))
        return true;
    const QString text = shippedText();
    if (text.isEmpty())
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // A table that cannot be written whole (a full disk) leaves none: the next start writes it.
    WriteFailure why;
    if (!TextFile::write(path, text, &why)) {
        const VbError e = why.error();
        Err_Log(QStringLiteral("Area"), e.number(), e.description());
        return false;
    }
    return true;
}
