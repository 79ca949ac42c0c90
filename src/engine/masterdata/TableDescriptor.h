#pragma once

#include "BoundQuery.h"
#include "base/UserMessage.h"

#include <QLatin1StringView>
#include <QString>

namespace ruvo {

// What the program knows of a master table beyond its catalogue rows: the
// window that opens a row, what the console's menu offers, how rows are
// copied, deleted and numbered, the search, and the tables with a rule of
// their own. One row per table, looked up by name; a table without a row
// gets the defaults.
struct TableDescriptor
{
    enum class Window
    {
        RecordEditor,
        LabelDesigner,
        LogoEditor,
        KeyboardDesigner
    };

    // How one record is selected.
    enum class Key
    {
        None,         // no select of its own: by the form's key fields
        Number,       // keyColumn = the first key
        NumberPair,   // F1 and F2: the second key is the grid's second column
        LeadingNumber // keyColumn = the leading number of the first key
    };

    enum class Copy
    {
        None,
        Record,     // a row under a new number
        LabelFormat // the fields and size of a format into another
    };

    enum class Delete
    {
        None,
        Row,
        Picture // the row stays for the printer's numbering; its picture goes
    };

    enum class Export
    {
        None,
        OfficeFile, // the article file for office programs, a report
        LabelFile   // one label format as a file
    };

    // What the push buttons beside the record editor's fields do.
    enum class FieldButtons
    {
        None,
        HeaderLine,       // format the header line with its print style
        IngredientPreview // show a text line with its ingredient codes resolved
    };

    // How the record editor takes ingredient codes.
    enum class Ingredients
    {
        None,
        CodesInLines, // "#" and the code in the text lines, names shown on selection
        NamesInText   // the code's text into the rich text box
    };

    struct CopyCaptions
    {
        int title = 1409;
        int from = 1410;
        int to = 1411;
    };

    QLatin1StringView name;
    int caption = 0; // text number of the table's display name; 0 for none
    // The views of another table under a name of their own edit that table.
    QLatin1StringView editedAs{};

    // Opening a row
    Key key = Key::None;
    QLatin1StringView keyColumn{"F1"}; // also the column new numbers count up
    Window rowWindow = Window::RecordEditor;
    Window newWindow = Window::RecordEditor;
    // Rows that belong to the printer are not opened; the refusal says so.
    bool (*printersRow)(int number) = nullptr;
    int printersRowRefusal = 0;
    UserMessage::Icon printersRowIcon = UserMessage::Icon::Information;

    // The console
    bool newRows = false;
    Copy copy = Copy::None;
    CopyCaptions copyCaptions{};
    // A column two rows may not share: a copy sets it to 0. A copy of a
    // table without one is marked for sending instead.
    QLatin1StringView copyClears{};
    Delete remove = Delete::None;
    QLatin1StringView report{}; // the list report printed for the table
    int reportTitle = 0;
    Export exportAs = Export::None;
    bool labelImport = false;
    bool search = false;        // by number from F1, else by the name in F2
    bool gridByKeyPair = false; // ordered by F1 and F2
    bool reloadAfterSave = false;

    // Saving a record
    bool numbered = false;           // new rows take the next free number
    bool marksForSending = true;     // the Update column of a saved row
    bool changesPrinterData = true;  // the change flag the transfer reads
    bool marksLabelFormat = false;   // a saved field changes its format
    bool secondKeyNonZero = false;   // the second key part may not be 0
    int addressBox = 0;              // the text box (from 1) of an IP address

    // The record editor
    FieldButtons fieldButtons = FieldButtons::None;
    Ingredients ingredients = Ingredients::None;
    bool buttonsIgnoreLock = false; // locked fields keep their buttons

    // The descriptor of a table by its name, in any case.
    static const TableDescriptor& of(const QString& table);

    // The record with the given keys; empty for a table without a select
    // of its own. Keys are bound as numbers when they read as numbers.
    BoundQuery recordQuery(const QString& key1, const QString& key2 = {}) const;

    // Text number of the table's display name; 0 for a table it does not know.
    static int TableCaptionNumber(const QString& table) { return of(table).caption; }
    static BoundQuery RecordQuery(const QString& table, const QString& key1, const QString& key2 = {})
    {
        return of(table).recordQuery(key1, key2);
    }
};

} // namespace ruvo
