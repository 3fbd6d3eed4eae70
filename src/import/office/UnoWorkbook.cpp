/*
 * Opens a spreadsheet hidden in the shared office process and reads and edits it through UNO
 * requests. open() first makes sure the office runs. It then loads the file with a handler that
 * declines every dialog, adding text-import options for .csv files, and keeps the document, its
 * sheet collection and its number formats in Private. The other methods look sheets up by name
 * through Private::sheet and wrap each request in call(), which arms a Watch and turns UNO
 * exceptions into VbError. Cell reads go through Private::block, which fetches a rectangle's
 * values in one request and renders numbers found in date or time cells as date text. close()
 * clears the held references before asking the office to close the document, so isOpen() is false
 * even when that request fails.
 */
#include "import/office/UnoWorkbook.h"

#include "common/Vb.h"
#include "common/VbError.h"
#include "import/office/UnoCalcOffice.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/task/XInteractionRequest.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/Date.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <cppuhelper/implbase1.hxx>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <atomic>
#include <cmath>

using namespace com::sun::star;
using UnoOffice::ou;
using UnoOffice::qs;

namespace {

// How long one request to the office may take before the office counts as hung.
constexpr double LoadSeconds = 300;
// LoadSeconds also bounds store(); every other request gets this value as call()'s default.
constexpr double CallSeconds = 120;

// Answers the office's questions while a workbook loads: every question is declined (no
// password is guessed, a damaged file is not repaired, a locked file is not opened a second
// time), and a question for a password is remembered.
class Decliner : public cppu::WeakImplHelper1<task::XInteractionHandler>
{
public:
    // Set by handle(), which the office calls back during loadComponentFromURL; open() reads it
    // after the load to tell a password-protected file from other failures. It is atomic because
    // the callback may arrive on a thread other than the one running open().
    std::atomic<bool> passwordAsked{false};

    // Selects the first continuation that is an abort; a request that offers no abort is left
    // unanswered.
    void SAL_CALL handle(const uno::Reference<task::XInteractionRequest> &request) override
    {
        if (!request.is())
            return;
        // The request's type is matched by its name only, so any type whose name contains
        // PasswordRequest counts, whatever its module.
        const QString type = qs(request->getRequest().getValueTypeName());
        if (type.contains(QStringLiteral("PasswordRequest")))
            passwordAsked = true;
        const uno::Sequence<uno::Reference<task::XInteractionContinuation>> options = request->getContinuations();
        for (const auto &option : options) {
            uno::Reference<task::XInteractionAbort> abort(option, uno::UNO_QUERY);
            if (abort.is()) {
                abort->select();
                return;
            }
        }
    }
};

// Runs a request to the office; its failures become VbError, and a bridge that has gone
// (the office ended) is forgotten so that the next use starts the office again.
template <typename Body> auto call(Body &&body, double seconds = CallSeconds)
{
    // The Watch is destroyed as soon as body() returns or throws, so only the request itself is
    // timed.
    try {
        UnoCalcOffice::Watch watch(seconds);
        return body();
    } catch (const lang::DisposedException &e) {
        UnoCalcOffice::instance().markBroken();
        throw VbError(CalcWorkbook::AutomationError, QStringLiteral("office gone: ") + UnoOffice::describe(e));
    } catch (const uno::Exception &e) {
        throw VbError(CalcWorkbook::AutomationError, UnoOffice::describe(e));
    }
}

// A date serial of the workbook as text, as the spreadsheet's value of a date reads.
QString dateText(double serial, const QDate &nullDate)
{
    // Worked example: serial 0.5 gives days 0 and seconds 43200, so only "12:00:00" is returned;
    // serial 1.0 gives days 1 and a midnight time, so only the date is returned.
    const double days = std::floor(serial);
    // Rounding to whole seconds can reach 86400 for a fraction just below one; the next two lines
    // carry those whole days into the date, so the time stays below 24:00.
    const qint64 seconds = std::llround((serial - days) * 86400.0);
    const QDate date = nullDate.addDays(static_cast<qint64>(days) + seconds / 86400);
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(seconds % 86400));
    // The year, month, day and hour are not zero-padded; minutes and seconds are padded to two
    // digits.
    const QString d = QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
    const QString t = QStringLiteral("%1:%2:%3")
                          .arg(time.hour())
                          .arg(time.minute(), 2, 10, QLatin1Char('0'))
                          .arg(time.second(), 2, 10, QLatin1Char('0'));
    // A serial below one day is a pure time, so no date is shown.
    if (days == 0)
        return t;
    return time == QTime(0, 0) ? d : d + u' ' + t;
}

