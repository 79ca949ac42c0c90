/*
 * Implements reading a record by 1-based position, together with two text helpers. text does the
 * slicing, and trimmed and number both read through it. Faults go through note, which keeps only
 * the first one, so faultPosition names the earliest field that failed.
 */
#include "RecordFields.h"

namespace ruvo {

QString rightTrimmed(QStringView text)
{
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text.toString();
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QStringView RecordFields::text(int position, int length) const
{
    // A position outside the record, or a length of zero, gives an empty view, which number reads
    // as 0.
    if (position < 1 || length <= 0 || position > m_line.size())
        return {};
    return QStringView(m_line).mid(position - 1, length);
}

QString RecordFields::trimmed(int position, int length) const
{
    return rightTrimmed(text(position, length));
}

qint64 RecordFields::number(int position, int length)
{
    const QStringView field = text(position, length).trimmed();
    qint64 value = 0;
    bool negative = false;
    // At most 18 characters keeps value * 10 + digit below the qint64 limit. Example:
    // 999999999999999999 fits, and 19 digits are refused.
    bool valid = field.size() <= 18;
    for (qsizetype i = 0; valid && i < field.size(); ++i) {
        const QChar c = field[i];
        // A lone "-" is not taken as a sign and fails as a non-digit.
        if (i == 0 && c == u'-' && field.size() > 1)
            negative = true;
        else if (c >= u'0' && c <= u'9')
            value = value * 10 + (c.unicode() - u'0');
        else
            valid = false;
    }
    if (!valid) {
        note(Fault::NoNumber, position);
        return 0;
    }
    return negative ? -value : value;
}

bool RecordFields::require(int lastPosition)
{
    if (m_line.size() >= lastPosition)
        return true;
    note(Fault::TooShort, lastPosition);
    return false;
}

void RecordFields::note(Fault fault, int position)
{
    // A later fault never overwrites the first.
    if (m_fault != Fault::None)
        return;
    m_fault = fault;
    m_faultPosition = position;
}

} // namespace ruvo
