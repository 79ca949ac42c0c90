#pragma once

#include "FieldInfo.h"
#include "base/FieldInput.h"

#include <QVariant>
#include <functional>

namespace ruvo {

// What each field type of the catalogue means: the control the editor
// builds, its size, the keys it takes, and how a stored value is shown and a
// typed one stored.
namespace FieldTypes {

enum class Control
{
    None,
    TextBox,
    RichText,
    TableList,   // drop-down of table values (2, 15)
    FixedList,   // drop-down of fixed pairs (3)
    CheckBox,    // 4
    FixedChecks, // check list of fixed texts (21)
    TableChecks, // check list of table values (24)
    VatChecks,   // check list of VAT rates (27)
    DatePicker,  // 26
    TimePicker,  // 25
};

enum class Keys
{
    Any,
    Digits,
    DigitsUpTo5,
    Decimal,
    Money,
    UpperCase,
    None
};

struct TypeInfo
{
    int type = -1;
    Control control = Control::None;
    Keys keys = Keys::None;
    int charWidth = 0;    // twips per character of a text box: (length + 1) x charWidth
    double scale = 1;     // shown = stored / scale, stored = typed x scale
    QString pattern;      // display format of numeric types ("#0.00"); empty shows the value as it is
    bool numeric = false; // stored as a number
};

// The description of a type; control None for types that get no control.
const TypeInfo& info(int type);

inline constexpr int LineHeight = 300;

// Width of the field's control in twips (0 keeps the control's own width).
int controlWidth(const FieldInfo& field);
// Height of the field's control in twips.
int controlHeight(const FieldInfo& field);

// The key a field of this type inserts for a typed key (Enter moves on).
FieldInput::KeyResult filterKey(int type, QChar key, const LocaleSeparators& separators);

// Text shown for a stored value of an existing record; textOf resolves a
// text number (type 28).
QString displayText(const FieldInfo& field, const QVariant& stored, const LocaleSeparators& separators,
                    const std::function<QString(int)>& textOf = {});

// The value stored for a text box's text.
QVariant storedValue(const FieldInfo& field, const QString& text, const LocaleSeparators& separators);

// Whether a text box of the field takes text as it stands: no longer than
// the field, and every character one its key filter lets through unchanged
// (the line edit takes no control character either).
bool takesText(const FieldInfo& field, const QString& text, const LocaleSeparators& separators);

// The text trimmed and moved right by half the free room, rounded down.
QString centred(const QString& text, int maxLength);

} // namespace FieldTypes

} // namespace ruvo
