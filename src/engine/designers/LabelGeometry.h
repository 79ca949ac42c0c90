#pragma once

#include "LabelField.h"
#include "base/Dots.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Where the fields of a label format lie in the preview. The preview draws a
// dot as s twips; all rectangles here are in twips from the top left corner
// of the label frame, computed in whole twips as the preview always has.
namespace ruvo::LabelGeometry {

// Twips per dot: tall labels are drawn smaller.
int scaleFor(Dots labelHeight);

// A text's or barcode's extent along its writing (GetX) and across it
// (GetY), in twips; sample is the text the preview shows.
int GetX(LabelFieldKind kind, const LabelField& field, const QString& sample, int s);
int GetY(LabelFieldKind kind, const LabelField& field, int s);

// The element of a field: texts and barcodes by rotation, logos by their
// picture size in dots (logoSize; empty when unknown), lines and boxes by
// their own dimensions.
QRect element(LabelFieldKind kind, const LabelField& field, const QString& sample, int s,
              const QSize& logoSize = {});

// The position in dots shown while a field is dragged (Disp_pos): the
// ghost's top left corner and its height, in twips from the frame.
QPoint Disp_pos(LabelFieldKind kind, const LabelField& field, const QString& sample, int s,
                const QPoint& ghostTopLeft, int ghostHeight);

// The position a field stores from the X and Y boxes (UpdateField): a
// negative X becomes 0, or for a text turned by 270 degrees its extent
// across in dots; a text turned by 180 degrees keeps it, its X being the
// right edge. Y is never negative.
QPoint storedPosition(LabelFieldKind kind, const LabelField& field, int s, int xBox, int yBox);

// A field's place in the preview, listed from the bottom of the drawing up.
struct Placed
{
    int number = 0;
    QRect rect; // twips
};

// The field a press at point (twips) takes: of the fields whose rectangle,
// widened by grace on every side, holds it, the one with the smallest
// rectangle, so a price inside a box is reached; of equal ones the topmost.
// 0 when no field is there.
int fieldAt(const QList<Placed>& bottomUp, const QPoint& point, int grace);

} // namespace ruvo::LabelGeometry
