#pragma once

namespace ruvo {

// Logos 1 to 10 are built into the printer: they have no picture of ours, so
// they are neither opened, edited nor deleted here. The user's own logos
// start after them.
class PrinterLogo
{
public:
    static constexpr int FirstUserLogo = 11;
    // The printer holds ten of the user's logos, each in two slots: an even
    // one and a copy in the slot after it.
    static constexpr int SentLogos = 10;
    static constexpr int LastSentLogo = FirstUserLogo + SentLogos - 1;

    static constexpr bool isPrinters(int number) { return number >= 1 && number < FirstUserLogo; }
    // Logos 11 to 20 go to the printer; one numbered above has no slot there.
    static constexpr bool isSent(int number) { return number >= FirstUserLogo && number <= LastSentLogo; }
    // The even slot of a sent logo, and the logo an even slot holds.
    static constexpr int slotOf(int number) { return 2 * (number - FirstUserLogo); }
    static constexpr int logoInSlot(int slot) { return FirstUserLogo + slot / 2; }
};

} // namespace ruvo
