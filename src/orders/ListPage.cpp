/*
 * Pure helpers for the ten-row paged list: page counts, rows on a page, the status text, and
 * conversions between scroll values and whole scroll steps.
 */
#include "orders/ListPage.h"

#include <algorithm>
#include <cmath>

namespace ListPage {

int pageCount(int rows)
{
    return rows <= 0 ? 0 : (rows + PageSize - 1) / PageSize;
}

int rowsOnPage(int fileCount, int pageNow)
{
    if (fileCount <= 0)
        return 0;
    // Before the last page a full page is shown. With 21 rows, page 2 gives 2.1 > 2, so 10 rows;
    // page 3 gives 21 % 10 = 1 row.
    if (static_cast<double>(fileCount) / PageSize > pageNow)
        return PageSize;
    const int r = fileCount % PageSize;
    return r == 0 ? PageSize : r;
}

QString statusText(const QString &caption, int fileCount, int pageCount, int pageNow)
{
    return caption + QStringLiteral("  总计") + QString::number(fileCount) + QStringLiteral("条 共") +
           QString::number(pageCount) + QStringLiteral("页 第") + QString::number(pageNow) + QStringLiteral("页");
}

ScrollRange scrollRange(int listAreaHeight, int lastRow, int lastRowTop, int lastRowHeight)
{
    ScrollRange r;
    // Converts twips to scroll units, rounded to the nearest unit.
    r.min = static_cast<int>(std::nearbyint(listAreaHeight / 10.0));
    if (lastRow < 0) {
        r.max = r.min;
    } else {
        r.max = static_cast<int>(std::nearbyint((lastRowHeight + lastRowTop) / 10.0));
        r.max = std::max(r.max, r.min);
    }
    return r;
}

int scrollStepOf(int min, int value)
{
    // With min 100 and value 200, -100 / 150 = -0.67, which floors to step -1.
    return static_cast<int>(std::floor(static_cast<double>(min - value) / ScrollStep));
}

int scrollValueOf(const ScrollRange &range, int step)
{
    // Keeps the value between min and max, even when max was passed in below min.
    return std::clamp(range.min - step * ScrollStep, range.min, std::max(range.min, range.max));
}

int nextPage(int pageNow, int pageCount)
{
    return pageNow >= pageCount ? 0 : pageNow + 1;
}

int previousPage(int pageNow)
{
    return pageNow <= 1 ? 0 : pageNow - 1;
}

QString lastPageMessage()
{
    return QStringLiteral("已经是最后一页了！");
}

QString firstPageMessage()
{
    return QStringLiteral("已经是第一页了！");
}

} // namespace ListPage
