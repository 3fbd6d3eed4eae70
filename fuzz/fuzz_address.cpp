// Address splitting on any address, against the shipped table or, when the input holds a NUL,
// against the table before it ("table NUL address").
#include "FuzzInput.h"
#include "capture/AreaTable.h"
#include "common/TextFile.h"
#include "common/VbError.h"

static AreaTable *shipped = nullptr;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    useScratchProgramFolder();
    shipped = new AreaTable;
    shipped->loadText(TextFile::readLines(QStringLiteral(VQPO_AREA_TABLE)).join(QString()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString address, province, city, county, endPlace;
    if (bytes.contains('\0')) {
        auto [table, text] = splitInput(data, size);
        AreaTable own;
        try {
            own.loadText(table);
        } catch (const VbError &) {
            return 0; // an empty table text: Area_Load logs it
        }
        address = text;
        own.Address_Split(address, province, city, county, endPlace);
    } else {
        address = QString::fromUtf8(bytes);
        const qsizetype before = address.size();
        shipped->Address_Split(address, province, city, county, endPlace);
        if (address.size() > before)
            __builtin_trap();
    }
    return 0;
}
