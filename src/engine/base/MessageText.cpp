/*
 * Looks up a message by number, through the given lookup or else the shipped table, falls back to
 * the number itself, and then fills in the placeholders.
 */
#include "MessageText.h"

#include "BuiltInTexts.h"

namespace ruvo {

QString MessageText::operator()(int number, const QStringList& args) const
{
    QString text;
    if (m_lookup)
        text = m_lookup(number);
    else {
        const BuiltInTexts& builtIn = BuiltInTexts::shipped();
        text = builtIn.contains(number) ? builtIn.value(number) : QString::number(number);
    }
    return fill(text, args);
}

QString MessageText::fill(const QString& text, const QStringList& args)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only %1 to %9 are placeholders; %0, or %3 with only two arguments, stays as it was
        // typed.
        if (c == u'%' && i + 1 < text.size() && text.at(i + 1).isDigit() && text.at(i + 1) != u'0') {
            const int index = text.at(i + 1).digitValue() - 1;
            if (index < args.size()) {
                result += args.at(index);
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

} // namespace ruvo
