#pragma once

#include <QString>

namespace ruvo {

// Why a value cannot go into its field of a record.
enum class FieldFault
{
    None,
    TooWide,          // more digits or characters than the field has
    Negative,         // a minus sign in a field without one
    NotFinite,        // infinite or not a number at all (nan)
    NotNumber,        // text in a column of numbers
    OutOfRange,       // beyond the 16-bit numbers of the printer
    ControlCharacter, // a character that would break the fixed-length record
    Empty,            // a key that must be there
};

class OemConverter;

// The field encoders of the transfer records: each turns one value into one
// fixed-width field of a record line.
namespace Encoders {

// Shortest decimal text of value, "0"-filled on the left to width; never cut.
// The fill is textual, so -5 in width 4 gives "00-5".
QString ZeroFillNumber(double value, int width);
QString ZeroFillInteger(qint16 value, int width);

// The text optionally trimmed of blanks and converted to the printer's code
// page, blank-filled and cut to exactly width characters.
QString TextField(const QString& text, int width, bool trim, const OemConverter* toOem);

// The same, appended to out without a temporary: the article writer calls
// these for every field of every article.
void appendTextField(QString& out, QStringView text, int width, bool trim, const OemConverter* toOem);
void appendWholeNumber(QString& out, double value, int digits);

// Upper-case hexadecimal, at least two digits; negatives as 16-bit two's complement.
QString HexByte(qint16 value);

// Two-digit printer key numbers that type the text, one pair per character.
QString TextToKeyCodes(const QString& text);

// "|0" .. "|8" become the control characters 16 .. 24 when enabled.
QString ExpandControlCodes(const QString& text, bool enabled);

// Characters 1-2, 4-5 and the pair at thirdPairPosition (1-based) of a date
// or time text: "11.12.2026", 9 gives "111226".
QString CompactDateTime(const QString& text, int thirdPairPosition);

// Whole number with at least digits digits, halves rounded away from zero.
QString WholeNumber(double value, int digits);

// Whole number of value x 100, halves to the even neighbour (money in hundredths).
double hundredthsEven(double value);

// A whole number in a field of width characters with the minus sign, if any,
// inside the field: -5 in width 3 gives "-05".
QString SignedWholeNumber(double value, int width);

// What keeps a whole number (already rounded) out of a field of digits
// characters; a signed field carries its minus sign within them. The common
// case costs two compares.
FieldFault wholeFault(double value, int digits, bool signedField = false);

// Whether text holds a character below 32 or 127, which would break the
// record; lineBreaks lets carriage returns and line feeds through.
inline bool hasControlCharacter(QStringView text, bool lineBreaks = false)
{
    const char16_t* data = text.utf16();
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) // no early exit: the compiler can vectorise it
        any |= (data[i] < 32) | (data[i] == 127);
    if (!any || !lineBreaks)
        return any;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if ((data[i] < 32 && data[i] != u'\r' && data[i] != u'\n') || data[i] == 127)
            return true;
    }
    return false;
}

} // namespace Encoders

} // namespace ruvo
