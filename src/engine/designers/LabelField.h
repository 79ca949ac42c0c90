#pragma once

#include <optional>

namespace ruvo {

// What a printed field of a label format is, which follows from its number.
enum class LabelFieldKind
{
    Text,
    Barcode,
    Logo,
    Line,
    Box
};

// One field slot of a format being designed: the values of its D16 row
// from X on. The parameter is the character set, the barcode height step or
// the logo number by kind; it may be empty, which the preview honours.
struct LabelField
{
    static constexpr int FirstNumber = 1;
    static constexpr int LastNumber = 320;

    int x = 0;
    int y = 0;
    int rotation = 0; // 0 .. 3 for 0, 90, 180, 270 degrees
    std::optional<int> parameter;
    bool present = false; // printed; the D16 row's mark 1
    int f9 = 0;           // line length, box height
    int f10 = 0;          // line thickness, box width
    int f11 = 0;          // box thickness

    bool operator==(const LabelField&) const = default;

    static LabelFieldKind kindOf(int number);
    static bool isInRange(int number) { return number >= FirstNumber && number <= LastNumber; }
};

} // namespace ruvo
