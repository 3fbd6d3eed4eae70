#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The area table data/code/Area.txt: provinces, their cities and the cities' counties, used
// to split an address that arrives in one run of text into province, city, county and the
// destination place ("end place") of the waybill.
//
// Format: the file's lines joined without separators, split at "[S]" into sections.
// Section 0 lists the provinces as triples after a label: "label/name/section/marker/...".
// Each further section is split at "[D]": part 0 lists the cities as triples (name, number
// of the part holding its counties or "0", marker), parts 1.. list counties as triples
// (name, a code that is not read, marker). The marker "Z" makes the name itself the end place.
class AreaTable
{
public:
    static QString relativePath() { return QStringLiteral("data/code/Area.txt"); }

    // Reads the table of the program folder once at start-up ("wmb1"). A missing file
    // leaves the table empty (logged), so addresses only lose their blanks.
    void Area_Load();
    // The same from a text (the file's lines already joined); raises VbError on an empty text.
    void loadText(const QString &text);
    bool isEmpty() const { return m_provinces.isEmpty(); }

    // Splits an address ("12368"): removes its blanks, cuts the province off its front,
    // removes the matched city and county names wherever they occur, fills province, city
    // and county with the names as they matched and sets the end place. An address that
    // names no province but begins with a city or county whose name only one place of the
    // table bears takes that place's province (its full name), and then its city and county
    // as when the province is written; so does an address whose first name is such a place
    // whose name begins with a province's ("河北区" of 天津). A name whose 市 begins a word
    // of the address (a market's 市场 or 市集) names no place; nor does a county name matched
    // only shortened that the address continues with a place's suffix (南城 of 南城街道 in
    // "南城区…"). A malformed table is logged and leaves what was set before.
    void Address_Split(QString &address, QString &province, QString &city, QString &county, QString &endPlace) const;
    // The same walk without the trap: a malformed table raises VbError, and the fields keep
    // what the walk had set before (the spreadsheet import's own split, which logs nothing).
    void walk(QString &address, QString &province, QString &city, QString &county, QString &endPlace) const;

    // The destination of an address whose city and county arrive apart (not split here): a
    // county that is no 区 is itself the destination, else its city; none without a county.
    static QString endPlaceOf(const QString &city, const QString &county);

    // Writes the table shipped with the program to data/code/Area.txt when the program
    // folder has none. False when it cannot be written.
    static bool installDefault();
    // The shipped table's text ("" when the program carries none).
    static QString shippedText();

private:
    // A place an address may begin with when it names no province: a city, or a county with a
    // county-level suffix, of at least three characters (shorter names and the towns some
    // county lists hold are common words of streets).
    struct Head
    {
        qsizetype province = -1; // index of the province's name in the province list
        qsizetype city = -1;     // index of the city's name in its section's city list
        QString part;            // the number of the city's county list, "0" for none
        bool county = false;     // the name is a county of that city
        bool shared = false;     // another place bears the name too: it tells nothing
        qsizetype length = 0;    // the length of the name the address begins with (headOf)

        // A city written two ways (a prefecture and its short name) shares its county list.
        bool samePlace(const Head &o) const
        {
            return province == o.province && (part == QLatin1String("0") ? city == o.city : part == o.part);
        }
    };

    struct Section
    {
        QStringList parts;                                     // split at "[D]"
        mutable std::vector<std::optional<QStringList>> lists; // each part split at "/"
    };

    const Section &section(const QString &number) const;
    const QStringList &list(const Section &s, const QString &number) const;
    // ownCity: the list of the city the address names (not a search through every city's list).
    bool countySearch(const QStringList &names, QString &address, QString &county, QString &endPlace,
                      bool ownCity) const;
    // The province (index of its name in the province list) whose cities include name exactly:
    // the matched one when it does, else the first listed; -1 when none.
    qsizetype cityOwner(const QString &name, qsizetype matched) const;
    // The place whose name begins the address, the longest name first; none when no name does
    // or the longest one is shared.
    std::optional<Head> headOf(const QString &address) const;
    // The names of every section reached from the province list, made on first use. Parts of
    // the table that do not read are passed over (the walk reports them when it meets them).
    void makeHeads() const;

    QStringList m_sections;
    QStringList m_provinces;
    mutable std::vector<std::optional<Section>> m_cache;
    mutable std::optional<QHash<QString, Head>> m_heads;
    mutable qsizetype m_longestHead = 0;
};
