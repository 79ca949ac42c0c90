#pragma once

#include <QRectF>
#include <QString>
#include <optional>

namespace ruvo {

// Where the main window goes at start, in twips: the stored position, or
// the whole work area of a small screen, or four fifths of a larger one
// (at least 9600 x 7200) centred in it. The work area is the screen without
// its panels.
QRectF Size_Form(const QString& position, const QRectF& workArea);

// The stored position "Left,Top,Width,Height"; nothing when it is "?",
// missing or not four whole numbers.
std::optional<QRectF> parsePosition(const QString& position);

} // namespace ruvo
