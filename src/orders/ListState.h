#pragma once

#include "orders/ListCondition.h"

#include <QString>
#include <QStringList>

// The three views of the list; the view strip's Top is -405 twips times the index.
enum class ListView { Data = 0, Waybill = 1, DeliveryNote = 2 };

constexpr int viewTop(ListView v)
{
    return -405 * static_cast<int>(v);
}
// The view a strip Top shows; a Top that is none of the three reads as the data view.
ListView viewOfTop(int top);

// What the list holds and where it stands, shared by the list display, the view switch,
// paging and the command entry.
struct ListState
{
    ListCondition List_where; // " and kd_sign = 0" after start-up
    QString List_caption;
    int Page_now = 1;
    int Page_count = 0;
    int File_count = 0;
    QString Open_mode;        // "", "KDFILE", "FHFILE"
    QStringList File_records; // records of an opened data file
    QString Select_ids;       // "|12|15": the chosen orders
    // The list is a search's (【查】), not the filter's: the empty-list tip, which points at the
    // filter, is not offered for it.
    bool searched = false;
    int Last_row = -1;
};

namespace OpenMode {
inline const QString List; // the database list
inline const QString KdFile = QStringLiteral("KDFILE");
inline const QString FhFile = QStringLiteral("FHFILE");
} // namespace OpenMode

// Whether an order id (a row's Tag) stands in an id list (`Select_ids`) as a whole entry.
bool isChosen(const QString &selectIds, const QString &id);

// What a switch into a print view does with the list (step before the re-query):
// - with nothing chosen and the filter row showing, the print-state box takes stateText and
//   the filter runs (runFilter);
// - with nothing chosen and the search row showing, the print-state term is added once;
// - with orders chosen, the list becomes exactly those orders.
// In the last two cases the caller re-queries.
struct PrintNarrowing
{
    bool runFilter = false;
    QString stateText;
};
PrintNarrowing narrowForPrintView(ListView view, bool filterRowShowing, ListState &state);
