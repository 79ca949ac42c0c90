#pragma once

#include "LocaleSeparators.h"

#include <QString>

// How input fields filter keys and reformat their text when they lose the
// focus. The widgets only apply these rules.
namespace ruvo::FieldInput {

struct KeyResult
{
    enum class Action
    {
        Insert,
        Drop,
        NextField
    };

    Action action = Action::Insert;
    QChar character;

    static KeyResult insert(QChar c) { return {Action::Insert, c}; }
    static KeyResult drop() { return {Action::Drop, {}}; }
    static KeyResult nextField() { return {Action::NextField, {}}; }
};

inline constexpr char16_t Backspace = 8;
inline constexpr char16_t Enter = 13;

KeyResult EnterToTab(QChar key);
KeyResult DigitsOnly(QChar key);
KeyResult DecimalInput(QChar key, const LocaleSeparators& separators);
KeyResult MoneyInput(QChar key, const LocaleSeparators& separators);
KeyResult UpperCaseKey(QChar key);

// The text a field shows after it lost the focus, by its type tag ("0",
// "11", "111", "16", "18", "36", "38"); other tags leave the text alone.
QString formatOnLeave(const QString& tag, const QString& text, const LocaleSeparators& separators);

// The value of a number typed with the locale's decimal separator.
double parseLocaleNumber(const QString& text, QChar decimal);

// Whether the field is a date picker, which is coloured through its calendar.
bool isDateTag(const QString& tag);

} // namespace ruvo::FieldInput
