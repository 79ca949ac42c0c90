#include "ConsoleOpening.h"

#include "PrinterLogo.h"

namespace ruvo {

namespace {

QString keyText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

ConsoleOpening refused(int text, UserMessage::Icon icon)
{
    ConsoleOpening opening;
    opening.target = ConsoleOpening::Target::Refused;
    opening.refusal = text;
    opening.refusalIcon = icon;
    return opening;
}

} // namespace

ConsoleOpening ConsoleOpening::open(const QString& table, int database, const QVariant& key,
                                    const QVariant& column2, const QString& band, EditorRequest::Mode mode)
{
    ConsoleOpening opening;
    if (mode == EditorRequest::Mode::New) {
        opening.request = EditorRequest::forNew(table, band);
        opening.mode = mode;
        if (table == QLatin1String("D20"))
            opening.target = Target::LogoEditor;
        else if (table == QLatin1String("D91"))
            opening.target = Target::KeyboardDesigner;
        else
            opening.target = Target::RecordEditor;
        return opening;
    }

    const QString k1 = keyText(key);
    // Every table needs a key; a row without one opens nothing.
    if (k1.isEmpty())
        return opening;
    const int number = k1.toDouble() > 0 ? int(k1.toDouble()) : 0;
    QString k2 = QString::number(database);
    if (table == QLatin1String("D14") && number <= LastInternalFormat)
        return refused(4694, UserMessage::Icon::Warning);
    if (table == QLatin1String("D20") && PrinterLogo::isPrinters(number))
        return refused(4618, UserMessage::Icon::Information);
    if (table == QLatin1String("D16"))
        k2 = keyText(column2);

    opening.request = EditorRequest::forRow(table, k1, k2, band);
    opening.mode = mode == EditorRequest::Mode::None ? EditorRequest::Mode::Edit : mode;
    if (table == QLatin1String("D14"))
        opening.target = Target::LabelDesigner;
    else if (table == QLatin1String("D20"))
        opening.target = Target::LogoEditor;
    else if (table == QLatin1String("D91"))
        opening.target = Target::KeyboardDesigner;
    else
        opening.target = Target::RecordEditor;
    return opening;
}

} // namespace ruvo
