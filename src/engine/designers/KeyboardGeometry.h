#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace ruvo {

struct KeyboardType;

// A key of a keyboard type where the designer draws it.
struct KeyPlace
{
    int key = 0;      // the key number
    int row = 0;      // 1 to R
    int position = 0; // 1 to C
    QRect twips;      // in the key area
};

// Where the keys of a keyboard type stand, in twips: a grid of 810 by 460
// with a margin, each key 800 by 450.
namespace KeyboardGeometry {

inline constexpr int KeyWidth = 800;
inline constexpr int KeyHeight = 450;
inline constexpr int ColumnPitch = 810;
inline constexpr int RowPitch = 460;
inline constexpr int Margin = 300;

QSize areaSize(int rows, int columns);
QRect keyRect(int row, int position);
// Every key of the type's row layouts, row by row. A place whose entry is
// empty or no key number stays a gap; entries beyond the type's columns and
// a key number that already has a place are left out, since a key is known
// by its number.
QList<KeyPlace> places(const KeyboardType& type);

} // namespace KeyboardGeometry

} // namespace ruvo
