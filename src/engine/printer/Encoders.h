#pragma once

#include <QString>

namespace ruvo {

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

} // namespace Encoders

} // namespace ruvo
