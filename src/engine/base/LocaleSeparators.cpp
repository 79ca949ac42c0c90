#include "LocaleSeparators.h"

#include <QLocale>

namespace ruvo {

namespace {

QChar firstOrDot(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QChar(u'.') : trimmed.front();
}

// QLocale has no accessor for the monetary separator; read it off a
// formatted amount instead: the character between "1" and "25".
QChar monetarySeparator(const QLocale& locale)
{
    const QString amount = locale.toCurrencyString(1.25, QString());
    const qsizetype at = amount.indexOf(QLatin1String("25"));
    if (at >= 2 && amount[at - 2] == u'1')
        return amount[at - 1];
    return firstOrDot(locale.decimalPoint());
}

} // namespace

LocaleSeparators LocaleSeparators::fromLocale(const QLocale& locale)
{
    return {firstOrDot(locale.decimalPoint()), monetarySeparator(locale)};
}

LocaleSeparators LocaleSeparators::system()
{
    return fromLocale(QLocale::system());
}

} // namespace ruvo