// The text-import options of a comma-separated file: its encoding, and every column as text.
QString csvOptions(const QString &path)
{
    // An unreadable file leaves data empty, which decodes without error and gives one column.
    QFile f(path);
    QByteArray data;
    if (f.open(QIODevice::ReadOnly))
        data = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(data); // the decoder checks only when it decodes
    const int encoding = utf8.hasError() ? 85 /* GB 18030 */ : 76 /* UTF-8 */;
    // Each line's column count is its commas plus one, and the widest line wins. Commas inside
    // quoted fields are counted as well, which can only make the count larger.
    int columns = 1;
    int count = 1;
    for (char c : data) {
        if (c == ',') {
            ++count;
        } else if (c == '\n') {
            columns = std::max(columns, count);
            count = 1;
        }
    }
    // The last line, which may lack a newline, is counted here, and the result is capped at 1024.
    // Example: "a,b\nc,d,e" gives 2 for the first line and 3 for the unterminated last line, so 3.
    columns = std::min(std::max(columns, count), 1024);
    // Each column contributes the pair "index/2", and the pairs are joined by '/': three columns
    // give "1/2/2/2/3/2".
    QStringList formats;
    for (int i = 1; i <= columns; ++i)
        formats << QString::number(i) << QStringLiteral("2");
    // separator ",", text quote '"', encoding, from line 1, column formats, language, quoted
    // fields as text, no special numbers; on saving: as shown, no formulas, spaces kept.
    return QStringLiteral("44,34,%1,1,%2,0,false,false,true,false,false")
        .arg(encoding)
        .arg(formats.join(QLatin1Char('/')));
}

} // namespace

// Holds the document and the objects fetched from it in open(). close() empties sheets and
// formats, and sheet() then reports the workbook as closed.
struct UnoWorkbook::Private
{
    uno::Reference<lang::XComponent> doc;
    uno::Reference<sheet::XSpreadsheets> sheets;
    uno::Reference<util::XNumberFormats> formats;
    // Used when the document reports no NullDate; open() replaces it with the document's own
    // setting.
    QDate nullDate{1899, 12, 30};

    // getByName throws NoSuchElementException for an unknown sheet name, and call() turns that
    // into VbError.
    uno::Reference<sheet::XSpreadsheet> sheet(const QString &name) const
    {
        if (!sheets.is())
            throw VbError(CalcWorkbook::AutomationError, QStringLiteral("workbook closed"));
        return uno::Reference<sheet::XSpreadsheet>(sheets->getByName(ou(name)), uno::UNO_QUERY_THROW);
    }

    // Takes 1-based, inclusive coordinates, while the office counts from 0; hence the -1 on every
    // coordinate passed on.
    QVector<QStringList> block(const QString &name, int column0, int row0, int column1, int row1) const;
};

QVector<QStringList> UnoWorkbook::Private::block(const QString &name, int column0, int row0, int column1,
                                                  int row1) const
{
    // getCellRangeByPosition takes left, top, right and bottom, in that order.
    uno::Reference<table::XCellRange> range =
        uno::Reference<table::XCellRange>(sheet(name), uno::UNO_QUERY_THROW)
            ->getCellRangeByPosition(column0 - 1, row0 - 1, column1 - 1, row1 - 1);
    const uno::Sequence<uno::Sequence<uno::Any>> values =
        uno::Reference<sheet::XCellRangeData>(range, uno::UNO_QUERY_THROW)->getDataArray();

    // The cells holding dates or times, as a few rectangles per block (asked of the office in
    // one request rather than cell by cell).
    const int width = column1 - column0 + 1;
    const int height = row1 - row0 + 1;
    // Stays empty when the query finds no date cells, so the per-cell lookup below is skipped.
    // Otherwise it holds one flag per cell of the block, in row-major order with `width` flags per
    // row.
    std::vector<bool> dates;
    const uno::Reference<sheet::XSheetCellRanges> found =
        uno::Reference<sheet::XCellRangesQuery>(range, uno::UNO_QUERY_THROW)
            ->queryContentCells(sheet::CellFlags::DATETIME);
    const uno::Sequence<table::CellRangeAddress> areas = found->getRangeAddresses();
    // Found rectangles are clipped to the block. For example, a date area in rows 0–9 against a
    // block of rows 5–7 (0-based) marks only block rows 0–2.
    for (const table::CellRangeAddress &a : areas) {
        if (dates.empty())
            dates.assign(size_t(width) * size_t(height), false);
        for (sal_Int32 r = std::max<sal_Int32>(a.StartRow, row0 - 1); r <= std::min<sal_Int32>(a.EndRow, row1 - 1); ++r)
            for (sal_Int32 c = std::max<sal_Int32>(a.StartColumn, column0 - 1);
                 c <= std::min<sal_Int32>(a.EndColumn, column1 - 1); ++c)
                dates[size_t(r - (row0 - 1)) * size_t(width) + size_t(c - (column0 - 1))] = true;
    }

    QVector<QStringList> out;
    out.reserve(values.getLength());
    for (sal_Int32 r = 0; r < values.getLength(); ++r) {
        const uno::Sequence<uno::Any> &row = values[r];
        QStringList cells;
        cells.reserve(row.getLength());
        for (sal_Int32 c = 0; c < row.getLength(); ++c) {
            const uno::Any &v = row[c];
            rtl::OUString text;
            double number = 0;
            // Strings are passed on unchanged. Numbers go through dateText when their cell was
            // flagged, and through Vb::CStr otherwise.
            if (v >>= text) {
                cells << qs(text);
            } else if (v >>= number) {
                if (!dates.empty() && dates[size_t(r) * size_t(width) + size_t(c)])
                    cells << dateText(number, nullDate);
                else
                    cells << Vb::CStr(number);
            } else {
                // Any other content, including an empty Any, becomes an empty string, so every row
                // keeps its width.
                cells << QString();
            }
        }
        out << cells;
    }
    return out;
}

