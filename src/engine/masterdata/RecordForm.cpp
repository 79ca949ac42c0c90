/*
 * Builds the record editor's form for one master table from the catalogue's field rows, and loads
 * the one text each field shows. build must run first: it resets all state, checks the table and
 * every editable row's column against the table's real columns, and fills m_fields. load then
 * either reads the record, together with its rowid and change stamp, or fills defaults for a new
 * record. defaultText and shownText turn a default token or a stored value into the field's text;
 * setSavedRow replaces the row and stamp after a save.
 */
#include "RecordForm.h"

#include "Catalogue.h"
#include "CatalogueNode.h"
#include "FieldTypes.h"
#include "TableDescriptor.h"
#include "TableNames.h"
#include "base/TextOps.h"
#include "store/Sql.h"

#include <QDate>
#include <QSqlRecord>
#include <QTime>

namespace ruvo {

namespace {

constexpr int TableMissingText = 3850;
constexpr int ColumnMissingText = 3851;
constexpr int RecordMissingText = 3852;
constexpr int NoRecordQueryText = 3853;

// The column that holds the row's identity next to the record's own
// columns; not a name any master table uses.
const QString RowIdColumn = QStringLiteral("ruvo_rowid");

// ISO is tried on the first ten characters, so a stored value with a time after the date still
// reads as a date; the day.month.year form is the fallback.
QDate readDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed.left(10), Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(trimmed, QStringLiteral("dd.MM.yyyy"));
    return date;
}

// Seconds are optional: HH:mm:ss first, then HH:mm; any other text gives an invalid time, which
// shownText shows as empty.
QTime readTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    QTime time = QTime::fromString(trimmed, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(trimmed, QStringLiteral("HH:mm"));
    return time;
}

} // namespace

QString RecordForm::editedTable(const QString& requested)
{
    // Upper-cased so the descriptor lookup and the catalogue see one spelling; a table whose
    // descriptor has no editedAs name is edited as itself.
    const QString table = requested.trimmed().toUpper();
    const QLatin1StringView edited = TableDescriptor::of(table).editedAs;
    return edited.isEmpty() ? table : QString(edited);
}

bool RecordForm::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool RecordForm::build(const QSqlDatabase& system, const QSqlDatabase& master, const EditorRequest& request,
                       Mode mode, const MessageText& text, bool articleTypeChangeable)
{
    // Every member is reset before any check, so a failed build leaves no stale fields, key check,
    // error or row id from an earlier build.
    m_request = request;
    m_mode = mode;
    m_text = text;
    m_table = editedTable(request.table());
    m_fields.clear();
    m_keyCheck = false;
    m_error.clear();
    m_rowId = -1;

    // An empty name is refused before the existence check is run.
    if (m_table.isEmpty() || !Sql::tableExists(master, m_table))
        return fail(m_text(TableMissingText, {m_table}));
    const QStringList columns = Sql::columnNames(master, m_table);

    CatalogueNode node;
    // Without a catalogue node the link stays empty, so linkedTables() returns nothing.
    m_link = Catalogue::readNode(system, m_table, node) ? node.link : QString();

    DbError error;
    // An empty field list without an error still builds: the form then has no fields and
    // m_lastRowType is -1.
    const QList<FieldInfo> rows = Catalogue::readFields(system, m_table, &error);
    if (error.isError())
        return fail(error.description);

    // Taken from the last row whether it is editable or not, so endsWithDropDown judges the
    // table's last row even when that row is not on the form.
    m_lastRowType = rows.isEmpty() ? -1 : rows.last().type;
    for (const FieldInfo& row : rows) {
        // Any row numbered below 99 that has an index turns the key check on, even a row that is
        // not editable.
        if (row.fieldnr < 99 && row.index)
            m_keyCheck = true;
        if (!row.isEditable())
            continue;
        // A row that points past the table's columns, or at a column of
        // another name, would write into the wrong place; the form is not
        // built rather than saving nonsense.
        const int position = row.position();
        const bool inRange = position >= 0 && position < columns.size();
        if (!inRange ||
            (!row.dbfname.isEmpty() && columns[position].compare(row.dbfname, Qt::CaseInsensitive) != 0)) {
            // A row without a dbfname is checked only for its position, and the message names it
            // by its field number.
            const QString named = row.dbfname.isEmpty() ? QString::number(row.fieldnr) : row.dbfname;
            return fail(m_text(ColumnMissingText, {QString::number(row.fieldnr), m_table, named}));
        }

        RecordField field;
        field.info = row;
        field.column = columns[position];
        field.caption = u' ' + m_text(row.nameNumber);
        field.left = row.cl;
        field.top = row.ct;
        field.width = FieldTypes::controlWidth(row);
        field.height = FieldTypes::controlHeight(row);
        bool lockedInEdit = row.locked;
        const FieldTypes::Control control = FieldTypes::info(row.type).control;
        // With the option on, a table list whose flag names the article types table in part 1
        // (split at ';') stays editable on existing rows, even when its row is locked.
        if (articleTypeChangeable && control == FieldTypes::Control::TableList &&
            GetField(row.flag, QStringLiteral(";"), 1)
                    .trimmed()
                    .compare(Tables::ArticleTypes, Qt::CaseInsensitive) == 0)
            lockedInEdit = false;
        // Only Edit uses the row's lock, possibly released above; every other mode uses lockedNew.
        field.locked = mode == Mode::Edit ? lockedInEdit : row.lockedNew;
        m_fields << field;
    }
    return true;
}

