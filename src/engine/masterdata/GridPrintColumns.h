#pragma once

#include <QList>
#include <Qt>

namespace ruvo {

// Where the columns of a grid stand on a printed page: the columns the grid
// shows, in the order it shows them, as wide in proportion to each other as
// on screen and together as wide as the page, each aligned as in the grid.
// A column too narrow on paper for its texts takes what the others do not
// need, so a text is cut only when the page has no room for it.
class GridPrintColumns
{
public:
    // A column as the grid shows it: the model's column, its width on screen
    // and the alignment its cells have.
    struct Shown
    {
        int column = 0;
        int width = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    // A column on the page.
    struct Placed
    {
        int column = 0;
        int left = 0;
        int width = 0;
        Qt::Alignment alignment = Qt::AlignLeft;

        bool operator==(const Placed&) const = default;
    };

    // Spreads the shown columns over width from left; a column without width
    // is not printed. needed holds, by position in shown, the width the
    // longest text of a column takes on the page (0 or none: unknown, the
    // column keeps its share). Only the horizontal part of an alignment
    // counts (left when it has none): the page sets the line.
    static QList<Placed> fit(const QList<Shown>& shown, int left, int width, const QList<int>& needed = {});
};

} // namespace ruvo