UnoWorkbook::UnoWorkbook()
    : d(std::make_unique<Private>())
{}

// Destruction closes without saving; exceptions derived from std::exception are swallowed so that
// none leaves the destructor.
UnoWorkbook::~UnoWorkbook()
{
    try {
        close(false);
    } catch (const std::exception &) {
    }
}

// Reports the outcome through the optional result and reason, and returns a workbook only when the
// outcome is Opened::Yes.
std::unique_ptr<CalcWorkbook> UnoWorkbook::open(const QString &path, Opened *result, QString *reason)
{
    // Writes whichever out-parameters were given and skips null pointers.
    auto answer = [&](Opened r, const QString &why = {}) {
        if (result)
            *result = r;
        if (reason)
            *reason = why;
    };
    const QFileInfo info(path);
    // Anything that is not a regular file, a folder included, counts as Missing; the reason is the
    // path itself.
    if (!info.isFile()) {
        answer(Opened::Missing, path);
        return nullptr;
    }
    QString why;
    // After a failed start, fullDisk() separates a lack of disk space, whose reason is the profile
    // path, from other start errors.
    if (!UnoCalcOffice::instance().ensureRunning(&why)) {
        const QString full = UnoCalcOffice::instance().fullDisk();
        if (full.isEmpty())
            answer(Opened::NoOffice, why);
        else
            answer(Opened::DiskFull, full);
        return nullptr;
    }

    // The Reference holds the handler's reference count; the raw pointer stays valid while
    // `handler` lives, which covers the reads of passwordAsked below.
    Decliner *decliner = new Decliner;
    uno::Reference<task::XInteractionHandler> handler(decliner);
    // FullyEncoded percent-encodes the path, so spaces and non-ASCII characters survive in the
    // URL.
    const QString url = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    uno::Sequence<beans::PropertyValue> media = UnoOffice::properties({
        {"Hidden", uno::Any(true)},
        {"MacroExecutionMode", uno::Any(sal_Int16(0))}, // never run
        {"UpdateDocMode", uno::Any(sal_Int16(0))},      // no link updates
        {"InteractionHandler", uno::Any(handler)},
    });
    // Only a .csv suffix, in any letter case, selects the text filter; other files are left to the
    // office's type detection.
    if (info.suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0) {
        const sal_Int32 n = media.getLength();
        media.realloc(n + 2);
        media.getArray()[n].Name = rtl::OUString("FilterName");
        media.getArray()[n].Value <<= rtl::OUString("Text - txt - csv (StarCalc)");
        media.getArray()[n + 1].Name = rtl::OUString("FilterOptions");
        media.getArray()[n + 1].Value <<= ou(csvOptions(path));
    }

    uno::Reference<lang::XComponent> doc;
    try {
        UnoCalcOffice::Watch watch(LoadSeconds);
        // "_blank" asks for a new frame; the Watch allows LoadSeconds for the whole load.
        doc = UnoOffice::desktop()->loadComponentFromURL(ou(url), rtl::OUString("_blank"), 0, media);
    } catch (const lang::DisposedException &e) {
        UnoCalcOffice::instance().markBroken();
        answer(Opened::NoOffice, UnoOffice::describe(e));
        return nullptr;
    } catch (const lang::IllegalArgumentException &e) {
        // "type detection failed": nothing the office knows how to read.
        answer(decliner->passwordAsked ? Opened::Password : Opened::NotSpreadsheet, UnoOffice::describe(e));
        return nullptr;
    } catch (const uno::Exception &e) {
        answer(decliner->passwordAsked ? Opened::Password : Opened::Failed, UnoOffice::describe(e));
        return nullptr;
    }
    // A null document returned without an exception is treated as an unreadable file.
    if (!doc.is()) {
        answer(decliner->passwordAsked ? Opened::Password : Opened::NotSpreadsheet);
        return nullptr;
    }

    // The book owns doc from here on; on the failure return in the catch below, the unique_ptr's
    // destructor closes the document.
    std::unique_ptr<UnoWorkbook> book(new UnoWorkbook);
    book->d->doc = doc;
    try {
        UnoCalcOffice::Watch watch(CallSeconds);
        // UNO_QUERY rather than UNO_QUERY_THROW, so that a document that is not a spreadsheet
        // yields null instead of an exception.
        uno::Reference<sheet::XSpreadsheetDocument> sheets(doc, uno::UNO_QUERY);
        if (!sheets.is()) {
            // A damaged file may open as a text document: not a workbook.
            book->close(false);
            answer(Opened::NotSpreadsheet);
            return nullptr;
        }
        book->d->sheets = sheets->getSheets();
        book->d->formats = uno::Reference<util::XNumberFormatsSupplier>(doc, uno::UNO_QUERY_THROW)->getNumberFormats();
        uno::Reference<beans::XPropertySet> settings(doc, uno::UNO_QUERY_THROW);
        util::Date nd;
        // NullDate is the day that serial 0 counts from; dateText needs it to turn serials into
        // dates.
        if (settings->getPropertyValue(rtl::OUString("NullDate")) >>= nd)
            book->d->nullDate = QDate(nd.Year, nd.Month, nd.Day);
        // The import changes formats of whole columns: with row heights adjusted after each
        // change, one column of a 100,000-row sheet took seconds. Nothing here is ever undone.
        settings->setPropertyValue(rtl::OUString("IsAdjustHeightEnabled"), uno::Any(false));
        settings->setPropertyValue(rtl::OUString("IsUndoEnabled"), uno::Any(false));
    } catch (const uno::Exception &e) {
        answer(Opened::Failed, UnoOffice::describe(e));
        return nullptr;
    }
    answer(Opened::Yes);
    return book;
}

