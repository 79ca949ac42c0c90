/*
 * Decides whether a text fits a STRINGS column, and compares the placeholders of a text with those
 * of its translation.
 */
#include "TextRules.h"

#include <QRegularExpression>

namespace ruvo::TextRules {

Refusal check(const QString& text)
{
    // Length counts UTF-16 units, so a text of 251 units is refused even when fewer characters
    // show.
    if (text.size() > MaxLength)
        return Refusal::TooLong;
    for (const QChar c : text) {
        // Only LF passes; CR and tab are control characters and are refused.
        if (c != u'\n' && (c.category() == QChar::Other_Control))
            return Refusal::ControlCharacter;
    }
    return Refusal::None;
}

QStringList placeholders(const QString& text)
{
    // The longer names first, so "%App.Major" is not read as "%App".
    static const QRegularExpression pattern(QStringLiteral(
        R"(%(?:AppCaption|App\.Major|App\.Minor|App\.Revision|Err\.Number|Err\.Description|xF[1-5]|\d+)|\^L)"));
    QStringList found;
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    // Sorting makes the comparison ignore order but keep counts, so "%1 %1" and "%1" differ.
    found.sort();
    return found;
}

bool samePlaceholders(const QString& german, const QString& translation)
{
    return placeholders(german) == placeholders(translation);
}

} // namespace ruvo::TextRules
