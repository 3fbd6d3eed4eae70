#include "import/EntryAddress.h"

#include "capture/AreaTable.h"
#include "common/Vb.h"

#include <algorithm>
#include <array>

QString EntryAddress::settle(Boxes &b, const AreaTable *areas)
{
    const std::array<QString *, 3> regions{&b.province, &b.city, &b.county};
    auto blank = [](const QString *s) { return Vb::Trim(*s).isEmpty(); };
    const bool allBlank = std::all_of(regions.begin(), regions.end(), blank);

    // Boxes still as the last split left them belong to the program once the address changed.
    std::array<bool, 3> ours{};
    bool refill = false;
    if (m_split && b.address != m_split->address) {
        const std::array<const QString *, 3> split{&m_split->province, &m_split->city, &m_split->county};
        for (size_t i = 0; i < regions.size(); ++i) {
            ours[i] = *regions[i] == *split[i];
            refill = refill || (ours[i] && !blank(regions[i]));
        }
    }
    if (areas && (allBlank || refill)) {
        Boxes split{QString(), QString(), QString(), b.address};
        QString endPlace;
        areas->Address_Split(split.address, split.province, split.city, split.county, endPlace);
        const std::array<const QString *, 3> parts{&split.province, &split.city, &split.county};
        const bool named = std::any_of(parts.begin(), parts.end(), [](const QString *s) { return !s->isEmpty(); });
        if (allBlank || named) {
            // The address loses the names the boxes show; while a box keeps what the seller
            // typed, the address stays whole (nothing it names is lost).
            bool whole = true;
            for (size_t i = 0; i < regions.size(); ++i) {
                if (allBlank || ours[i] || blank(regions[i]))
                    *regions[i] = *parts[i];
                else
                    whole = false;
            }
            if (whole)
                b.address = split.address;
            split.address = b.address;
            m_split = split;
            m_endPlace = endPlace;
        }
    }

    if (m_split && b.province == m_split->province && b.city == m_split->city && b.county == m_split->county)
        return m_endPlace;
    return AreaTable::endPlaceOf(Vb::Trim(b.city), Vb::Trim(b.county));
}
