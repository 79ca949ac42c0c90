/*
 * Maps each field type number to a TypeInfo row that decides the editor control, the keys a text
 * box accepts, its character width, scale and number pattern, and how a value is shown and stored;
 * the other functions here read that table through info. The table is built once on first use, and
 * a type without a row gets a default TypeInfo. displayText turns a stored value into the
 * control's text, storedValue turns typed text back into the value to save, filterKey decides key
 * by key what typing does, and takesText checks a whole text against the same key rules and the
 * field's length. controlWidth and controlHeight size a control from its type and the field's
 * length, bl, bt and flag.
 */
#include "FieldTypes.h"

#include "base/NumberFormat.h"
#include "base/TextOps.h"

#include <QHash>
#include <cmath>

namespace ruvo::FieldTypes {

namespace {

QHash<int, TypeInfo> makeTypes()
{
    using C = Control;
    using K = Keys;
    using S = Shown;
    using St = Stored;
    using P = KeyPart;
    using T = DefaultToken;
    const DefaultTokens none;
    const QString money = QStringLiteral("#0.00");
    const QString weight = QStringLiteral("#0.000");
    // Patterns for money with two decimals, weights with three and fine amounts with six.
    const QString fine = QStringLiteral("#0.000000");
    // clang-format off
    const QList<TypeInfo> rows{
    //   type control         keys            width  scale    pattern numeric shown             stored               key part               defaults
        {0,   C::TextBox,     K::Digits,      100,   1,       {},     true,   S::AsStored,      St::LeadingNumber,   P::Number,             T::FirstKey},
        {23,  C::TextBox,     K::Digits,      100,   1,       {},     true,   S::AsStored,      St::LeadingNumber,   P::Number,             T::FirstKey},
        {45,  C::TextBox,     K::DigitsUpTo5, 100,   1,       {},     true,   S::AsStored,      St::LeadingNumber,   P::AsTyped,            T::FirstKey},
        {37,  C::TextBox,     K::Digits,      100,   1,       {},     false,  S::AsStored,      St::ZeroPadded,      P::PaddedFirstTwo,     T::FirstKey},
        {9,   C::TextBox,     K::Any,         100,   1,       {},     true,   S::AsStored,      St::LeadingNumber,   P::Number,             T::Group | T::SecondKey},
        {11,  C::TextBox,     K::Money,       100,   1,       money,  true,   S::Number,        St::LocaleNumber,    P::AsTyped,            T::FirstKey},
        {111, C::TextBox,     K::Any,         100,   1,       money,  true,   S::Number,        St::LocaleNumber,    P::AsTyped,            T::FirstKey},
        {32,  C::TextBox,     K::Any,         100,   100,     money,  true,   S::Number,        St::Scaled,          P::AsTyped,            T::FirstKey},
        {18,  C::TextBox,     K::Decimal,     100,   1000,    weight, true,   S::Number,        St::Scaled,          P::AsTyped,            T::FirstKey},
        {38,  C::TextBox,     K::Decimal,     100,   10000,   weight, true,   S::Number,        St::Scaled,          P::AsTyped,            T::FirstKey},
        {36,  C::TextBox,     K::Decimal,     100,   1000000, fine,   true,   S::Number,        St::Scaled,          P::AsTyped,            T::FirstKey},
        {5,   C::TextBox,     K::Any,         100,   1,       {},     true,   S::FlagText,      St::LocaleNumber,    P::AsTyped,            none},
        {1,   C::TextBox,     K::Any,         120,   1,       {},     false,  S::RightTrimmed,  St::AsTyped,         P::TextBeforeFourth,   none},
        {12,  C::TextBox,     K::UpperCase,   120,   1,       {},     false,  S::RightTrimmed,  St::AsTyped,         P::TextBeforeFourth,   none},
        {28,  C::TextBox,     K::Any,         120,   1,       {},     false,  S::TextNumber,    St::Nothing,         P::AsTyped,            none},
        {29,  C::TextBox,     K::Any,         120,   1,       {},     false,  S::RightTrimmed,  St::Centred,         P::AsTyped,            none},
        {2,   C::TableList,   K::None,        0,     1,       {},     false,  S::AsStored,      St::AsTyped,         P::TextBeforeFourth,   none},
        {15,  C::TableList,   K::None,        0,     1,       {},     true,   S::AsStored,      St::AsTyped,         P::Number,             none},
        {3,   C::FixedList,   K::None,        0,     1,       {},     true,   S::AsStored,      St::AsTyped,         P::Number,             T::SecondKey},
        {4,   C::CheckBox,    K::None,        0,     1,       {},     true,   S::AsStored,      St::AsTyped,         P::AsTyped,            T::SecondKey | T::BandNumber},
        {6,   C::RichText,    K::Any,         0,     1,       {},     false,  S::RightTrimmed,  St::TrailingBlank,   P::AsTyped,            none},
        {21,  C::FixedChecks, K::None,        0,     1,       {},     true,   S::AsStored,      St::AsTyped,         P::AsTyped,            none},
        {24,  C::TableChecks, K::None,        0,     1,       {},     true,   S::AsStored,      St::AsTyped,         P::AsTyped,            none},
        {27,  C::VatChecks,   K::None,        0,     1,       {},     true,   S::AsStored,      St::AsTyped,         P::AsTyped,            none},
        {26,  C::DatePicker,  K::None,        0,     1,       {},     false,  S::AsStored,      St::AsTyped,         P::AsTyped,            none},
        {25,  C::TimePicker,  K::None,        0,     1,       {},     false,  S::AsStored,      St::AsTyped,         P::AsTyped,            none},
        // Types the editor builds no control for, but a key check may see.
        {10,  C::None,        K::None,        0,     1,       {},     false,  S::AsStored,      St::AsTyped,         P::Number,             none},
        {7,   C::None,        K::None,        0,     1,       {},     false,  S::AsStored,      St::AsTyped,         P::TextBeforeFourth,   none},
        {13,  C::None,        K::None,        0,     1,       {},     false,  S::AsStored,      St::AsTyped,         P::TextBeforeFourth,   none},
        {14,  C::None,        K::None,        0,     1,       {},     false,  S::AsStored,      St::AsTyped,         P::TextBeforeFourth,   none},
        {16,  C::None,        K::None,        0,     1,       {},     false,  S::AsStored,      St::AsTyped,         P::TextBeforeFourth,   none},
    };
    // clang-format on
    QHash<int, TypeInfo> types;
    // QHash::insert keeps the last row of a type; each type appears once in the table.
    for (const TypeInfo& row : rows)
        types.insert(row.type, row);
    return types;
}

QString rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    // Only trailing white space goes; leading blanks stay, unlike trimmed().
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

// Rows and columns of a rich text box: flag holds "rows;columns".
QPair<int, int> richTextSize(const FieldInfo& field)
{
    // Flag "5;40" gives 5 rows and 40 columns.
    return {leadingInt(GetField(field.flag, QStringLiteral(";"), 1)),
            leadingInt(GetField(field.flag, QStringLiteral(";"), 2))};
}

} // namespace

const TypeInfo& info(int type)
{
    // Built once on the first call, as a function-local static; a type without a row gets the
    // default-constructed TypeInfo.
    static const QHash<int, TypeInfo> types = makeTypes();
    static const TypeInfo none;
    const auto it = types.constFind(type);
    return it == types.cend() ? none : *it;
}

bool isCheckList(Control control)
{
    // These three controls are the ones sized by bt and bl in controlWidth and controlHeight.
    return control == Control::FixedChecks || control == Control::TableChecks || control == Control::VatChecks;
}

bool isTall(Control control)
{
    // Rich text and the check lists are the controls whose height controlHeight computes instead
    // of giving one LineHeight.
    return control == Control::RichText || isCheckList(control);
}

bool isDropDown(Control control)
{
    return control == Control::TableList || control == Control::FixedList;
}

bool centresText(int type)
{
    // Only type 29 stores centred text.
    return info(type).stored == Stored::Centred;
}

int controlWidth(const FieldInfo& field)
{
    const TypeInfo& t = info(field.type);
    switch (t.control) {
    case Control::TextBox:
        // A text box is one character wider than its length: length 10 at width 100 gives 1100,
        // type 1 at width 120 gives 1320.
        return (field.length + 1) * t.charWidth;
    case Control::TableList:
        // Table lists, like date and time pickers, take the length itself as width.
        return field.length;
    case Control::FixedList:
        // A fixed list takes bl when positive, else 0.
        return field.bl > 0 ? field.bl : 0;
    case Control::CheckBox:
        return LineHeight;
    case Control::RichText:
        // 122 per column plus one more: flag "5;40" gives 40 * 122 + 122 = 5002.
        return richTextSize(field).second * 122 + 122;
    case Control::FixedChecks:
    case Control::TableChecks:
    case Control::VatChecks:
        return field.bt;
    case Control::DatePicker:
    case Control::TimePicker:
        return field.length;
    case Control::None:
        break;
    }
    return 0;
}

int controlHeight(const FieldInfo& field)
{
    switch (info(field.type).control) {
    case Control::RichText:
        return richTextSize(field).first * LineHeight;
    case Control::FixedChecks:
    case Control::TableChecks:
    case Control::VatChecks:
        // 285 for the first of bl lines and 250 for each further one, so bl 3 gives 250 * 2 + 285
        // = 785.
        return 250 * (field.bl - 1) + 285;
    default:
        // Every other control, None included, is one line high.
        return LineHeight;
    }
}

FieldInput::KeyResult filterKey(int type, QChar key, const LocaleSeparators& separators)
{
    using FieldInput::KeyResult;
    switch (info(type).keys) {
    case Keys::Digits:
        return FieldInput::DigitsOnly(key);
    case Keys::DigitsUpTo5: {
        const KeyResult result = FieldInput::DigitsOnly(key);
        // Type 45 accepts digits but turns 6 to 9 into 5, so typing 8 inserts 5; any other outcome
        // of DigitsOnly passes unchanged.
        if (result.action == KeyResult::Action::Insert && key >= u'6' && key <= u'9')
            return KeyResult::insert(u'5');
        return result;
    }
    case Keys::Decimal:
        return FieldInput::DecimalInput(key, separators);
    case Keys::Money:
        return FieldInput::MoneyInput(key, separators);
    case Keys::UpperCase:
        // Enter moves to the next field; every other key goes through UpperCaseKey.
        return key == QChar(FieldInput::Enter) ? KeyResult::nextField() : FieldInput::UpperCaseKey(key);
    case Keys::Any:
    case Keys::None:
        break;
    }
    // Keys::Any and Keys::None hand the key to EnterToTab.
    return FieldInput::EnterToTab(key);
}

QString displayText(const FieldInfo& field, const QVariant& stored, const LocaleSeparators& separators,
                    const std::function<QString(int)>& textOf)
{
    const TypeInfo& t = info(field.type);
    switch (t.shown) {
    case Shown::FlagText:
        // Type 5 shows its flag text, right-trimmed, whatever is stored.
        return rightTrimmed(field.flag);
    case Shown::TextNumber:
        // Type 28 shows the text its stored number names; without textOf, the stored value itself.
        return textOf ? textOf(stored.toInt()) : stored.toString();
    case Shown::RightTrimmed:
        return rightTrimmed(stored.toString());
    case Shown::Number: {
        // An empty value counts as 0 before it is scaled.
        const QString raw = stored.toString().trimmed();
        const double value = raw.isEmpty() ? 0.0 : leadingNumber(raw);
        // The stored value is divided by the type's scale before formatting: type 18 with scale
        // 1000 turns a stored 1250 into 1.25.
        return formatNumber(value / t.scale, t.pattern, separators.decimal);
    }
    case Shown::AsStored:
        break;
    }
    // As stored: the value's own text, nothing trimmed.
    return stored.toString();
}

QVariant storedValue(const FieldInfo& field, const QString& text, const LocaleSeparators& separators)
{
    const TypeInfo& t = info(field.type);
    switch (t.stored) {
    case Stored::Centred:
        return centred(text, field.length);
    case Stored::TrailingBlank:
        // Rich text keeps exactly one trailing blank: "abc  " and "abc" both store as "abc ".
        return rightTrimmed(text) + u' ';
    case Stored::Nothing:
        // Type 28 stores nothing, an invalid QVariant.
        return {};
    case Stored::ZeroPadded:
        // Type 37 stores its leading number formatted with a pattern of fourteen zeros.
        return formatNumber(leadingNumber(text), QStringLiteral("00000000000000"));
    case Stored::LocaleNumber:
        return FieldInput::parseLocaleNumber(text, separators.decimal);
    case Stored::LeadingNumber:
        return leadingNumber(text);
    case Stored::Scaled:
        // The typed number times the scale, rounded to a whole number and held as a double: "1,25"
        // with "," as decimal and scale 1000 stores 1250.
        return double(std::llround(FieldInput::parseLocaleNumber(text, separators.decimal) * t.scale));
    case Stored::AsTyped:
        break;
    }
    // All other types store the typed text unchanged.
    return text;
}

bool takesText(const FieldInfo& field, const QString& text, const LocaleSeparators& separators)
{
    // A length of 0 or less sets no limit; an empty text always passes.
    if (field.length > 0 && text.size() > field.length)
        return false;
    for (const QChar c : text) {
        // Control characters are refused before the key filter, so a tab or line break in the text
        // fails it.
        if (c.category() == QChar::Other_Control)
            return false;
        const FieldInput::KeyResult key = filterKey(field.type, c, separators);
        // Each character must be inserted as itself: type 45 refuses "7", because filterKey would
        // insert 5 for it.
        if (key.action != FieldInput::KeyResult::Action::Insert || key.character != c)
            return false;
    }
    return true;
}

QString centred(const QString& text, int maxLength)
{
    const QString trimmed = text.trimmed();
    // Half the free space goes in front, rounded down, and none when the text is too long: "ab" at
    // length 7 gets 2 blanks, and the right side is not padded.
    const int pad = std::max(0, (maxLength - int(trimmed.size())) / 2);
    return QString(pad, u' ') + trimmed;
}

} // namespace ruvo::FieldTypes
