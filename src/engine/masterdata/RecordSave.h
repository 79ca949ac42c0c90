#pragma once

#include "RecordForm.h"
#include "TableDescriptor.h"
#include "base/LocaleSeparators.h"
#include "store/SaveOutcome.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

namespace ruvo {

// Saves the texts of a record editor's form into its master table: the
// key check, automatic numbers, required fields, the stored form of every
// field, the change columns and the change flags the transfer reads, all
// in one transaction.
class RecordSave
{
public:
    // The outcome as the designers have it, with what the editor shows: the
    // message, its title and the field that takes the focus. A refusal's
    // text number is its refusal.
    struct Result : SaveOutcome
    {
        Result() { status = Status::Failed; }

        int messageNumber = 0; // the text of message, or 0 for a database error
        QString message;
        QString title;
        int focusField = -1; // index into the form's fields that takes the focus
        bool warning = false;
    };

    RecordSave(RecordForm& form, QSqlDatabase master, LocaleSeparators separators = {});

    // texts: one per field of the form, as the editor shows them; an
    // automatic number and a normalised address are written back into them.
    Result SaveData(QStringList& texts, bool overwrite = false,
                    const QDateTime& now = QDateTime::currentDateTime());

    // The value of the Update column a saved row of the table gets.
    static int updateValue(const QString& table);
    // Tables whose new rows are numbered by the program.
    static bool isNumberedAutomatically(const QString& table);
    // Whether saving refuses the field when it is left empty; the editor
    // marks these fields.
    static bool isRequiredInput(const RecordField& field);

    // How the console shows a table again after one of its rows was saved:
    // searched by the name in the form's second text box, reloaded and
    // searched by the number in its first, or left as it is.
    struct ConsoleRefresh
    {
        enum class Kind
        {
            None,
            ShowSearch,
            LoadGrid
        };
        Kind kind = Kind::None;
        int textBox = 0;      // 1-based number of the text box the search takes
        int gridColumn = 0;   // 0-based column of the console's grid searched
        bool numeric = false; // the search takes the box's numeric value
    };
    static ConsoleRefresh consoleRefresh(const QString& table);

private:
    QString keyPart(const RecordField& field, const QString& text, int part) const;
    bool keyExists(const QStringList& texts, Result& result) const;
    BoundQuery keyColumnsQuery(const QStringList& texts) const;
    bool writeRow(const QStringList& texts, const QDateTime& now, qlonglong& rowId, Result& result);
    bool markLabelFormat(qlonglong rowId, const QVariant& formerFormat, const QDateTime& now, Result& result);
    bool raiseChangeFlags(const QDateTime& now, Result& result);
    Result failed(const QString& description) const;
    // A failure of the database; rows another workstation held past the lock
    // timeout get a message of their own.
    Result failed(const DbError& error) const;
    Result refused(int number, int title, int focus = -1, const QString& titleText = {},
                   const QString& detail = {}) const;

    RecordForm& m_form;
    QSqlDatabase m_master;
    LocaleSeparators m_separators;
};

} // namespace ruvo
