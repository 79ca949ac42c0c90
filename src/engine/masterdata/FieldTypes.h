#pragma once

#include "FieldInfo.h"
#include "base/FieldInput.h"

#include <QFlags>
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

// How a stored value is shown in a text box.
enum class Shown
{
    AsStored,
    RightTrimmed,
    Number,    // divided by the scale, in the type's pattern
    FlagText,  // the field's flag, whatever is stored
    TextNumber // the text the stored number stands for
};

// How a typed text is stored.
enum class Stored
{
    AsTyped,
    Centred,       // moved right by half the room the field leaves
    TrailingBlank, // right-trimmed, then one blank
    Nothing,       // the field is not written
    ZeroPadded,    // the leading number in 14 digits
    LocaleNumber,  // the number with the user's decimal separator
    LeadingNumber,
    Scaled // the number times the scale, rounded
};

// How a field of the record's key is compared when a new record is checked.
enum class KeyPart
{
    AsTyped,
    Number,
    TextBeforeFourth, // as typed in the first three parts, the number in the fourth
    PaddedFirstTwo    // zero-padded in the first two parts, as typed after
};

// The default tokens a field of the type fills in for a new record.
enum class DefaultToken
{
    Group = 0x1,     // "$G": the first key of the request
    SecondKey = 0x2, // "$P": the second key
    FirstKey = 0x4,  // "$A": the first key
    BandNumber = 0x8 // "$X": the number of the request's fifth part
};
Q_DECLARE_FLAGS(DefaultTokens, DefaultToken)

struct TypeInfo
{
    int type = -1;
    Control control = Control::None;
    Keys keys = Keys::None;
    int charWidth = 0;    // twips per character of a text box: (length + 1) x charWidth
    double scale = 1;     // shown = stored / scale, stored = typed x scale
    QString pattern;      // display format of numeric types ("#0.00"); empty shows the value as it is
    bool numeric = false; // stored as a number
    Shown shown = Shown::AsStored;
    Stored stored = Stored::AsTyped;
    KeyPart keyPart = KeyPart::AsTyped;
    DefaultTokens defaults{};
};

// The description of a type; control None for types that get no control.
const TypeInfo& info(int type);

// Check lists of fixed texts, table values or VAT rates.
bool isCheckList(Control control);
// Controls several lines high: rich text and check lists.
bool isTall(Control control);
// Drop-down lists, which need room below them to open.
bool isDropDown(Control control);
// A text box whose text is centred when the user leaves it.
bool centresText(int type);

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

Q_DECLARE_OPERATORS_FOR_FLAGS(ruvo::FieldTypes::DefaultTokens)
