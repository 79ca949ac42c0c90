#include "LabelField.h"

namespace ruvo {

namespace {

struct KindRange
{
    int first;
    int last;
    LabelFieldKind kind;
};

// Further logos of a format follow field 44 as 302, 303, ... up to the last
// slot; the record writer sends them all as logos, so they are drawn as logos.
constexpr KindRange kindRanges[] = {
    {1, 1, LabelFieldKind::Barcode},  {54, 54, LabelFieldKind::Barcode}, {44, 44, LabelFieldKind::Logo},
    {302, 320, LabelFieldKind::Logo}, {157, 157, LabelFieldKind::Line},  {159, 160, LabelFieldKind::Line},
    {158, 158, LabelFieldKind::Box},
};

} // namespace

LabelFieldKind LabelField::kindOf(int number)
{
    for (const KindRange& range : kindRanges) {
        if (number >= range.first && number <= range.last)
            return range.kind;
    }
    return LabelFieldKind::Text;
}

} // namespace ruvo
