#pragma once

namespace ruvo {

// Logos 1 to 10 are built into the printer: they have no picture of ours, so
// they are neither opened, edited nor deleted here. The user's own logos
// start after them.
class PrinterLogo
{
public:
    static constexpr int FirstUserLogo = 11;

    static constexpr bool isPrinters(int number) { return number >= 1 && number < FirstUserLogo; }
};

} // namespace ruvo
