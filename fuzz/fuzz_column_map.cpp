// Worksheet rows through the import's column map: input "map text NUL cells", the cells
// separated by tabs. The map text comes from a file beside the program's codes and the cells
// from any workbook the seller opens.
#include "FuzzInput.h"
#include "import/ColumnMap.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    useScratchProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [mapText, row] = splitInput(data, size);
    const QStringList cells = row.split(u'\t');
    const ColumnMap::RunMap map = ColumnMap::readForRun(mapText);
    const auto record = ColumnMap::recordOf(map, cells, QStringLiteral(" "));
    // A field is made of the map's literals and the row's cells only, one of them an item.
    qsizetype longestCell = 0;
    for (const QString &c : cells)
        longestCell = qMax(longestCell, c.size());
    qsizetype bound = 0; // the longest any field can be (a code may stand in several records)
    for (const ColumnMap::Field &f : map.fields) {
        qsizetype b = 0;
        for (const QString &item : f.items)
            b += qMax(item.size(), longestCell) + 1;
        bound = qMax(bound, b);
    }
    for (const QString &field : record)
        if (field.size() > bound)
            __builtin_trap();
    (void)ColumnMap::readSaved(mapText);
    // Column letters and numbers are each other's inverse over the whole range.
    for (const QString &item : mapText.split(u'-')) {
        const int column = ColumnMap::columnOf(item.left(2));
        if (column < 0 || column > ColumnMap::MaxColumns)
            __builtin_trap();
        if (column > 0 && ColumnMap::columnOf(ColumnMap::letters(column)) != column)
            __builtin_trap();
    }
    return 0;
}
