#include "StoredValueRule.h"

#include "FieldLists.h"
#include "FieldTypes.h"

#include <QLocale>
#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace ruvo::StoredValueRule {

namespace {

using Control = FieldTypes::Control;

bool isWholeNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value == std::floor(value);
}

// What a list or a check list stores: the whole, never negative, number of an entry.
bool isEntryNumber(const QString& text)
{
    double value = 0;
    return isWholeNumber(text, value) && value >= 0;
}

bool hasControlCharacter(const QString& text, bool lineBreaks)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control && !(lineBreaks && (c == u'\r' || c == u'\n')))
            return true;
    }
    return false;
}

bool isFixedPair(const FieldInfo& field, const QString& text)
{
    double value = 0;
    if (!isWholeNumber(text, value))
        return false;
    const QList<ListEntry> entries = FieldLists::fixedPairs(field, {});
    return std::any_of(entries.cbegin(), entries.cend(),
                       [value](const ListEntry& entry) { return entry.value.toDouble() == value; });
}

bool isTextBoxValue(const FieldInfo& field, const QVariant& stored, const LocaleSeparators& separators)
{
    // A text box whose text is never stored (a text number) keeps no rule here.
    if (!FieldTypes::storedValue(field, QString(), separators).isValid())
        return true;
    // Scaled amounts are checked in the form the editor shows and takes them.
    // A number read as a double is written out in full: QVariant would
    // write 100000 as "1e+05", which no text box takes.
    const QString plain = stored.typeId() == QMetaType::Double
                              ? QString::number(stored.toDouble(), 'f', QLocale::FloatingPointShortest)
                              : stored.toString();
    const QString shown = FieldTypes::info(field.type).pattern.isEmpty()
                              ? plain
                              : FieldTypes::displayText(field, stored, separators);
    return FieldTypes::takesText(field, shown, separators);
}

} // namespace

bool fits(const FieldInfo& field, const QVariant& stored, const LocaleSeparators& separators)
{
    if (!field.isEditable() || stored.isNull())
        return true;
    const QString text = stored.toString();
    switch (FieldTypes::info(field.type).control) {
    case Control::TextBox:
        return isTextBoxValue(field, stored, separators);
    case Control::RichText:
        return !hasControlCharacter(text, true);
    case Control::CheckBox: {
        double value = 0;
        return isWholeNumber(text, value) && (value == 0 || value == 1 || value == -1);
    }
    case Control::FixedList:
        return isFixedPair(field, text);
    case Control::TableList:
        return field.type == 15 ? isEntryNumber(text) : !hasControlCharacter(text, false);
    case Control::FixedChecks:
    case Control::TableChecks:
    case Control::VatChecks:
        return isEntryNumber(text);
    case Control::DatePicker:
        return text.isEmpty() || QDate::fromString(text.left(10), Qt::ISODate).isValid();
    case Control::TimePicker:
        return text.isEmpty() || QTime::fromString(text, QStringLiteral("HH:mm")).isValid() ||
               QTime::fromString(text, QStringLiteral("HH:mm:ss")).isValid();
    case Control::None:
        break;
    }
    return true;
}

} // namespace ruvo::StoredValueRule
