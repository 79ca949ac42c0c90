/*
 * Builds the fixed-width fields of transfer records from numbers and texts. Whole numbers below
 * 9e15 take an integer path through std::to_chars; other values fall back to Qt's floating-point
 * text. Text fields are trimmed, cut, converted with the OemConverter when one is given, and
 * blank-padded. wholeFault lets callers reject a number that does not fit before WholeNumber
 * writes it, since WholeNumber never cuts. The file also maps text to printer key numbers and
 * expands "|n" marks into control characters.
 */
#include "Encoders.h"

#include "CodePage.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace ruvo::Encoders {

namespace {

QString zeroFill(const QString& digits, int width)
{
    // This only pads, never cuts: "123456" in width 4 stays "123456".
    return digits.size() < width ? QString(width - digits.size(), u'0') + digits : digits;
}

// Whole numbers are by far the most frequent fields; formatting them as
// integers avoids the general floating-point conversion.
bool isWhole(double value)
{
    // 9e15 is below 2^53, so every whole double under it converts exactly to qint64.
    return value == std::trunc(value) && std::fabs(value) < 9e15;
}

void appendInteger(QString& text, qint64 value, int width, bool signFirst)
{
    char buffer[32];
    // With signFirst, the magnitude is printed and the minus sign precedes the fill: -5 in width 3
    // gives "-005". Without it, to_chars prints "-5" and the fill goes in front: "0-5". In both
    // cases width counts only the digits from to_chars.
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value < 0 && signFirst ? -value : value).ptr;
    const int digits = int(end - buffer);
    const bool minus = value < 0 && signFirst;
    const int fill = std::max(0, width - digits);
    const qsizetype start = text.size();
    // resize writes the zero fill, so only the sign and the digits need writing.
    text.resize(start + fill + digits + (minus ? 1 : 0), u'0');
    QChar* out = text.data() + start;
    if (minus)
        *out++ = u'-';
    out += fill;
    for (int i = 0; i < digits; ++i)
        out[i] = QLatin1Char(buffer[i]);
}

QString integerText(qint64 value, int width, bool signFirst)
{
    QString text;
    appendInteger(text, value, width, signFirst);
    return text;
}

} // namespace

QString ZeroFillNumber(double value, int width)
{
    if (isWhole(value))
        return integerText(qint64(value), width, false);
    // A fractional value keeps its shortest text: 2.5 in width 4 gives "02.5".
    return zeroFill(QString::number(value, 'g', QLocale::FloatingPointShortest), width);
}

QString ZeroFillInteger(qint16 value, int width)
{
    return integerText(value, width, false);
}

QString TextField(const QString& text, int width, bool trim, const OemConverter* toOem)
{
    QString result;
    appendTextField(result, text, width, trim, toOem);
    return result;
}

void appendTextField(QString& out, QStringView text, int width, bool trim, const OemConverter* toOem)
{
    // A width of zero or less appends nothing at all.
    if (width <= 0)
        return;
    if (trim) {
        while (!text.isEmpty() && text.front() == u' ')
            text = text.mid(1);
        while (!text.isEmpty() && text.back() == u' ')
            text.chop(1);
    }
    // The conversion keeps the length, so cutting before it changes nothing.
    const QStringView piece = text.left(width);
    const qsizetype start = out.size();
    if (toOem && !piece.isEmpty())
        out += toOem->convert(piece.toString());
    else
        out += piece;
    // piece is at most width long and the conversion keeps its length, so this only pads with
    // blanks.
    out.resize(start + width, u' ');
}

void appendWholeNumber(QString& out, double value, int digits)
{
    const double rounded = std::round(value); // halves away from zero
    // Larger values take WholeNumber's text path.
    if (std::fabs(rounded) < 9e15)
        appendInteger(out, qint64(rounded), digits, true);
    else
        out += WholeNumber(value, digits);
}

QString HexByte(qint16 value)
{
    // -1 becomes 65535 and gives "FFFF"; 10 gives "A", padded to "0A".
    const QString hex = QString::number(quint16(value), 16).toUpper();
    return hex.size() < 2 ? u'0' + hex : hex;
}

