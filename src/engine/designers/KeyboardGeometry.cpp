/*
 * Places the keys of a keyboard type on a twip grid and gives the area they need. The designer and
 * the overlay sheet both use this.
 */
#include "KeyboardGeometry.h"

#include "KeyboardType.h"

#include <QSet>

namespace ruvo {

QSize KeyboardGeometry::areaSize(int rows, int columns)
{
    // Four rows of ten keys need 300 + 8100 by 300 + 1840 twips, that is 8400 by 2140.
    return {Margin + ColumnPitch * columns, Margin + RowPitch * rows};
}

QRect KeyboardGeometry::keyRect(int row, int position)
{
    // Row 1, position 1 starts at 810 − 710 = 100 and 460 − 360 = 100, and neighbouring keys stand
    // 10 twips apart.
    return {ColumnPitch * position - 710, RowPitch * row - 360, KeyWidth, KeyHeight};
}

QList<KeyPlace> KeyboardGeometry::places(const KeyboardType& type)
{
    QList<KeyPlace> result;
    QSet<int> seen;
    for (int row = 1; row <= type.rows && row <= type.rowLayouts.size(); ++row) {
        const QStringList entries = type.rowLayouts[row - 1].split(u',');
        for (int position = 1; position <= type.columns && position <= entries.size(); ++position) {
            bool ok = false;
            const int key = entries[position - 1].trimmed().toInt(&ok);
            if (!ok || key <= 0 || seen.contains(key))
                continue;
            seen.insert(key);
            result << KeyPlace{key, row, position, keyRect(row, position)};
        }
    }
    return result;
}

} // namespace ruvo
