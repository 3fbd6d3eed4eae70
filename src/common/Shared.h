#pragma once

#include <QString>
#include <QVector>
#include <array>

// The sender table: 15 columns by one row per sender profile. It is "dimensioned" once the
// sender load has sized it (at least one row); before that it has no rows.
struct SenderTable
{
    static constexpr int Columns = 15;
    using Row = std::array<QString, Columns>;
    QVector<Row> rows;

    // ReDim (0 to 14, 0 to lastRow): every cell empty.
    void redim(int lastRow) { rows = QVector<Row>(lastRow + 1); }
    void erase() { rows.clear(); }
    // UBound of the row dimension; -1 while undimensioned.
    int lastRow() const { return static_cast<int>(rows.size()) - 1; }
};

// True once the table has been dimensioned.
bool HasRedim(const SenderTable &table);

// The path of a shell special folder by its Windows identifier, "" when there is no
// counterpart here (see the table in the source).
QString GetSpecialFolder(int csidl);
