/*
 * Turns a key's assignment on one level into what the designer and the overlay sheet show for it:
 * the lines, tool tip and colour are chosen by the assignment's kind, and the key number shown
 * comes from shownNumber.
 */
#include "KeyboardFace.h"

namespace ruvo {

const QColor KeyboardFace::ArticleColour{128, 255, 128};
const QColor KeyboardFace::FunctionColour{255, 192, 192};
const QColor KeyboardFace::MenuColour{255, 255, 128};

int KeyboardFace::shownNumber(int key, int level)
{
    return level == 2 ? key + 30 : key;
}

KeyboardFace KeyboardFace::of(const KeyboardAssignment& assignment, int key, int level)
{
    using Kind = KeyboardAssignment::Kind;
    KeyboardFace face;
    const QString shown = QString::number(shownNumber(key, level));
    switch (assignment.kind) {
    case Kind::Function:
        face.line1 = assignment.code;
        face.line2 = assignment.text;
        face.toolTip = assignment.text;
        face.colour = FunctionColour;
        return face;
    case Kind::Menu:
        face.line1 = assignment.number;
        face.toolTip = assignment.text;
        face.colour = MenuColour;
        return face;
    case Kind::Article:
    case Kind::None:
        break;
    }
    // Articles and unassigned keys both end up here. A number other than zero shows as six digits
    // in green, so 101 becomes "000101"; with zero the key stays white and shows only its key
    // number.
    const qint64 number = assignment.numberValue();
    if (number != 0) {
        face.line1 = QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
        face.toolTip = assignment.text;
        face.colour = ArticleColour;
    }
    face.line2 = shown;
    return face;
}

} // namespace ruvo
