#pragma once

#include <QList>
#include <QString>

namespace ruvo {

// One key of the on-screen printer keyboard.
struct KeyCap
{
    int number = 0; // its position: 15 per row, counted from 1
    int row = 0;    // 1 to 7
    int column = 0; // 1 to 15
    QString caption;
    bool function = false; // drawn grey

    // Where the key stands in the keyboard frame, in twips.
    int left() const;
    int top() const;
};

// The printer's keyboard as the transfer view draws it: 15 columns and 7
// rows, not every place taken.
namespace KeyboardLayout {

inline constexpr int Columns = 15;
inline constexpr int Rows = 7;
inline constexpr int KeyWidth = 500; // twips
inline constexpr int KeyHeight = 300;
inline constexpr int FrameWidth = 9500;
inline constexpr int FrameHeight = 4500;

// Every key, by row and column.
const QList<KeyCap>& keys();
// nullptr for a place without a key.
const KeyCap* find(int number);

} // namespace KeyboardLayout

} // namespace ruvo
