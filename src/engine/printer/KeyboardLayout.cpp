/*
 * Describes the printer keyboard that the transfer view draws. A table of captions per row and
 * column is turned once into KeyCap entries, each numbered by its place in the 15-by-7 grid. Each
 * KeyCap works out its drawing position from its row and column, and find looks a key up by its
 * number.
 */
#include "KeyboardLayout.h"

#include <algorithm>
#include <array>

namespace ruvo {

namespace {

// Top of each row in twips, indexed by row minus one.
constexpr std::array<int, KeyboardLayout::Rows> RowTops{620, 940, 1260, 1580, 1900, 2220, 2540};

struct Row
{
    // Captions by column; nullptr where the printer has no key.
    std::array<const char*, KeyboardLayout::Columns> captions;
    // Columns of the function keys, from 1.
    std::initializer_list<int> function;
};

// The numbers are the places: "Menu", the first "1" and "OK" stand where the
// keys 15, 16 and 29 are, and carry those numbers, so no two keys share one.
const std::array<Row, KeyboardLayout::Rows>& rows()
{
    // Captions are UTF-8 byte strings, read with QString::fromUtf8.
    static const std::array<Row, KeyboardLayout::Rows> table{{
        {{"Esc", nullptr, "^", nullptr, nullptr, "^", nullptr, "^", nullptr, nullptr, "^", nullptr, "^", "CU",
          "Menu"},
         {1, 3, 6, 8, 11, 13, 15}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "F1", "F5", "CL", "OK", "CR"}, {11, 12, 14}},
        {{"11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "F2", "F6", ">>>", "CD", "T"},
         {11, 12, 13, 15}},
        {{"21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "F3", "F7", "7", "8", "9"}, {11, 12}},
        {{"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "F4", "F8", "4", "5", "6"}, {11, 12}},
        {{"SHIFT", "A", "S", "D", "F", "G", "H", "J", "K", "L", "\xc3\x91", "SP", "1", "2", "3"}, {1, 12}},
        {{"CTRL", "Z", "X", "C", "V", "B", "N", "M", ",", ".", "-", "Enter", "0", "00", "C"}, {1, 12, 15}},
    }};
    return table;
}

QList<KeyCap> buildKeys()
{
    QList<KeyCap> keys;
    for (int r = 0; r < KeyboardLayout::Rows; ++r) {
        const Row& row = rows()[r];
        for (int c = 0; c < KeyboardLayout::Columns; ++c) {
            if (!row.captions[c])
                continue;
            KeyCap key;
            key.row = r + 1;
            key.column = c + 1;
            // The number is the place in the grid: "OK" at row 2, column 14 gets 15 * 1 + 13 + 1 =
            // 29.
            key.number = KeyboardLayout::Columns * r + c + 1;
            key.caption = QString::fromUtf8(row.captions[c]);
            // The function list counts columns from 1, hence c + 1.
            key.function = std::find(row.function.begin(), row.function.end(), c + 1) != row.function.end();
            keys.append(key);
        }
    }
    return keys;
}

} // namespace

int KeyCap::left() const
{
    // Columns stand 610 twips apart starting at 240, so column 15 starts at 8780.
    return 240 + 610 * (column - 1);
}

int KeyCap::top() const
{
    // Row 1 gives 620 + 400 = 1020.
    return RowTops[row - 1] + 400;
}

const QList<KeyCap>& KeyboardLayout::keys()
{
    // The list is built on first use and kept for the program's life, so pointers returned by find
    // stay valid.
    static const QList<KeyCap> all = buildKeys();
    return all;
}

const KeyCap* KeyboardLayout::find(int number)
{
    for (const KeyCap& key : keys()) {
        if (key.number == number)
            return &key;
    }
    return nullptr;
}

} // namespace ruvo