bool RecordForm::isButtonEnabled(const TableDescriptor& table, Mode mode, const FieldInfo& field)
{
    // Uses the catalogue row's lock, not RecordField::locked: a new row always gets working
    // buttons.
    return mode == Mode::New || !field.locked || table.buttonsIgnoreLock;
}

bool RecordForm::offersCodePicker(const TableDescriptor& table, const FieldInfo& field)
{
    const FieldTypes::Control control = FieldTypes::info(field.type).control;
    // The mark is trimmed and compared without case, so " txt" also counts.
    if (control == FieldTypes::Control::TextBox)
        return field.linkItem.trimmed().compare(QLatin1String("TXT"), Qt::CaseInsensitive) == 0;
    return control == FieldTypes::Control::RichText &&
           table.ingredients == TableDescriptor::Ingredients::NamesInText;
}

bool RecordForm::endsWithDropDown() const
{
    return FieldTypes::isDropDown(FieldTypes::info(m_lastRowType).control);
}

QStringList RecordForm::linkedTables() const
{
    QStringList tables;
    const QStringList parts = m_link.split(u';');
    // At most ten names; an empty part ends the list, so "A;;B" gives only A.
    for (int i = 0; i < parts.size() && i < 10; ++i) {
        const QString name = parts[i].trimmed();
        if (name.isEmpty())
            break;
        tables << name;
    }
    return tables;
}

void RecordForm::setSavedRow(qlonglong rowId, const QVariant& date, const QVariant& time)
{
    m_rowId = rowId;
    m_loadedDate = date;
    m_loadedTime = time;
}

QString RecordForm::defaultText(const FieldInfo& field) const
{
    using Token = FieldTypes::DefaultToken;
    const QString value = field.defaultValue;
    const FieldTypes::TypeInfo& type = FieldTypes::info(field.type);
    const bool checks = FieldTypes::isCheckList(type.control);
    // Each token is replaced only when the field's type allows it, and $G and $A both take the
    // first key. A token the type does not allow falls through and stays as the text, unless it is
    // one of those emptied below.
    if (value == QLatin1String("$G") && type.defaults.testFlag(Token::Group))
        return m_request.key1();
    if (value == QLatin1String("$P") && type.defaults.testFlag(Token::SecondKey))
        return m_request.key2();
    if (value == QLatin1String("$A") && type.defaults.testFlag(Token::FirstKey))
        return m_request.key1();
    if (value == QLatin1String("$X") && type.defaults.testFlag(Token::BandNumber))
        return QString::number(m_request.part5Number());
    // Tokens nothing ever fills in stand for no value.
    if (value == QLatin1String("x") || value == QLatin1String("$S") || value == QLatin1String("D1") ||
        value == QLatin1String("T1") || value == QLatin1String("D2") || value == QLatin1String("T2"))
        return {};
    // "T3", and an empty default on a check list, both start as "0".
    if (value == QLatin1String("T3") || (checks && value.isEmpty()))
        return QStringLiteral("0");
    return value;
}

