#include "Encoders.h"

#include "CodePage.h"

#include <QLocale>

#include <cmath>

namespace ruvo::Encoders {

namespace {

QString zeroFill(const QString& digits, int width)
{
    return digits.size() < width ? QString(width - digits.size(), u'0') + digits : digits;
}

} // namespace

QString ZeroFillNumber(double value, int width)
{
    return zeroFill(QString::number(value, 'g', QLocale::FloatingPointShortest), width);
}

QString ZeroFillInteger(qint16 value, int width)
{
    return zeroFill(QString::number(value), width);
}

QString TextField(const QString& text, int width, bool trim, const OemConverter* toOem)
{
    if (width <= 0)
        return {};
    QStringView view(text);
    if (trim) {
        while (!view.isEmpty() && view.front() == u' ')
            view = view.mid(1);
        while (!view.isEmpty() && view.back() == u' ')
            view.chop(1);
    }
    // The conversion keeps the length, so cutting before it changes nothing.
    QString result = view.left(width).toString();
    if (!result.isEmpty() && toOem)
        result = toOem->convert(result);
    if (result.size() < width)
        result.resize(width, u' ');
    return result;
}

QString HexByte(qint16 value)
{
    const QString hex = QString::number(quint16(value), 16).toUpper();
    return hex.size() < 2 ? u'0' + hex : hex;
}

QString TextToKeyCodes(const QString& text)
{
    QString codes;
    codes.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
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
        codes += QStringLiteral("%1").arg(key, 2, 10, QLatin1Char('0'));
    }
    return codes;
}

QString ExpandControlCodes(const QString& text, bool enabled)
{
    if (!enabled || !text.contains(u'|'))
        return text;
    QString result = text;
    for (int i = 0; i <= 8; ++i)
        result.replace(QStringLiteral("|%1").arg(i), QString(QChar(char16_t(16 + i))));
    return result;
}

QString CompactDateTime(const QString& text, int thirdPairPosition)
{
    return text.mid(0, 2) + text.mid(3, 2) + text.mid(thirdPairPosition - 1, 2);
}

QString WholeNumber(double value, int digits)
{
    const double rounded = std::round(value); // halves away from zero
    const QString number = QString::number(std::fabs(rounded), 'f', 0);
    const QString filled = zeroFill(number, digits);
    return rounded < 0 ? u'-' + filled : filled;
}

double hundredthsEven(double value)
{
    // Scale through the shortest decimal form so 0.125 x 100 is exactly 12.5
    // and 2.675 x 100 stays 267.5 instead of 267.49999...
    const double scaled = QString::number(value * 100, 'g', 15).toDouble();
    return std::nearbyint(scaled); // the default rounding mode: halves to even
}

} // namespace ruvo::Encoders
