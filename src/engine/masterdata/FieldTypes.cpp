#include "FieldTypes.h"

#include "base/NumberFormat.h"
#include "base/TextOps.h"

#include <QHash>
#include <cmath>

namespace ruvo::FieldTypes {

namespace {

QHash<int, TypeInfo> makeTypes()
{
    QHash<int, TypeInfo> types;
    const auto add = [&types](TypeInfo t) { types.insert(t.type, t); };
    add({0, Control::TextBox, Keys::Digits, 100, 1, {}, true});
    add({23, Control::TextBox, Keys::Digits, 100, 1, {}, true});
    add({45, Control::TextBox, Keys::DigitsUpTo5, 100, 1, {}, true});
    add({37, Control::TextBox, Keys::Digits, 100, 1, {}, false});
    add({9, Control::TextBox, Keys::Any, 100, 1, {}, true});
    add({11, Control::TextBox, Keys::Money, 100, 1, QStringLiteral("#0.00"), true});
    add({111, Control::TextBox, Keys::Any, 100, 1, QStringLiteral("#0.00"), true});
    add({32, Control::TextBox, Keys::Any, 100, 100, QStringLiteral("#0.00"), true});
    add({18, Control::TextBox, Keys::Decimal, 100, 1000, QStringLiteral("#0.000"), true});
    add({38, Control::TextBox, Keys::Decimal, 100, 10000, QStringLiteral("#0.000"), true});
    add({36, Control::TextBox, Keys::Decimal, 100, 1000000, QStringLiteral("#0.000000"), true});
    add({5, Control::TextBox, Keys::Any, 100, 1, {}, true});
    add({1, Control::TextBox, Keys::Any, 120, 1, {}, false});
    add({12, Control::TextBox, Keys::UpperCase, 120, 1, {}, false});
    add({28, Control::TextBox, Keys::Any, 120, 1, {}, false});
    add({29, Control::TextBox, Keys::Any, 120, 1, {}, false});
    add({2, Control::TableList, Keys::None, 0, 1, {}, false});
    add({15, Control::TableList, Keys::None, 0, 1, {}, true});
    add({3, Control::FixedList, Keys::None, 0, 1, {}, true});
    add({4, Control::CheckBox, Keys::None, 0, 1, {}, true});
    add({6, Control::RichText, Keys::Any, 0, 1, {}, false});
    add({21, Control::FixedChecks, Keys::None, 0, 1, {}, true});
    add({24, Control::TableChecks, Keys::None, 0, 1, {}, true});
    add({27, Control::VatChecks, Keys::None, 0, 1, {}, true});
    add({26, Control::DatePicker, Keys::None, 0, 1, {}, false});
    add({25, Control::TimePicker, Keys::None, 0, 1, {}, false});
    return types;
}

QString rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

// Rows and columns of a rich text box: flag holds "rows;columns".
QPair<int, int> richTextSize(const FieldInfo& field)
{
    return {leadingInt(GetField(field.flag, QStringLiteral(";"), 1)),
            leadingInt(GetField(field.flag, QStringLiteral(";"), 2))};
}

} // namespace

const TypeInfo& info(int type)
{
    static const QHash<int, TypeInfo> types = makeTypes();
    static const TypeInfo none;
    const auto it = types.constFind(type);
    return it == types.cend() ? none : *it;
}

int controlWidth(const FieldInfo& field)
{
    const TypeInfo& t = info(field.type);
    switch (t.control) {
    case Control::TextBox:
        return (field.length + 1) * t.charWidth;
    case Control::TableList:
        return field.length;
    case Control::FixedList:
        return field.bl > 0 ? field.bl : 0;
    case Control::CheckBox:
        return LineHeight;
    case Control::RichText:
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
        return 250 * (field.bl - 1) + 285;
    default:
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
        if (result.action == KeyResult::Action::Insert && key >= u'6' && key <= u'9')
            return KeyResult::insert(u'5');
        return result;
    }
    case Keys::Decimal:
        return FieldInput::DecimalInput(key, separators);
    case Keys::Money:
        return FieldInput::MoneyInput(key, separators);
    case Keys::UpperCase:
        return key == QChar(FieldInput::Enter) ? KeyResult::nextField() : FieldInput::UpperCaseKey(key);
    case Keys::Any:
    case Keys::None:
        break;
    }
    return FieldInput::EnterToTab(key);
}

QString displayText(const FieldInfo& field, const QVariant& stored, const LocaleSeparators& separators,
                    const std::function<QString(int)>& textOf)
{
    const TypeInfo& t = info(field.type);
    switch (field.type) {
    case 5:
        return rightTrimmed(field.flag);
    case 28:
        return textOf ? textOf(stored.toInt()) : stored.toString();
    case 1:
    case 12:
    case 29:
    case 6:
        return rightTrimmed(stored.toString());
    default:
        break;
    }
    if (!t.pattern.isEmpty()) {
        // An empty value counts as 0 before it is scaled.
        const QString raw = stored.toString().trimmed();
        const double value = raw.isEmpty() ? 0.0 : leadingNumber(raw);
        return formatNumber(value / t.scale, t.pattern, separators.decimal);
    }
    return stored.toString();
}

QVariant storedValue(const FieldInfo& field, const QString& text, const LocaleSeparators& separators)
{
    const TypeInfo& t = info(field.type);
    switch (field.type) {
    case 1:
    case 12:
        return text;
    case 29:
        return centred(text, field.length);
    case 6:
        return rightTrimmed(text) + u' ';
    case 28:
        return {};
    case 37:
        return formatNumber(leadingNumber(text), QStringLiteral("00000000000000"));
    case 11:
    case 111:
    case 5:
        return FieldInput::parseLocaleNumber(text, separators.decimal);
    case 0:
    case 23:
    case 45:
    case 9:
        return leadingNumber(text);
    default:
        break;
    }
    if (t.scale != 1)
        return double(std::llround(FieldInput::parseLocaleNumber(text, separators.decimal) * t.scale));
    return text;
}

bool takesText(const FieldInfo& field, const QString& text, const LocaleSeparators& separators)
{
    if (field.length > 0 && text.size() > field.length)
        return false;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return false;
        const FieldInput::KeyResult key = filterKey(field.type, c, separators);
        if (key.action != FieldInput::KeyResult::Action::Insert || key.character != c)
            return false;
    }
    return true;
}

QString centred(const QString& text, int maxLength)
{
    const QString trimmed = text.trimmed();
    const int pad = std::max(0, (maxLength - int(trimmed.size())) / 2);
    return QString(pad, u' ') + trimmed;
}

} // namespace ruvo::FieldTypes
