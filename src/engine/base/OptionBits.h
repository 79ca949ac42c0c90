#pragma once

#include <QtGlobal>

namespace ruvo {

// The option bits of the workstation settings ("Flags").
namespace Option {
// Article texts 1 to 10: joined with a blank and character 21 after each code ...
inline constexpr qint64 TextCodesNoComma = 4;
// ... or a text with codes ends with a blank.
inline constexpr qint64 TextCodesUnbound = 2;
// Transfer actions of job type 7.
inline constexpr qint64 ExtraActions = 8;
// The resource editor and the texts of the resource database.
inline constexpr qint64 ResourceEditor = 16;
// The article type of a saved article may change.
inline constexpr qint64 ArticleTypeChange = 32;
// The keyboard button of the transfer view.
inline constexpr qint64 KeyboardButton = 64;
// Together with TextCodesNoComma: every text shows its number.
inline constexpr qint64 ShowTextNumbers = 4 | 128;
// Several printers in the table FIL.
inline constexpr qint64 MultiPrinter = 256;
} // namespace Option

// True when every bit of mask is set in flags (the settings keep them as a number).
inline bool hasOption(qint64 flags, qint64 mask)
{
    return (flags & mask) == mask;
}

} // namespace ruvo