QString TextToKeyCodes(const QString& text)
{
    QString codes;
    codes.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // 50 is used for every other character, including lower-case letters and blanks. For
        // example, "A7" gives "0112".
        int key = 50;
        if (u >= u'7' && u <= u'9')
            key = 12 + (u - u'7');
        else if (u >= u'4' && u <= u'6')
            key = 27 + (u - u'4');
        else if (u >= u'1' && u <= u'3')
            key = 42 + (u - u'1');
        else if (u == u'0')
            key = 57;
        else if (u >= u'A' && u <= u'H')
            key = 1 + (u - u'A');
        else if (u >= u'I' && u <= u'P')
            key = 16 + (u - u'I');
        else if (u >= u'Q' && u <= u'X')
            key = 31 + (u - u'Q');
        else if (u == u'Y' || u == u'Z')
            key = 46 + (u - u'Y');
        // Keys range from 1 to 57, so two zero-filled digits always suffice.
        codes += QStringLiteral("%1").arg(key, 2, 10, QLatin1Char('0'));
    }
    return codes;
}

QString ExpandControlCodes(const QString& text, bool enabled)
{
    if (!enabled || !text.contains(u'|'))
        return text;
    QString result = text;
    // "|3" becomes character 19. Only single digits 0 to 8 are replaced, so "|9" stays as it is.
    for (int i = 0; i <= 8; ++i)
        result.replace(QStringLiteral("|%1").arg(i), QString(QChar(char16_t(16 + i))));
    return result;
}

QString CompactDateTime(const QString& text, int thirdPairPosition)
{
    // The position is 1-based, hence the -1: "11.12.2026" with 9 takes mid(8, 2), which is "26".
    return text.mid(0, 2) + text.mid(3, 2) + text.mid(thirdPairPosition - 1, 2);
}

QString WholeNumber(double value, int digits)
{
    const double rounded = std::round(value); // halves away from zero
    if (std::fabs(rounded) < 9e15)
        return integerText(qint64(rounded), digits, true);
    // Beyond qint64 range, the magnitude is printed with no decimals and zero-filled, then the
    // sign is put in front of the fill.
    const QString filled = zeroFill(QString::number(std::fabs(rounded), 'f', 0), digits);
    return rounded < 0 ? u'-' + filled : filled;
}

double hundredthsEven(double value)
{
    // Round to 9 decimals first, so 2.675 x 100 counts as 267.5 instead of
    // 267.49999... and then goes to the even neighbour like 0.125 x 100.
    const double scaled = std::round(value * 100 * 1e9) / 1e9;
    // Examples: 0.125 gives 12.5 and then 12; 0.135 gives 13.5 and then 14.
    return std::nearbyint(scaled); // the default rounding mode: halves to even
}

QString SignedWholeNumber(double value, int width)
{
    // -2.5 rounds to -3, which becomes "-" + WholeNumber(3, width - 1); a non-negative value uses
    // the full width.
    const double rounded = std::round(value);
    if (rounded >= 0)
        return WholeNumber(rounded, width);
    return u'-' + WholeNumber(-rounded, width - 1);
}

FieldFault wholeFault(double value, int digits, bool signedField)
{
    // limit(n) is 10^n, the smallest number with n + 1 digits.
    static constexpr double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                      1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    const auto limit = [](int n) { return n < 0 ? 1.0 : n > 18 ? 1e19 : tens[n]; };
    // NaN fails both compares, so it falls through to the NotFinite check.
    if (value >= 0 && value < limit(digits))
        return FieldFault::None;
    if (!std::isfinite(value))
        return FieldFault::NotFinite;
    if (value >= 0)
        return FieldFault::TooWide;
    if (!signedField)
        return FieldFault::Negative;
    // The minus sign takes one of the digits: in 3 digits, -99 fits (99 < 100) and -100 is
    // TooWide.
    return -value < limit(digits - 1) ? FieldFault::None : FieldFault::TooWide;
}

} // namespace ruvo::Encoders
