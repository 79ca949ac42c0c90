#pragma once

#include <QChar>

class QLocale;

namespace ruvo {

// The decimal points that numeric input accepts and shows: the locale's
// decimal separator and its monetary one.
struct LocaleSeparators
{
    QChar decimal = u'.';
    QChar monetary = u'.';

    static LocaleSeparators fromLocale(const QLocale& locale);
    static LocaleSeparators system();
};

} // namespace ruvo
