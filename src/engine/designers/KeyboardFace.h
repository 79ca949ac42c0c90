#pragma once

#include "KeyboardAssignment.h"

#include <QColor>

namespace ruvo {

// What a key shows on one level: two lines, a tool tip and its colour.
struct KeyboardFace
{
    QString line1;
    QString line2;
    QString toolTip;
    QColor colour = Qt::white;

    static const QColor ArticleColour;  // light green
    static const QColor FunctionColour; // light red
    static const QColor MenuColour;     // light yellow

    // The number a key is shown with: level 2 counts on from the 30 keys of
    // level 1, the other levels show the key number itself.
    static int shownNumber(int key, int level);
    static KeyboardFace of(const KeyboardAssignment& assignment, int key, int level);
};

} // namespace ruvo
