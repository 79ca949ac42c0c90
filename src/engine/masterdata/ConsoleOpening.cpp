/*
 * Turns a console row, or a New request, into a ConsoleOpening: the editor request, its mode, and
 * the window to open. Rows that the table's printersRow test reserves get a refusal instead. An
 * empty key returns the opening as default-constructed.
 */
#include "ConsoleOpening.h"

#include "TableDescriptor.h"

namespace ruvo {

namespace {

QString keyText(const QVariant& value)
{
    // A null value and a value of only spaces both give "".
    return value.isNull() ? QString() : value.toString().trimmed();
}

ConsoleOpening::Target targetOf(TableDescriptor::Window window)
{
    using Window = TableDescriptor::Window;
    using Target = ConsoleOpening::Target;
    switch (window) {
    case Window::LabelDesigner:
        return Target::LabelDesigner;
    case Window::LogoEditor:
        return Target::LogoEditor;
    case Window::KeyboardDesigner:
        return Target::KeyboardDesigner;
    case Window::RecordEditor:
        break;
    }
    // RecordEditor covers its own case and any value not listed.
    return Target::RecordEditor;
}

} // namespace

ConsoleOpening ConsoleOpening::open(const QString& table, int database, const QVariant& key,
                                    const QVariant& column2, const QString& band, EditorRequest::Mode mode)
{
    const TableDescriptor& descriptor = TableDescriptor::of(table);
    ConsoleOpening opening;
    if (mode == EditorRequest::Mode::New) {
        opening.request = EditorRequest::forNew(table, band);
        opening.mode = mode;
    } else {
        const QString k1 = keyText(key);
        // Every table needs a key; a row without one opens nothing.
        if (k1.isEmpty())
            return opening;
        // Only a positive number counts: "12.7" gives 12, while "abc", 0 and negative values give
        // 0.
        const int number = k1.toDouble() > 0 ? int(k1.toDouble()) : 0;
        // printersRow is tested for being set before it is called; tables without it never refuse.
        if (descriptor.printersRow && descriptor.printersRow(number)) {
            opening.target = Target::Refused;
            opening.refusal = descriptor.printersRowRefusal;
            opening.refusalIcon = descriptor.printersRowIcon;
            return opening;
        }
        const bool pair = descriptor.key == TableDescriptor::Key::NumberPair;
        // The second key is the row's column2 for NumberPair tables; for all others it is the
        // database number as text.
        const QString k2 = pair ? keyText(column2) : QString::number(database);
        opening.request = EditorRequest::forRow(table, k1, k2, band);
        // Mode::None opens for editing; other modes pass through.
        opening.mode = mode == EditorRequest::Mode::None ? EditorRequest::Mode::Edit : mode;
    }
    opening.target =
        targetOf(mode == EditorRequest::Mode::New ? descriptor.newWindow : descriptor.rowWindow);
    return opening;
}

} // namespace ruvo
