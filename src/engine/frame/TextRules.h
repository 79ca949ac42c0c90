#pragma once

#include <QString>
#include <QStringList>

namespace ruvo {

// What a text of the STRINGS table may hold, whoever writes it: the editor,
// an imported file or a rebuild.
namespace TextRules {

// The size of every language column.
constexpr int MaxLength = 250;

// Why text cannot be stored: too long for its column, or a control
// character other than a line break. Empty when it can.
enum class Refusal
{
    None,
    TooLong,
    ControlCharacter
};
Refusal check(const QString& text);

// The placeholders and line-break codes of a text ("%1", "%AppCaption",
// "%xF2", "^L" ...), sorted, each as often as it occurs. A translation
// carries the same ones as the German text, in any order.
QStringList placeholders(const QString& text);
bool samePlaceholders(const QString& german, const QString& translation);

} // namespace TextRules

} // namespace ruvo
