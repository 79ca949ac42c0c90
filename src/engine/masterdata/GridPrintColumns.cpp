#include "GridPrintColumns.h"

#include <algorithm>
#include <cmath>

namespace ruvo {

QList<GridPrintColumns::Placed> GridPrintColumns::fit(const QList<Shown>& shown, int left, int width,
                                                      const QList<int>& needed)
{
    qint64 total = 0;
    for (const Shown& column : shown)
        total += std::max(0, column.width);
    QList<Placed> placed;
    if (total <= 0 || width <= 0)
        return placed;

    // Each printed column's share of the page, as on screen, and what it needs.
    QList<double> shares;
    QList<double> needs;
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i].width <= 0)
            continue;
        Qt::Alignment alignment = shown[i].alignment & Qt::AlignHorizontal_Mask;
        if (!alignment)
            alignment = Qt::AlignLeft;
        placed << Placed{shown[i].column, 0, 0, alignment};
        shares << double(shown[i].width) * width / double(total);
        needs << double(std::max(0, needed.value(i)));
    }

    // What the columns with room to spare give to those that are short, as
    // much as the short ones lack or the others spare, in proportion to both.
    double lacking = 0;
    double spare = 0;
    for (int i = 0; i < shares.size(); ++i) {
        if (needs[i] <= 0)
            continue;
        if (needs[i] > shares[i])
            lacking += needs[i] - shares[i];
        else
            spare += shares[i] - needs[i];
    }
    const double moved = std::min(lacking, spare);
    if (moved > 0) {
        for (int i = 0; i < shares.size(); ++i) {
            if (needs[i] <= 0)
                continue;
            if (needs[i] > shares[i])
                shares[i] += (needs[i] - shares[i]) * moved / lacking;
            else
                shares[i] -= (shares[i] - needs[i]) * moved / spare;
        }
    }

    // Edges from the running sum, so rounding never adds up: the last column
    // ends on the page's edge.
    double sum = 0;
    int edge = left;
    for (int i = 0; i < placed.size(); ++i) {
        sum += shares[i];
        const int next = i + 1 == placed.size() ? left + width : left + int(std::lround(sum));
        placed[i].left = edge;
        placed[i].width = next - edge;
        edge = next;
    }
    return placed;
}

} // namespace ruvo
