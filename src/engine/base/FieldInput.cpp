/*
 * Filters keys and reformats the text of input fields. Each filter maps one key to insert, drop or
 * next field, and the numeric filters are built on digitsAnd(). formatOnLeave() parses the text
 * with the locale's decimal mark and rewrites it with a fixed number of decimals chosen by the
 * field's tag.
 */
#include "FieldInput.h"

#include "TextOps.h"

#include <cmath>

namespace ruvo::FieldInput {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

KeyResult digitsAnd(QChar key, QChar extra)
{
    if (key == QChar(Enter))
        return KeyResult::nextField();
    // Backspace passes so that digit-only fields can still be edited; a null extra means that no
    // separator is accepted.
    if (key == QChar(Backspace) || isDigit(key) || (!extra.isNull() && key == extra))
        return KeyResult::insert(key);
    return KeyResult::drop();
}

// Rounds half away from zero, as amounts are rounded on a receipt; the small
// nudge keeps 2.675 (stored as 2.67499999...) from rounding down.
QString formatFixed(double value, int decimals, QChar decimal)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // For 2.675 at two decimals, scaled is 267.4999..., the nudge lifts it past 267.5, it rounds
    // to 268, and the result is 2.68.
    const double rounded = std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / scale;
    // A result equal to zero prints as 0.0, so -0.001 shows as 0.00 rather than -0.00.
    QString text = QString::number(rounded == 0 ? 0.0 : rounded, 'f', decimals);
    if (decimal != u'.')
        text.replace(u'.', decimal);
    return text;
}

// A currency value keeps four decimals; rounding half away from zero.
double toCurrency(double value)
{
    // There is no nudge here: 1.23456 scales to 12345.6, rounds to 12346 and gives 1.2346.
    return std::round(value * 10000.0) / 10000.0;
}

} // namespace

KeyResult EnterToTab(QChar key)
{
    return key == QChar(Enter) ? KeyResult::nextField() : KeyResult::insert(key);
}

KeyResult DigitsOnly(QChar key)
{
    return digitsAnd(key, {});
}

KeyResult DecimalInput(QChar key, const LocaleSeparators& separators)
{
    return digitsAnd(key, separators.decimal);
}

KeyResult MoneyInput(QChar key, const LocaleSeparators& separators)
{
    return digitsAnd(key, separators.monetary);
}

KeyResult UpperCaseKey(QChar key)
{
    return KeyResult::insert(key.toUpper());
}

double parseLocaleNumber(const QString& text, QChar decimal)
{
    QString normalized = text.trimmed();
    if (decimal != u'.') {
        // With a comma as the decimal mark, 1.234,5 first loses the dot and then becomes 1234.5.
        normalized.remove(u'.'); // a grouping mark where the comma is the decimal point
        normalized.replace(decimal, u'.');
    } else {
        normalized.remove(u',');
    }
    return leadingNumber(normalized);
}

bool isDateTag(const QString& tag)
{
    return tag == QLatin1String("25") || tag == QLatin1String("26");
}

QString formatOnLeave(const QString& tag, const QString& text, const LocaleSeparators& separators)
{
    const QChar decimal = separators.decimal;
    if (tag == QLatin1String("0"))
        return text.isEmpty() ? QStringLiteral("0") : text;
    if (tag == QLatin1String("11"))
        return formatFixed(
            toCurrency(parseLocaleNumber(text.isEmpty() ? QStringLiteral("0") : text, decimal)), 2, decimal);
    if (tag == QLatin1String("111")) {
        // An optional amount: left empty it stays empty.
        if (text.trimmed().isEmpty())
            return text;
        double value = parseLocaleNumber(text, decimal);
        // Only a typed decimal mark rounds to four places first; a whole number goes straight to
        // two decimals.
        if (text.contains(decimal))
            value = toCurrency(value);
        return formatFixed(value, 2, decimal);
    }
    const auto decimalTag = [&](int decimals) {
        return formatFixed(parseLocaleNumber(text.isEmpty() ? QStringLiteral("0") : text, decimal), decimals,
                           decimal);
    };
    // Tags 18 and 38 show three decimals and 16 and 36 show six, with an empty text counting as 0.
    if (tag == QLatin1String("18") || tag == QLatin1String("38"))
        return decimalTag(3);
    if (tag == QLatin1String("16") || tag == QLatin1String("36"))
        return decimalTag(6);
    return text;
}

} // namespace ruvo::FieldInput
