#include "TableDescriptor.h"

#include "PrinterLabelFormat.h"
#include "PrinterLogo.h"
#include "base/TextOps.h"

#include <QVariant>

namespace ruvo {

namespace {

using D = TableDescriptor;
using namespace Qt::Literals::StringLiterals;

// Only what differs from the defaults is written; the tables without a
// display name are here for a rule of their saving.
const TableDescriptor descriptors[] = {
    {.name = "D02"_L1, .caption = 2171, .key = D::Key::Number, .report = "S006"_L1, .reportTitle = 2663,
     .reloadAfterSave = true, .numbered = true, .fieldButtons = D::FieldButtons::HeaderLine},
    {.name = "D03"_L1, .caption = 4527, .key = D::Key::Number, .reloadAfterSave = true, .numbered = true},
    {.name = "D04"_L1, .marksForSending = false},
    {.name = "D04A"_L1, .editedAs = "D04"_L1},
    {.name = "D04B"_L1, .editedAs = "D04"_L1},
    // Export writes the articles' file for office programs, which has no
    // other way in.
    {.name = "D05"_L1, .caption = 1407, .key = D::Key::Number, .newRows = true, .copy = D::Copy::Record,
     .copyCaptions = {2287, 2288, 2289}, .copyClears = "F6"_L1, .remove = D::Delete::Row, .report = "S001"_L1,
     .reportTitle = 2650, .exportAs = D::Export::OfficeFile, .search = true,
     .fieldButtons = D::FieldButtons::IngredientPreview, .ingredients = D::Ingredients::CodesInLines},
    {.name = "D05A"_L1, .editedAs = "D05"_L1},
    {.name = "D05B"_L1, .editedAs = "D05"_L1},
    {.name = "D07"_L1, .marksForSending = false},
    // Customers have no copy of their own: the entry would do nothing.
    {.name = "D08"_L1, .caption = 2612, .key = D::Key::Number, .newRows = true, .search = true, .numbered = true,
     .marksForSending = false},
    {.name = "D09"_L1, .marksForSending = false},
    {.name = "D10"_L1, .marksForSending = false},
    {.name = "D12"_L1, .caption = 1414, .key = D::Key::Number, .reloadAfterSave = true},
    {.name = "D13"_L1, .caption = 1448, .key = D::Key::Number, .reloadAfterSave = true, .marksForSending = false},
    // A new label format is a row like any other; its fields are designed.
    {.name = "D14"_L1, .caption = 1415, .key = D::Key::Number, .rowWindow = D::Window::LabelDesigner,
     .printersRow = &PrinterLabelFormat::isPrinters, .printersRowRefusal = 4694,
     .printersRowIcon = UserMessage::Icon::Warning, .copy = D::Copy::LabelFormat, .report = "S003"_L1,
     .reportTitle = 2644, .exportAs = D::Export::LabelFile, .labelImport = true, .reloadAfterSave = true,
     .marksForSending = false},
    {.name = "D15"_L1, .caption = 2061, .key = D::Key::Number, .reloadAfterSave = true, .marksForSending = false},
    {.name = "D16"_L1, .caption = 1459, .key = D::Key::NumberPair, .gridByKeyPair = true, .marksForSending = false,
     .marksLabelFormat = true},
    {.name = "D17"_L1, .caption = 4641, .key = D::Key::Number, .gridByKeyPair = true, .reloadAfterSave = true,
     .marksForSending = false},
    {.name = "D18"_L1, .numbered = true, .marksForSending = false},
    {.name = "D19"_L1, .marksForSending = false},
    {.name = "D20"_L1, .caption = 4597, .key = D::Key::Number, .rowWindow = D::Window::LogoEditor,
     .newWindow = D::Window::LogoEditor, .printersRow = &PrinterLogo::isPrinters, .printersRowRefusal = 4618,
     .remove = D::Delete::Picture, .reloadAfterSave = true},
    {.name = "D21"_L1, .caption = 4612, .key = D::Key::Number, .reloadAfterSave = true, .marksForSending = false},
    {.name = "D22"_L1, .caption = 4647, .key = D::Key::LeadingNumber, .reloadAfterSave = true},
    {.name = "D24"_L1, .caption = 4527, .key = D::Key::Number},
    {.name = "D25"_L1, .marksForSending = false},
    {.name = "D26"_L1, .marksForSending = false},
    {.name = "D27"_L1, .marksForSending = false, .secondKeyNonZero = true},
    {.name = "D28"_L1, .marksForSending = false},
    {.name = "D30"_L1, .caption = 2227, .key = D::Key::Number, .newRows = true, .copy = D::Copy::Record,
     .copyCaptions = {2293, 2294, 2295}, .report = "S004"_L1, .reportTitle = 2661, .reloadAfterSave = true,
     .numbered = true, .ingredients = D::Ingredients::NamesInText},
    {.name = "D31"_L1, .caption = 2228, .key = D::Key::Number, .newRows = true, .copy = D::Copy::Record,
     .copyCaptions = {2290, 2291, 2292}, .report = "S005"_L1, .reportTitle = 2662, .reloadAfterSave = true,
     .numbered = true, .ingredients = D::Ingredients::NamesInText},
    {.name = "D35"_L1, .marksForSending = false},
    {.name = "D37"_L1, .marksForSending = false},
    {.name = "D38"_L1, .marksForSending = false},
    {.name = "D39"_L1, .marksForSending = false},
    {.name = "D45"_L1, .caption = 2005, .key = D::Key::Number, .numbered = true},
    // A field button of this table works on locked fields too.
    {.name = "D47"_L1, .marksForSending = false, .buttonsIgnoreLock = true},
    {.name = "D49"_L1, .marksForSending = false},
    // A new keyboard is made in the keyboard designer, which opens for it
    // from here only.
    {.name = "D91"_L1, .caption = 1413, .key = D::Key::Number, .rowWindow = D::Window::KeyboardDesigner,
     .newWindow = D::Window::KeyboardDesigner, .newRows = true},
    {.name = "D92"_L1, .numbered = true, .marksForSending = false, .changesPrinterData = false},
    {.name = "D93"_L1, .numbered = true, .marksForSending = false, .changesPrinterData = false},
    {.name = "D99"_L1, .caption = 4521, .key = D::Key::Number, .report = "S002"_L1, .reportTitle = 2645,
     .search = true},
    {.name = "FIL"_L1, .caption = 2635, .key = D::Key::Number, .keyColumn = "StoreNo"_L1, .newRows = true,
     .reloadAfterSave = true, .numbered = true, .marksForSending = false, .changesPrinterData = false,
     .addressBox = 3},
    // Changes that wait for their day: the printer never sees them, their
    // article is marked when they are applied.
    {.name = "PND"_L1, .caption = 3712, .key = D::Key::Number, .newRows = true, .remove = D::Delete::Row,
     .reloadAfterSave = true, .numbered = true, .marksForSending = false, .changesPrinterData = false},
};

// A key that reads as a whole number is compared as one, so " 7" finds 7.
QVariant keyValue(const QString& key)
{
    bool ok = false;
    const qlonglong number = key.trimmed().toLongLong(&ok);
    return ok ? QVariant(number) : QVariant(key);
}

} // namespace

const TableDescriptor& TableDescriptor::of(const QString& table)
{
    static const TableDescriptor unknown{};
    for (const TableDescriptor& descriptor : descriptors) {
        if (table.compare(descriptor.name, Qt::CaseInsensitive) == 0)
            return descriptor;
    }
    return unknown;
}

BoundQuery TableDescriptor::recordQuery(const QString& key1, const QString& key2) const
{
    const QString select = QStringLiteral("select * from %1 where %2 = ?").arg(name, keyColumn);
    switch (key) {
    case Key::None:
        break;
    case Key::Number:
        return {select, {keyValue(key1)}};
    case Key::NumberPair:
        return {select + QStringLiteral(" and F2 = ?"), {keyValue(key1), keyValue(key2)}};
    case Key::LeadingNumber:
        return {select, {qlonglong(leadingNumber(key1))}};
    }
    return {};
}

} // namespace ruvo
