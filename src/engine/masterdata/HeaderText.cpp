/*
 * Lays out a header line by its print style and maps a header line's button number to its text box
 * and style list.
 */
#include "HeaderText.h"

#include "FieldTypes.h"

namespace ruvo::HeaderText {

QString format(const QString& text, int printStyle, int maxLength)
{
    const QString trimmed = text.trimmed();
    switch (printStyle) {
    case 1:
    case 2:
        return FieldTypes::centred(trimmed, maxLength);
    case 3:
    case 4: {
        const int half = maxLength / 2;
        return FieldTypes::centred(trimmed.left(half), half);
    }
    default:
        return trimmed;
    }
}

int lineTextBox(int button)
{
    return button + 1;
}

int styleList(int button)
{
    // Button 3 gives list 5, the first of its line's pair.
    return 2 * button - 1;
}

} // namespace ruvo::HeaderText
