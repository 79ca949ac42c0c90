#pragma once

namespace ruvo {

// Label formats 1 to 20 are built into the printer and are not designed
// here; 21 to 50 belong to the user.
class PrinterLabelFormat
{
public:
    static constexpr int FirstUserFormat = 21;
    static constexpr int LastUserFormat = 50;

    // A key that is no number counts as 0, which is no format of the user's.
    static constexpr bool isPrinters(int number) { return number < FirstUserFormat; }
};

} // namespace ruvo