QString RecordForm::shownText(const FieldInfo& field, const QVariant& stored,
                              const LocaleSeparators& separators) const
{
    switch (FieldTypes::info(field.type).control) {
    case FieldTypes::Control::TextBox:
    case FieldTypes::Control::RichText:
        return FieldTypes::displayText(field, stored, separators, [this](int n) { return m_text(n); });
    case FieldTypes::Control::CheckBox:
        return stored.toString().trimmed().toInt() == 1 ? QStringLiteral("1") : QStringLiteral("0");
    case FieldTypes::Control::FixedChecks:
    case FieldTypes::Control::TableChecks:
    case FieldTypes::Control::VatChecks:
        // Check lists keep only their leading number, cut to a whole number.
        return QString::number(qint64(leadingNumber(stored.toString())));
    case FieldTypes::Control::FixedList:
        // An empty fixed list stays empty rather than showing 0.
        return stored.toString().trimmed().isEmpty() ? QString()
                                                     : QString::number(leadingNumber(stored.toString()));
    case FieldTypes::Control::TableList:
        // Only numeric table lists are reduced to their number; other lists keep the stored text
        // untouched.
        if (FieldTypes::info(field.type).numeric && !stored.toString().trimmed().isEmpty())
            return QString::number(leadingNumber(stored.toString()));
        return stored.toString();
    case FieldTypes::Control::DatePicker: {
        const QDate date = readDate(stored.toString());
        // An unreadable date shows as empty, not as the raw stored text.
        return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    }
    case FieldTypes::Control::TimePicker: {
        const QTime time = readTime(stored.toString());
        return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString();
    }
    case FieldTypes::Control::None:
        break;
    }
    return stored.toString();
}

bool RecordForm::load(const QSqlDatabase& master, const LocaleSeparators& separators, QStringList& texts)
{
    texts.clear();
    m_rowId = -1;
    m_loadedDate.clear();
    m_loadedTime.clear();
    // New and None read nothing: every field takes its default, and the row id and stamp stay
    // cleared.
    if (m_mode == Mode::New || m_mode == Mode::None) {
        for (const RecordField& field : m_fields)
            texts << defaultText(field.info);
        return true;
    }

    BoundQuery query = descriptor().recordQuery(m_request.key1(), m_request.key2());
    const QString selectAll = QStringLiteral("select * ");
    // The record query must begin exactly with "select * ", so that the rowid column can be
    // spliced in; any other shape is refused.
    if (query.isEmpty() || !query.sql.startsWith(selectAll))
        return fail(m_text(NoRecordQueryText, {m_table}));
    // The query becomes "select rowid as ruvo_rowid, * ...", which gives the row's identity that
    // SaveData later updates by.
    query.sql.replace(0, selectAll.size(), QStringLiteral("select rowid as %1, * ").arg(RowIdColumn));

    DbError error;
    QSqlQuery rows = Sql::select(master, query.sql, query.params, &error);
    if (error.isError())
        return fail(error.description);
    // Only the first row is read; no row means the keys match no record.
    if (!rows.next())
        return fail(m_text(RecordMissingText, {m_request.key1(), m_table}));
    const QSqlRecord record = rows.record();
    m_rowId = record.value(RowIdColumn).toLongLong();
    // This stamp is what SaveData compares against the table before it overwrites an edited row.
    m_loadedDate = record.value(QStringLiteral("ChangeDate"));
    m_loadedTime = record.value(QStringLiteral("ChangeTime"));
    for (const RecordField& field : m_fields) {
        const QVariant stored = record.value(field.column);
        // A NULL column is passed on as an empty string, so each control's conversion works on
        // text.
        texts << shownText(field.info, stored.isNull() ? QVariant(QString()) : stored, separators);
    }
    return true;
}

} // namespace ruvo
