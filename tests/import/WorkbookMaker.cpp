/*
 * Makes test workbooks and CSV conversions through the office over UNO. `make` starts or reuses
 * the office, opens a hidden new spreadsheet, and names and fills one sheet per given `Sheet`.
 * Filling is done by `fill`, which writes values in blocks and then sets number formats on date
 * and boolean cells. `make` then stores the document with a filter chosen from the file suffix.
 * `convertToCsv` loads an existing file and stores it as CSV. Both close the document after
 * storing; on any UNO exception they pass it to `failed`, which closes it and reports the reason.
 */
#include "WorkbookMaker.h"

#include "import/CalcOffice.h"
#include "import/UnoOffice.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include <QFileInfo>
#include <QUrl>

using namespace com::sun::star;
using UnoOffice::ou;

namespace WorkbookMaker {

namespace {

// Converts to the office's day number: whole days since 1899-12-30 plus the time of day as a
// fraction of 86,400,000 ms. For example, 1900-01-01 at 12:00 gives 2 + 0.5 = 2.5.
double serialOf(const QDateTime &t)
{
    return double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

void fill(const uno::Reference<sheet::XSpreadsheet> &target, const Sheet &sheet, sal_Int32 dateKey, sal_Int32 boolKey)
{
    // Nothing is written for an empty sheet or one whose rows are all empty. The width is the
    // longest row, so shorter rows leave their trailing entries in the block unset.
    if (sheet.rows.isEmpty())
        return;
    int width = 0;
    for (const QVariantList &row : sheet.rows)
        width = std::max(width, int(row.size()));
    if (width == 0)
        return;
    uno::Reference<table::XCellRange> cells(target, uno::UNO_QUERY_THROW);
    // Rows go to the office in blocks of at most 5000, one `setDataArray` call each. With 12,001
    // rows the blocks are 0–4999, 5000–9999 and 10000–12000, the last bound cut by `std::min`.
    const int chunk = 5000;
    for (int first = 0; first < sheet.rows.size(); first += chunk) {
        const int last = std::min<int>(first + chunk, sheet.rows.size()) - 1;
        uno::Sequence<uno::Sequence<uno::Any>> data(last - first + 1);
        for (int r = first; r <= last; ++r) {
            uno::Sequence<uno::Any> row(width);
            const QVariantList &in = sheet.rows[r];
            for (int c = 0; c < in.size(); ++c) {
                const QVariant &v = in[c];
                uno::Any &out = row.getArray()[c];
                switch (v.typeId()) {
                case QMetaType::QString:
                    out <<= ou(v.toString());
                    break;
                case QMetaType::QDate:
                    out <<= serialOf(v.toDate().startOfDay());
                    break;
                case QMetaType::QDateTime:
                    out <<= serialOf(v.toDateTime());
                    break;
                case QMetaType::Bool:
                    out <<= v.toBool() ? 1.0 : 0.0;
                    break;
                case QMetaType::UnknownType:
                    out <<= rtl::OUString();
                    break;
                default:
                    out <<= v.toDouble();
                }
            }
            // The index is relative to the block, since `data` holds only the rows from `first` to
            // `last`.
            data.getArray()[r - first] = row;
        }
        // The target range spans columns 0 to width-1 and rows `first` to `last`, matching the
        // shape of `data` row for row.
        uno::Reference<sheet::XCellRangeData>(cells->getCellRangeByPosition(0, first, width - 1, last),
                                              uno::UNO_QUERY_THROW)
            ->setDataArray(data);
    }
    // Formats of the date and truth cells, one cell at a time (test sheets hold few).
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QVariantList &in = sheet.rows[r];
        for (int c = 0; c < in.size(); ++c) {
            const int type = in[c].typeId();
            // -1 marks a cell that needs no format. Date and date-time cells get `dateKey` and
            // bool cells get `boolKey`, the keys `make` looked up.
            sal_Int32 key = -1;
            if (type == QMetaType::QDate || type == QMetaType::QDateTime)
                key = dateKey;
            else if (type == QMetaType::Bool)
                key = boolKey;
            if (key < 0)
                continue;
            uno::Reference<beans::XPropertySet>(cells->getCellRangeByPosition(c, r, c, r), uno::UNO_QUERY_THROW)
                ->setPropertyValue(rtl::OUString("NumberFormat"), uno::Any(key));
        }
    }
}

// A document given up: closed when it was made, and the office's reason kept.
bool failed(const uno::Reference<lang::XComponent> &doc, const uno::Exception &e, QString *why)
{
    // `why` may be null, in which case the reason is dropped.
    if (why)
        *why = UnoOffice::describe(e);
    // Closing is best effort: an exception from `close` is swallowed, so the original failure is
    // the one reported. The function always returns false, so callers can return its result
    // directly.
    try {
        if (doc.is())
            uno::Reference<util::XCloseable>(doc, uno::UNO_QUERY_THROW)->close(true);
    } catch (const uno::Exception &) {
    }
    return false;
}

sal_Int32 formatKey(const uno::Reference<util::XNumberFormats> &formats, const char *code)
{
    // The code is looked up under a default-constructed `Locale`. It is added only when `queryKey`
    // gives a negative key, so repeated calls on one document reuse the same format.
    const lang::Locale locale;
    sal_Int32 key = formats->queryKey(rtl::OUString::createFromAscii(code), locale, false);
    if (key < 0)
        key = formats->addNew(rtl::OUString::createFromAscii(code), locale);
    return key;
}

} // namespace

bool make(const QString &path, const QVector<Sheet> &sheets, const QString &password, QString *why)
{
    // Starts the office when it is not running; a start failure reports its reason through `why`.
    if (!CalcOffice::instance().ensureRunning(why))
        return false;
    // Declared outside the try block so the catch can still close a document that was created
    // before the exception.
    uno::Reference<lang::XComponent> doc;
    try {
        doc =
            UnoOffice::desktop()->loadComponentFromURL(rtl::OUString("private:factory/scalc"), rtl::OUString("_blank"),
                                                       0, UnoOffice::properties({{"Hidden", uno::Any(true)}}));
        uno::Reference<sheet::XSpreadsheets> all =
            uno::Reference<sheet::XSpreadsheetDocument>(doc, uno::UNO_QUERY_THROW)->getSheets();
        uno::Reference<container::XIndexAccess> byIndex(all, uno::UNO_QUERY_THROW);
        uno::Reference<util::XNumberFormats> formats =
            uno::Reference<util::XNumberFormatsSupplier>(doc, uno::UNO_QUERY_THROW)->getNumberFormats();
        const sal_Int32 dateKey = formatKey(formats, "YYYY-MM-DD HH:MM:SS");
        const sal_Int32 boolKey = formatKey(formats, "BOOLEAN");
        // Sheets are matched by position. Sheets the new document already has are reused and
        // renamed, and one is inserted at index i only when the document has fewer. Sheets beyond
        // the given list stay as the new document made them.
        for (int i = 0; i < sheets.size(); ++i) {
            if (i >= byIndex->getCount())
                all->insertNewByName(ou(sheets[i].name), sal_Int16(i));
            uno::Reference<sheet::XSpreadsheet> s(byIndex->getByIndex(i), uno::UNO_QUERY_THROW);
            uno::Reference<container::XNamed>(s, uno::UNO_QUERY_THROW)->setName(ou(sheets[i].name));
            fill(s, sheets[i], dateKey, boolKey);
        }
        const QString suffix = QFileInfo(path).suffix().toLower();
        // Any suffix other than xlsx, xls or csv, .ods included, is stored with calc8.
        const char *filter = suffix == u"xlsx"  ? "Calc MS Excel 2007 XML"
                             : suffix == u"xls" ? "MS Excel 97"
                             : suffix == u"csv" ? "Text - txt - csv (StarCalc)"
                                                : "calc8";
        uno::Sequence<beans::PropertyValue> args = UnoOffice::properties({
            {"FilterName", uno::Any(rtl::OUString::createFromAscii(filter))},
            {"Overwrite", uno::Any(true)},
        });
        // The CSV options and a password are appended one at a time by growing the sequence; the
        // password is added only when it is non-empty.
        if (suffix == u"csv") {
            args.realloc(args.getLength() + 1);
            args.getArray()[args.getLength() - 1].Name = rtl::OUString("FilterOptions");
            args.getArray()[args.getLength() - 1].Value <<= rtl::OUString("44,34,76,1");
        }
        if (!password.isEmpty()) {
            args.realloc(args.getLength() + 1);
            args.getArray()[args.getLength() - 1].Name = rtl::OUString("Password");
            args.getArray()[args.getLength() - 1].Value <<= ou(password);
        }
        // `storeToURL` needs a file URL, so the path is made absolute first and then
        // percent-encoded.
        const QString url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
        uno::Reference<frame::XStorable>(doc, uno::UNO_QUERY_THROW)->storeToURL(ou(url), args);
        // The document is closed after storing, so no hidden document stays open in the office
        // between calls.
        uno::Reference<util::XCloseable>(doc, uno::UNO_QUERY_THROW)->close(true);
        return true;
    } catch (const uno::Exception &e) {
        return failed(doc, e, why);
    }
}

bool convertToCsv(const QString &path, const QString &csv, QString *why)
{
    if (!CalcOffice::instance().ensureRunning(why))
        return false;
    uno::Reference<lang::XComponent> doc;
    try {
        const auto url = [](const QString &file) {
            return ou(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded));
        };
        // The source is loaded hidden and stored with the same CSV filter options `make` uses for
        // .csv, overwriting any existing target.
        doc = UnoOffice::desktop()->loadComponentFromURL(url(path), rtl::OUString("_blank"), 0,
                                                         UnoOffice::properties({{"Hidden", uno::Any(true)}}));
        uno::Sequence<beans::PropertyValue> args = UnoOffice::properties({
            {"FilterName", uno::Any(rtl::OUString("Text - txt - csv (StarCalc)"))},
            {"FilterOptions", uno::Any(rtl::OUString("44,34,76,1"))},
            {"Overwrite", uno::Any(true)},
        });
        uno::Reference<frame::XStorable>(doc, uno::UNO_QUERY_THROW)->storeToURL(url(csv), args);
        uno::Reference<util::XCloseable>(doc, uno::UNO_QUERY_THROW)->close(true);
        return true;
    } catch (const uno::Exception &e) {
        return failed(doc, e, why);
    }
}

} // namespace WorkbookMaker
