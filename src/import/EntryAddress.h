#pragma once

#include <QString>
#include <optional>

class AreaTable;

// The address boxes of the manual entry window as a save reads and writes them. The province,
// city and county boxes are split from the address when all three are empty; boxes that still
// hold what an earlier split put there are the program's, and an address typed anew fills them
// again from its own split. What the seller typed into a box stays (and the address then stays
// whole).
class EntryAddress
{
public:
    struct Boxes
    {
        QString province, city, county, address;
    };

    // Splits the address into the boxes when it should (see above; a new address that names no
    // place leaves the boxes as they are, as when only the street was corrected) and returns the
    // destination of the order: the split's when the region boxes hold it, else the one the
    // regions give (AreaTable::endPlaceOf). Without an area table nothing is split.
    QString settle(Boxes &boxes, const AreaTable *areas);

private:
    std::optional<Boxes> m_split; // what the last split put into the boxes
    QString m_endPlace;           // and the destination it found
};
