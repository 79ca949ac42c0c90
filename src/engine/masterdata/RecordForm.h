#pragma once

#include "EditorRequest.h"
#include "RecordField.h"
#include "TableDescriptor.h"
#include "base/LocaleSeparators.h"
#include "base/MessageText.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

namespace ruvo {

// The record editor's form of one master table, built from the catalogue's
// field rows: which fields are edited, in which order, where and how, and
// their texts as the editor shows them. It holds no widgets; the view
// builds its controls from fields() and hands the edited texts to
// RecordSave.
//
// Every field has one text: text boxes and rich text the text itself, check
// boxes "0" or "1", fixed and numeric lists and check lists the number they
// stand for, lists of type 2 the entry's text, date pickers "dd.MM.yyyy",
// time pickers "HH:mm".
class RecordForm
{
public:
    using Mode = EditorRequest::Mode;

    // Reads the table's field rows and link; false with error() set when
    // the table is unknown to the master database or a field row names a
    // column the table lacks. articleTypeChangeable is the option that keeps
    // the article type list open on existing articles.
    bool build(const QSqlDatabase& system, const QSqlDatabase& master, const EditorRequest& request,
               Mode mode, const MessageText& text = {}, bool articleTypeChangeable = false);

    // The texts of every field: the record of the request (edit and copy)
    // or the defaults of a new one. False with error() set when the record
    // is missing or cannot be read.
    bool load(const QSqlDatabase& master, const LocaleSeparators& separators, QStringList& texts);

    // The table edited: the alternative article and unit views are their
    // own tables here.
    static QString editedTable(const QString& requested);

    const QString& table() const { return m_table; }
    const TableDescriptor& descriptor() const { return TableDescriptor::of(m_table); }
    Mode mode() const { return m_mode; }
    const EditorRequest& request() const { return m_request; }
    const QList<RecordField>& fields() const { return m_fields; }
    QStringList linkedTables() const;
    // The key check runs only for tables with an index field.
    bool hasKeyCheck() const { return m_keyCheck; }
    const QString& error() const { return m_error; }
    // Whether the push button beside a field of the table works: a locked
    // field's button is off while an existing row is edited or copied.
    static bool isButtonEnabled(const TableDescriptor& table, Mode mode, const FieldInfo& field);
    // Whether the code picker helps with a field of the table: a text line
    // marked "TXT", or the rich text of a table that takes ingredient names.
    static bool offersCodePicker(const TableDescriptor& table, const FieldInfo& field);
    // Whether the table's last field row opens a list, which needs room below.
    bool endsWithDropDown() const;
    // The type of the table's last field row, edited or not (-1 for none).
    int lastRowType() const { return m_lastRowType; }
    const MessageText& messageText() const { return m_text; }

    // The row loaded for editing and its change stamp when it was read.
    qlonglong rowId() const { return m_rowId; }
    const QVariant& loadedDate() const { return m_loadedDate; }
    const QVariant& loadedTime() const { return m_loadedTime; }
    // After a save the saved row becomes the one edited.
    void setSavedRow(qlonglong rowId, const QVariant& date, const QVariant& time);

private:
    QString shownText(const FieldInfo& field, const QVariant& stored,
                      const LocaleSeparators& separators) const;
    QString defaultText(const FieldInfo& field) const;
    bool fail(const QString& message);

    QString m_table;
    Mode m_mode = Mode::None;
    EditorRequest m_request;
    MessageText m_text;
    QString m_link;
    QList<RecordField> m_fields;
    bool m_keyCheck = false;
    int m_lastRowType = -1;
    QString m_error;
    qlonglong m_rowId = -1;
    QVariant m_loadedDate;
    QVariant m_loadedTime;
};

} // namespace ruvo
