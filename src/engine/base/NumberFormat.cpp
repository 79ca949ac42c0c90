/*
 * Formats a double by a digit pattern. It counts the pattern's fraction places and its required
 * integer digits, then rounds the scaled magnitude to a whole number. The digits are split back
 * into whole and fraction parts, optional trailing zeros are trimmed, zeros are padded, and the
 * sign is added last.
 */
#include "NumberFormat.h"

#include <cmath>

namespace ruvo {

QString formatNumber(double value, const QString& pattern, QChar decimal)
{
    const qsizetype point = pattern.indexOf(u'.');
    const QString integerPart = point < 0 ? pattern : pattern.left(point);
    const QString fractionPart = point < 0 ? QString() : pattern.mid(point + 1);
    const int decimals = int(fractionPart.count(u'0') + fractionPart.count(u'#'));
    const int minIntegerDigits = int(integerPart.count(u'0'));

    const double scale = std::pow(10.0, decimals);
    const double scaled = std::fabs(value) * scale;
    // The nudge keeps values such as 2.675 (2.67499999... in binary) from rounding down.
    const double rounded = std::floor(scaled + 0.5 + 1e-7);
    QString digits = QString::number(rounded, 'f', 0);
    // Left-pads so the whole part keeps at least one digit: a rounded 7 with two decimals becomes
    // "007", giving whole "0" and fraction "07".
    if (digits.size() <= decimals)
        digits = QString(decimals - digits.size() + 1, u'0') + digits;
    QString whole = digits.left(digits.size() - decimals);
    QString fraction = digits.right(decimals);
    // "#" places drop trailing zeros of the fraction.
    const int optional = int(fractionPart.count(u'#'));
    for (int i = 0; i < optional && fraction.endsWith(u'0'); ++i)
        fraction.chop(1);
    if (whole == QLatin1String("0") && minIntegerDigits == 0)
        whole.clear();
    if (whole.size() < minIntegerDigits)
        whole = QString(minIntegerDigits - whole.size(), u'0') + whole;

    QString text = whole;
    if (!fraction.isEmpty())
        text += decimal + fraction;
    // Pattern "#0.0#" with -0.004 gives rounded 0 and fraction "00" chopped to "0", so the result
    // is "0.0" and never "-0.0".
    const bool negative = value < 0 && rounded != 0;
    return negative ? u'-' + text : text;
}

} // namespace ruvo
