#pragma once

#include <QString>

// The arithmetic of the paged list: ten rows a page, the status line, the scroll range of the
// row panels and the page buttons. Lengths are in twips; one scroll unit is 10 twips.
namespace ListPage {

constexpr int PageSize = 10;
constexpr int RowGap = 150;     // twips between stacked row panels, and above the first
constexpr int ScrollStep = 150; // scroll units per wheel or arrow step
constexpr int ScrollStepTwips = 1500;

// Number of 10-row pages for a number of rows (21 rows give 3 pages, 0 rows none).
int pageCount(int rows);

// Rows shown on page pageNow of a list of fileCount rows: 10 before the last page, the
// remainder on it (10 when the list fills it), 0 for an empty list.
int rowsOnPage(int fileCount, int pageNow);

// The status line: caption, then "  总计<n>条 共<p>页 第<k>页".
QString statusText(const QString &caption, int fileCount, int pageCount, int pageNow);

struct ScrollRange
{
    int min = 0;
    int max = 0;
};
// Min is the list area's height in scroll units; Max is the bottom of the last row panel
// (top + height of panel lastRow), never below Min; with no row (lastRow < 0) Max = Min.
ScrollRange scrollRange(int listAreaHeight, int lastRow, int lastRowTop, int lastRowHeight);

// The step of a scroll value: 0 at the top (value = min), -1 one step down, rounded down so
// that a part step counts as a whole one.
int scrollStepOf(int min, int value);
// The scroll value of a step, kept within the range (snaps the thumb onto the step grid).
int scrollValueOf(const ScrollRange &range, int step);

// The page buttons: the page to turn to, or 0 when the button must answer with its message.
int nextPage(int pageNow, int pageCount);
int previousPage(int pageNow);
QString lastPageMessage();  // "已经是最后一页了！"
QString firstPageMessage(); // "已经是第一页了！"

} // namespace ListPage