// True from a successful open() until close() begins.
bool UnoWorkbook::isOpen() const
{
    return d->doc.is();
}

// Sheets are listed in index order, which is the workbook's tab order.
QStringList UnoWorkbook::sheetNames() const
{
    return call([&] {
        QStringList names;
        uno::Reference<container::XIndexAccess> all(d->sheets, uno::UNO_QUERY_THROW);
        const sal_Int32 n = all->getCount();
        for (sal_Int32 i = 0; i < n; ++i)
            names << qs(uno::Reference<container::XNamed>(all->getByIndex(i), uno::UNO_QUERY_THROW)->getName());
        return names;
    });
}

bool UnoWorkbook::hasSheet(const QString &name) const
{
    // A closed workbook answers false rather than throwing.
    return call([&] { return d->sheets.is() && bool(d->sheets->hasByName(ou(name))); });
}

CalcWorkbook::Used UnoWorkbook::used(const QString &sheet) const
{
    return call([&] {
        // The cursor jumps to the last used cell, and its 0-based address becomes 1-based counts;
        // a sheet whose last used cell is C10 gives {3, 10}.
        uno::Reference<sheet::XSheetCellCursor> cursor = d->sheet(sheet)->createCursor();
        uno::Reference<sheet::XUsedAreaCursor>(cursor, uno::UNO_QUERY_THROW)->gotoEndOfUsedArea(false);
        const table::CellRangeAddress a =
            uno::Reference<sheet::XCellRangeAddressable>(cursor, uno::UNO_QUERY_THROW)->getRangeAddress();
        return Used{a.EndColumn + 1, a.EndRow + 1};
    });
}

QVector<QStringList> UnoWorkbook::readRows(const QString &sheet, int first, int last, int columns) const
{
    // An empty or inverted row range returns no rows without asking the office.
    if (first > last || columns < 1)
        return {};
    return call([&] { return d->block(sheet, 1, first, columns, last); });
}

