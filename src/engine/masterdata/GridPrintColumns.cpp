#include "GridPrintColumns.h"

namespace ruvo {

QList<GridPrintColumns::Placed> GridPrintColumns::fit(const QList<Shown>& shown, int left, int width)
{
    qint64 total = 0;
    for (const Shown& column : shown)
        total += std::max(0, column.width);
    QList<Placed> placed;
    if (total <= 0 || width <= 0)
        return placed;
    // Edges from the running sum, so rounding never adds up: the last column
    // ends on the page's edge.
    qint64 sum = 0;
    int edge = left;
    for (const Shown& column : shown) {
        if (column.width <= 0)
            continue;
        sum += column.width;
        const int next = left + int((sum * width + total / 2) / total);
        Qt::Alignment alignment = column.alignment & Qt::AlignHorizontal_Mask;
        if (!alignment)
            alignment = Qt::AlignLeft;
        placed << Placed{column.column, edge, next - edge, alignment};
        edge = next;
    }
    return placed;
}

} // namespace ruvo
