/*
 * Turns a field's values in dots into twip rectangles for the preview and maps dragged or typed
 * positions back to stored dots. element builds texts and barcodes from GetX and GetY and their
 * rotation, while Disp_pos and storedPosition undo the same rotation rules for the drag ghost and
 * the X and Y boxes. fieldAt picks among placed rectangles the one a press takes.
 */
#include "LabelGeometry.h"

#include "CharacterSets.h"

#include <algorithm>
#include <cmath>

namespace ruvo::LabelGeometry {

namespace {

constexpr int BarcodeLength = 230;     // dots
constexpr int BarcodeBaseHeight = 54;  // dots, and 3 more per height step
constexpr int EmptySampleLength = 10;  // dots
constexpr int MinimumTextHeight = 230; // twips, however small the set

// Texts and barcodes turn; logos, lines and boxes lie as they are.
int turning(LabelFieldKind kind, const LabelField& field)
{
    return kind == LabelFieldKind::Text || kind == LabelFieldKind::Barcode ? field.rotation : 0;
}

int floorDiv(int a, int b)
{
    // Rounds towards minus infinity, so a ghost left of the frame gives negative dots: -5 twips at
    // scale 10 gives -1, where integer division would give 0.
    return int(std::floor(double(a) / b));
}

} // namespace

int scaleFor(Dots labelHeight)
{
    return labelHeight > Dots(700) ? 7 : 10;
}

int GetX(LabelFieldKind kind, const LabelField& field, const QString& sample, int s)
{
    if (kind == LabelFieldKind::Barcode)
        return s * BarcodeLength;
    if (!field.parameter)
        return 0;
    if (sample.isEmpty())
        return s * EmptySampleLength;
    // Characters times cell width: five characters in a 12-dot cell at scale 10 take 600 twips.
    return s * int(sample.size()) * CharacterSets::cell(*field.parameter).width();
}

int GetY(LabelFieldKind kind, const LabelField& field, int s)
{
    // Height step 2 at scale 10 gives 10 * (54 + 6) = 600 twips.
    if (kind == LabelFieldKind::Barcode)
        return s * (BarcodeBaseHeight + 3 * field.parameter.value_or(0));
    const int height = field.parameter ? CharacterSets::cell(*field.parameter).height() : 0;
    // The floor keeps a text without a character set pickable: at least 230 twips across its
    // writing.
    return std::max(s * height, MinimumTextHeight);
}

QRect element(LabelFieldKind kind, const LabelField& field, const QString& sample, int s,
              const QSize& logoSize)
{
    const int left = s * field.x;
    const int top = s * field.y;
    switch (kind) {
    case LabelFieldKind::Logo:
        return {left, top, s * logoSize.width(), s * logoSize.height()};
    case LabelFieldKind::Line:
        // A line is a bar of its length across and its thickness down, as
        // the printer draws it.
        return {left, top, s * field.f9, s * field.f10};
    case LabelFieldKind::Box:
        return {left, top, s * field.f10, s * field.f9};
    case LabelFieldKind::Text:
    case LabelFieldKind::Barcode:
        break;
    }
    const int ex = GetX(kind, field, sample, s);
    const int ey = GetY(kind, field, s);
    // Turns 1 and 3 swap the extents; turn 2 runs left from x and turn 3 up from y, so x and y
    // stay the anchor point the field stores.
    switch (field.rotation) {
    case 1:
        return {left, top, ey, ex};
    case 2:
        return {left - ex, top, ex, ey};
    case 3:
        return {left, top - ex, ey, ex};
    default:
        return {left, top, ex, ey};
    }
}

QPoint Disp_pos(LabelFieldKind kind, const LabelField& field, const QString& sample, int s,
                const QPoint& ghostTopLeft, int ghostHeight)
{
    const int rotation = turning(kind, field);
    int x = floorDiv(ghostTopLeft.x(), s);
    // A text turned by 180 degrees stores its right edge, so the ghost's left edge is moved by its
    // extent along the writing.
    if (rotation == 2)
        x += GetX(kind, field, sample, s) / s;
    // A text turned by 270 degrees stores its bottom, so the ghost's height is added before
    // converting.
    const int y = (rotation == 3 ? ghostTopLeft.y() + ghostHeight : ghostTopLeft.y()) / s;
    return {x, y};
}

QPoint storedPosition(LabelFieldKind kind, const LabelField& field, int s, int xBox, int yBox)
{
    int x = xBox;
    if (x < 0) {
        const int rotation = turning(kind, field);
        // Example: a 270-degree text without a character set at scale 10 has GetY 230 twips, so a
        // negative X becomes 23.
        if (rotation == 3)
            x = GetY(kind, field, s) / s;
        else if (rotation != 2)
            x = 0;
    }
    return {x, std::max(yBox, 0)};
}

int fieldAt(const QList<Placed>& bottomUp, const QPoint& point, int grace)
{
    int found = 0;
    qint64 smallest = 0;
    // Walking from the top with a strict comparison keeps the topmost of equal-sized rectangles.
    for (auto it = bottomUp.crbegin(); it != bottomUp.crend(); ++it) {
        if (!it->rect.adjusted(-grace, -grace, grace, grace).contains(point))
            continue;
        // The area is taken in 64 bits, since twip rectangles can overflow int when multiplied.
        const qint64 area = qint64(it->rect.width()) * it->rect.height();
        // Walking down from the top, only a strictly smaller one takes over.
        if (found == 0 || area < smallest) {
            found = it->number;
            smallest = area;
        }
    }
    return found;
}

} // namespace ruvo::LabelGeometry