QString UnoWorkbook::cellText(const QString &sheet, int column, int row) const
{
    return call([&] {
        const QVector<QStringList> one = d->block(sheet, column, row, column, row);
        return one.isEmpty() || one.first().isEmpty() ? QString() : one.first().first();
    });
}

namespace {
// column is 1-based. An index past the last column throws IndexOutOfBoundsException, which call()
// turns into VbError.
uno::Reference<beans::XPropertySet> columnOf(const uno::Reference<sheet::XSpreadsheet> &sheet, int column)
{
    uno::Reference<table::XTableColumns> columns =
        uno::Reference<table::XColumnRowRange>(sheet, uno::UNO_QUERY_THROW)->getColumns();
    return uno::Reference<beans::XPropertySet>(columns->getByIndex(column - 1), uno::UNO_QUERY_THROW);
}
} // namespace

void UnoWorkbook::setColumnWidth(const QString &sheet, int column, double characters)
{
    call([&] {
        // Characters of the standard font are 7 pixels, plus 5 of margin, at 96 pixels an inch.
        const double pixels = std::floor(characters * 7 + 5 + 0.5);
        // Example: 12 characters give floor(84 + 5 + 0.5) = 89 pixels, and 89 × 2540 / 96 ≈
        // 2354.79 rounds to a Width of 2355.
        const sal_Int32 hundredthsMm = static_cast<sal_Int32>(std::lround(pixels * 2540.0 / 96.0));
        columnOf(d->sheet(sheet), column)->setPropertyValue(rtl::OUString("Width"), uno::Any(hundredthsMm));
    });
}

QString UnoWorkbook::columnFormat(const QString &sheet, int column) const
{
    return call([&] {
        sal_Int32 key = 0;
        // A NumberFormat that cannot be read as an integer gives an empty string.
        if (!(columnOf(d->sheet(sheet), column)->getPropertyValue(rtl::OUString("NumberFormat")) >>= key))
            return QString();
        rtl::OUString text;
        // The key is looked up in the document's own formats; a null result leaves text empty.
        uno::Reference<beans::XPropertySet> format = d->formats->getByKey(key);
        if (format.is())
            format->getPropertyValue(rtl::OUString("FormatString")) >>= text;
        return qs(text);
    });
}

void UnoWorkbook::setColumnTextFormat(const QString &sheet, int column)
{
    call([&] {
        const lang::Locale locale;
        // queryKey returns -1 when "@" is not defined yet. The existing key is then reused rather
        // than added again, so repeated calls create no duplicates.
        sal_Int32 key = d->formats->queryKey(rtl::OUString("@"), locale, false);
        if (key < 0)
            key = d->formats->addNew(rtl::OUString("@"), locale);
        columnOf(d->sheet(sheet), column)->setPropertyValue(rtl::OUString("NumberFormat"), uno::Any(key));
    });
}

void UnoWorkbook::setCellText(const QString &sheet, int column, int row, const QString &text)
{
    call([&] {
        // The 1-based column and row are turned into the office's 0-based position.
        uno::Reference<table::XCell> cell = uno::Reference<table::XCellRange>(d->sheet(sheet), uno::UNO_QUERY_THROW)
                                                ->getCellByPosition(column - 1, row - 1);
        uno::Reference<text::XText>(cell, uno::UNO_QUERY_THROW)->setString(ou(text));
    });
}

void UnoWorkbook::store()
{
    // Stores the document to the location it was loaded from, and is allowed LoadSeconds.
    call([&] { uno::Reference<frame::XStorable>(d->doc, uno::UNO_QUERY_THROW)->store(); }, LoadSeconds);
}

// Saves only when asked and the document reports changes. A failed save throws before anything is
// cleared, so the workbook stays open.
void UnoWorkbook::close(bool save)
{
    if (!d->doc.is())
        return;
    if (save && call([&] {
            uno::Reference<util::XModifiable> changes(d->doc, uno::UNO_QUERY);
            return changes.is() && bool(changes->isModified());
        }))
        store();
    // The references are cleared before the close request, so even if that request fails isOpen()
    // is false and a later close() returns at once.
    uno::Reference<lang::XComponent> doc = d->doc;
    d->doc.clear();
    d->sheets.clear();
    d->formats.clear();
    call([&] {
        uno::Reference<util::XCloseable> closeable(doc, uno::UNO_QUERY);
        // close(true) hands ownership on to any listener that vetoes the close; a component
        // without XCloseable is disposed instead.
        if (closeable.is())
            closeable->close(true);
        else
            doc->dispose();
    });
}
