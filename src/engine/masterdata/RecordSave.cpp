/*
 * Turns the form's texts into a saved row of its master table, inside one transaction. SaveData
 * checks the text count and opens the transaction, locking the table on a server. It then compares
 * an edited row's change stamp, numbers a new row of a numbered table, runs the duplicate-key
 * check, refuses empty required fields and normalizes the address box. Only then does it write the
 * row, mark label formats, raise change flags and commit. Each step can end the save with a
 * Result: Failed for database errors, Refused for input to correct, ChangedElsewhere to ask before
 * overwriting, and Saved once the form has taken over the row id and stamp.
 */
#include "RecordSave.h"

#include "ChangeFlags.h"
#include "FieldTypes.h"
#include "TableDescriptor.h"
#include "TableNames.h"
#include "base/NumberFormat.h"
#include "base/TextOps.h"
#include "store/ChangeStamp.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QDate>
#include <QTime>

namespace ruvo {

namespace {

constexpr int RecordMissingText = 3852;
constexpr int ChangedElsewhereText = 3854;
constexpr int SaveFailedText = 3855;
constexpr int FormMismatchText = 3856;
constexpr int RowsHeldText = 4010;
constexpr int DuplicateText = 1602;
constexpr int InputErrorTitle = 1603;
constexpr int RequiredText = 1604;
constexpr int ZeroKeyText = 1607;
constexpr int QuestionTitle = 1001;
constexpr int EmptyFieldText = 3209;
constexpr int NumberInUseText = 3211;

using Control = FieldTypes::Control;
using Status = SaveOutcome::Status;

Control controlOf(const RecordField& field)
{
    return FieldTypes::info(field.info.type).control;
}

// 'g' with 15 significant digits drops a zero fraction, so 12.0 becomes "12" and keys compare in
// one form.
QString numberText(const QString& text)
{
    return QString::number(leadingNumber(text), 'g', 15);
}

// The editor's dotted form is tried first, because these texts come from the form; ISO on the
// first ten characters is the fallback.
QDate readDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        date = QDate::fromString(trimmed.left(10), Qt::ISODate);
    return date;
}

// Minutes first, then with seconds; text in neither form gives an invalid time.
QTime readTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    QTime time = QTime::fromString(trimmed, QStringLiteral("HH:mm"));
    if (!time.isValid())
        time = QTime::fromString(trimmed, QStringLiteral("HH:mm:ss"));
    return time;
}

// The value a field's text is stored as; invalid for a field that is not
// stored at all.
QVariant storedValue(const RecordField& field, const QString& text, const LocaleSeparators& separators)
{
    const int type = field.info.type;
    switch (controlOf(field)) {
    case Control::TextBox:
    case Control::RichText:
        return FieldTypes::storedValue(field.info, text, separators);
    case Control::CheckBox:
        // Anything other than "1" stores 0.
        return text.trimmed() == QLatin1String("1") ? 1 : 0;
    case Control::FixedList:
        return leadingNumber(text);
    case Control::TableList:
        // A numeric table list stores its number; other lists store the entry's text as typed.
        return FieldTypes::info(type).numeric ? QVariant(leadingNumber(text)) : QVariant(text);
    case Control::FixedChecks:
    case Control::TableChecks:
    case Control::VatChecks:
        return qint64(leadingNumber(text));
    case Control::DatePicker: {
        // Dates are kept as ISO text like every other date of the databases.
        const QDate date = readDate(text);
        // An unreadable date becomes a valid but null string variant, so the column is still
        // written, and is cleared rather than skipped.
        return date.isValid() ? QVariant(date.toString(Qt::ISODate))
                              : QVariant(QMetaType::fromType<QString>());
    }
    case Control::TimePicker: {
        const QTime time = readTime(text);
        return time.isValid() ? QVariant(time.toString(QStringLiteral("HH:mm")))
                              : QVariant(QMetaType::fromType<QString>());
    }
    case Control::None:
        break;
    }
    // Fields without a control give an invalid variant, which writeRow and keyColumnsQuery skip.
    return {};
}

} // namespace

RecordSave::RecordSave(RecordForm& form, QSqlDatabase master, LocaleSeparators separators)
    : m_form(form), m_master(std::move(master)), m_separators(separators)
{}

int RecordSave::updateValue(const QString& table)
{
    // 1 for tables whose descriptor marks rows for sending, else 0; writeRow puts this into the
    // Update column.
    return TableDescriptor::of(table).marksForSending ? 1 : 0;
}

bool RecordSave::isRequiredInput(const RecordField& field)
{
    const Control control = controlOf(field);
    // Only text boxes and date and time pickers can be required, so a required list or check box
    // is never refused as empty.
    return field.info.required &&
           (control == Control::TextBox || control == Control::DatePicker || control == Control::TimePicker);
}

bool RecordSave::isNumberedAutomatically(const QString& table)
{
    return TableDescriptor::of(table).numbered;
}

RecordSave::ConsoleRefresh RecordSave::consoleRefresh(const QString& table)
{
    // A searched table is searched again for the name, any other shown anew
    // and searched for the number.
    const TableDescriptor& descriptor = TableDescriptor::of(table);
    if (descriptor.search)
        return {ConsoleRefresh::Kind::ShowSearch, 2, 1, false};
    if (descriptor.reloadAfterSave)
        return {ConsoleRefresh::Kind::LoadGrid, 1, 0, true};
    return {};
}

RecordSave::Result RecordSave::failed(const QString& description) const
{
    // Every failure is a warning, with the save-failed message wrapping the description;
    // messageNumber tells the caller which text it holds.
    Result result;
    result.status = Status::Failed;
    result.error.description = description;
    result.message = m_form.messageText()(SaveFailedText, {description});
    result.messageNumber = SaveFailedText;
    result.warning = true;
    return result;
}

RecordSave::Result RecordSave::failed(const DbError& error) const
{
    Result result = failed(error.description);
    result.error = error;
    // Only a lock timeout swaps in the rows-held message, which names the table; in both cases the
    // full error is kept in result.error.
    if (!error.isLockTimeout())
        return result;
    // Another workstation's write held the rows past the wait: this save was
    // undone as a whole, and the same input saves once that write is done.
    result.messageNumber = RowsHeldText;
    result.message = m_form.messageText()(RowsHeldText, {m_form.table(), error.description});
    return result;
}

// A title of 0 means titleText is used and the result is no warning; SaveData does this for empty
// required fields, whose title is the field's name.
RecordSave::Result RecordSave::refused(int number, int title, int focus, const QString& titleText,
                                       const QString& detail) const
{
    Result result;
    result.status = Status::Refused;
    result.refusal = number;
    result.messageNumber = number;
    result.message = m_form.messageText()(number);
    // The title names the field too, but a window manager may cut a title.
    if (!detail.isEmpty())
        result.message += u'\n' + detail;
    result.title = title ? m_form.messageText()(title) : titleText;
    result.focusField = focus;
    result.warning = title != 0;
    return result;
}

QString RecordSave::keyPart(const RecordField& field, const QString& text, int part) const
{
    switch (FieldTypes::info(field.info.type).keyPart) {
    case FieldTypes::KeyPart::Number:
        return numberText(text);
    case FieldTypes::KeyPart::TextBeforeFourth:
        return part < 4 ? text : numberText(text);
    case FieldTypes::KeyPart::PaddedFirstTwo:
        return part <= 2 ? formatNumber(leadingNumber(text), QStringLiteral("00000000000000")) : text;
    case FieldTypes::KeyPart::AsTyped:
        break;
    }
    return text;
}

bool RecordSave::keyExists(const QStringList& texts, Result& result) const
{
    // Four key parts, I1 to I4, that stay empty unless some field is marked; a later field with
    // the same mark overwrites the earlier one, and keyField ends on the last I1 field.
    QStringList parts(4);
    int keyField = -1;
    const QList<RecordField>& fields = m_form.fields();
    for (int i = 0; i < fields.size(); ++i) {
        const QString item = fields[i].info.linkItem.trimmed().toUpper();
        // Only a link item of exactly I1 to I4 (after trimming and upper-casing) joins the key.
        if (item.size() != 2 || item[0] != u'I' || item[1] < u'1' || item[1] > u'4')
            continue;
        const int part = item[1].digitValue();
        parts[part - 1] = keyPart(fields[i], texts[i], part);
        if (part == 1)
            keyField = i;
    }
    // Checked before any lookup: a second part whose leading number is 0 is refused, and the focus
    // goes to the I1 field, or -1 when there is none.
    if (m_form.descriptor().secondKeyNonZero && leadingNumber(parts[1]) == 0) {
        result = refused(ZeroKeyText, InputErrorTitle, keyField);
        return true;
    }
    // The descriptor's own record query comes first and keyColumnsQuery is the fallback; with
    // neither there is nothing to look up, and the save goes on.
    BoundQuery query = m_form.descriptor().recordQuery(parts[0], parts[1]);
    if (query.isEmpty())
        query = keyColumnsQuery(texts);
    if (query.isEmpty())
        return false;
    DbError error;
    QSqlQuery rows = Sql::select(m_master, query.sql, query.params, &error);
    // A failed lookup also returns true, carrying a Failed result, so SaveData stops there.
    if (error.isError()) {
        result = failed(error);
        return true;
    }
    // Any row at all makes a duplicate; the detail shows the first two parts that are not empty,
    // joined by " / ".
    if (rows.next()) {
        QStringList shown;
        for (const QString& part : parts.mid(0, 2)) {
            if (!part.trimmed().isEmpty())
                shown << part.trimmed();
        }
        result = refused(DuplicateText, InputErrorTitle, keyField, {},
                         m_form.messageText()(NumberInUseText, {shown.join(QStringLiteral(" / "))}));
        return true;
    }
    return false;
}

BoundQuery RecordSave::keyColumnsQuery(const QStringList& texts) const
{
    // Tables the descriptor has no select for are looked up by the columns
    // of their first two key parts, in the form they are stored.
    QStringList conditions;
    QVariantList values;
    const QList<RecordField>& fields = m_form.fields();
    // For each of I1 and I2, only the first marked field with a stored value counts; when one part
    // is missing, only the other becomes a condition.
    for (const QLatin1String part : {QLatin1String("I1"), QLatin1String("I2")}) {
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].info.linkItem.trimmed().compare(part, Qt::CaseInsensitive) != 0)
                continue;
            const QVariant value = storedValue(fields[i], texts[i], m_separators);
            if (!value.isValid())
                continue;
            conditions << Sql::quoteIdentifier(fields[i].column) + QStringLiteral(" = ?");
            values << value;
            break;
        }
    }
    if (conditions.isEmpty())
        return {};
    // With two marked columns a and b this gives "select * from T where a = ? and b = ?", with
    // their stored values bound in that order.
    return {QStringLiteral("select * from %1 where %2")
                .arg(Sql::quoteIdentifier(m_form.table()), conditions.join(QStringLiteral(" and "))),
            values};
}

bool RecordSave::writeRow(const QStringList& texts, const QDateTime& now, qlonglong& rowId, Result& result)
{
    const QString table = m_form.table();
    const QStringList columns = Sql::columnNames(m_master, table);
    const auto hasColumn = [&columns](const QString& name) {
        return columns.contains(name, Qt::CaseInsensitive);
    };

    QStringList names;
    QVariantList values;
    const QList<RecordField>& fields = m_form.fields();
    // Fields that store nothing, or that repeat a column already taken (compared without case),
    // are skipped, so the first field of a column wins.
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant value = storedValue(fields[i], texts[i], m_separators);
        if (!value.isValid() || names.contains(fields[i].column, Qt::CaseInsensitive))
            continue;
        names << fields[i].column;
        values << value;
    }
    // put replaces a value the form already set under that exact name, or else adds the column
    // only if the table has it, so tables without Update or stamp columns still save.
    const auto put = [&](const QString& name, const QVariant& value) {
        const qsizetype at = names.indexOf(name, 0);
        if (at >= 0) {
            values[at] = value;
        } else if (hasColumn(name)) {
            names << name;
            values << value;
        }
    };
    put(QStringLiteral("Update"), updateValue(table));
    // The stamp's keys are used as column names; each goes through put, so only columns the table
    // has are written.
    const QVariantMap stamp = changeStampValues({}, now);
    for (auto it = stamp.begin(); it != stamp.end(); ++it)
        put(it.key(), it.value());

    QStringList quoted;
    for (const QString& name : names)
        quoted << Sql::quoteIdentifier(name);
    DbError error;
    // Edit updates by rowid, which is bound as the last value, after every set column.
    if (m_form.mode() == RecordForm::Mode::Edit) {
        QStringList sets;
        for (const QString& name : quoted)
            sets << name + QStringLiteral(" = ?");
        values << rowId;
        const QString sql = QStringLiteral("update %1 set %2 where rowid = ?")
                                .arg(Sql::quoteIdentifier(table), sets.join(u", "));
        if (!Sql::exec(m_master, sql, values, &error)) {
            result = failed(error);
            return false;
        }
        return true;
    }
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(Sql::quoteIdentifier(table), quoted.join(u", "),
                                 QStringList(names.size(), QStringLiteral("?")).join(u", "));
    // A server numbers the row in its own column and says which number it gave.
    if (Sql::isServer(m_master)) {
        // "returning rowid" hands back the server's new number within the same statement.
        rowId = Sql::scalar(m_master, sql + QStringLiteral(" returning rowid"), values, &error).toLongLong();
        if (error.isError()) {
            result = failed(error);
            return false;
        }
        return true;
    }
    if (!Sql::exec(m_master, sql, values, &error)) {
        result = failed(error);
        return false;
    }
    // On SQLite the new id comes from last_insert_rowid() on this connection, while the immediate
    // transaction still holds the file.
    rowId = Sql::scalar(m_master, QStringLiteral("select last_insert_rowid()"), {}, &error).toLongLong();
    if (error.isError()) {
        result = failed(error);
        return false;
    }
    return true;
}

bool RecordSave::markLabelFormat(qlonglong rowId, const QVariant& formerFormat, const QDateTime& now,
                                 Result& result)
{
    if (!m_form.descriptor().marksLabelFormat)
        return true;
    // Only a changed format goes out with "send changed label formats", and
    // the designer marks and stamps the format when it saves its fields.
    const QVariantMap stamp = changeStampValues({}, now);
    DbError error;
    // Marks both the format the row belongs to now (looked up in D16 by its rowid) and
    // formerFormat, the one read before the edit; on a new row formerFormat holds no value. The
    // label formats' change flag is raised only after the update succeeds.
    const bool ok =
        Sql::exec(m_master,
                  QStringLiteral("update D14 set %1 = 1, ChangeDate = ?, ChangeTime = ?, ChangeUser = ? "
                                 "where F1 = (select F1 from D16 where rowid = ?) or F1 = ?")
                      .arg(Sql::quoteIdentifier(QStringLiteral("Update"))),
                  {stamp.value(QStringLiteral("ChangeDate")), stamp.value(QStringLiteral("ChangeTime")),
                   stamp.value(QStringLiteral("ChangeUser")), rowId, formerFormat},
                  &error) &&
        ChangeFlags::raise(m_master, Tables::LabelFormats, true, false, now.date(), &error);
    if (!ok)
        result = failed(error);
    return ok;
}

bool RecordSave::raiseChangeFlags(const QDateTime& now, Result& result)
{
    const QString table = m_form.table();
    DbError error;
    const auto raise = [&](const QString& name, bool changed, bool storeOne) {
        return ChangeFlags::raise(m_master, name, changed, storeOne, now.date(), &error);
    };
    // The table's own flag goes under the first three letters of its name and counts as changed
    // only when the table changes printer data. Each linked table is then raised as changed with
    // storeOne set, and the loop stops at the first failure.
    bool ok = raise(table.left(3), m_form.descriptor().changesPrinterData, false);
    for (const QString& linked : m_form.linkedTables()) {
        if (!ok)
            break;
        ok = raise(linked, true, true);
    }
    if (!ok)
        result = failed(error);
    return ok;
}

RecordSave::Result RecordSave::SaveData(QStringList& texts, bool overwrite, const QDateTime& now)
{
    const QList<RecordField>& fields = m_form.fields();
    const MessageText& text = m_form.messageText();
    // A count mismatch fails before any transaction is opened or anything is read.
    if (texts.size() != fields.size()) {
        Result result =
            failed(text(FormMismatchText, {QString::number(texts.size()), QString::number(fields.size())}));
        return result;
    }
    const QString table = m_form.table();
    const RecordForm::Mode mode = m_form.mode();
    const bool editing = mode == RecordForm::Mode::Edit;

    // Numbers, key check and write all happen under one write lock, so two
    // workstations cannot hand out the same number or key.
    Transaction transaction(m_master);
    if (!transaction.isActive())
        return failed(transaction.error());
    // SQLite's immediate transaction made this the file's only writer. On a
    // server the table's writers take turns the same way (the stamp check, a
    // new number and the key check see every save before); readers go on.
    if (DbError error;
        Sql::isServer(m_master) &&
        !Sql::exec(
            m_master,
            QStringLiteral("lock table %1 in share row exclusive mode").arg(Sql::quoteIdentifier(table)), {},
            &error))
        return failed(error);

    qlonglong rowId = m_form.rowId();
    if (editing) {
        DbError error;
        QSqlQuery row = Sql::select(m_master,
                                    QStringLiteral("select ChangeDate, ChangeTime from %1 where rowid = ?")
                                        .arg(Sql::quoteIdentifier(table)),
                                    {rowId}, &error);
        if (error.isError())
            return failed(error);
        if (!row.next()) {
            // failed() with an empty description, whose message and number are then replaced by
            // the record-missing ones.
            Result result = failed(QString());
            result.messageNumber = RecordMissingText;
            result.message = text(RecordMissingText, {m_form.request().key1(), table});
            return result;
        }
        // The stamp is compared as text with the one load or the last save recorded. Any
        // difference means another save came in between, and without overwrite the user is asked
        // before anything is written.
        const bool same = row.value(0).toString() == m_form.loadedDate().toString() &&
                          row.value(1).toString() == m_form.loadedTime().toString();
        if (!same && !overwrite) {
            Result result;
            result.status = Status::ChangedElsewhere;
            result.messageNumber = ChangedElsewhereText;
            result.message = text(ChangedElsewhereText);
            result.title = text(QuestionTitle);
            result.warning = true;
            return result;
        }
    }

    // A new row of a numbered table takes the next free number whatever was
    // typed; it is given before the key check so the check sees the number
    // that is saved.
    const TableDescriptor& descriptor = m_form.descriptor();
    // Only the first text box is numbered: the maximum of the descriptor's key column plus one, or
    // 1 on an empty table, so a maximum of 41 gives "42".
    if (mode == RecordForm::Mode::New && descriptor.numbered) {
        for (int i = 0; i < fields.size(); ++i) {
            if (controlOf(fields[i]) != Control::TextBox)
                continue;
            const QString column = descriptor.keyColumn;
            DbError error;
            const QVariant max =
                Sql::scalar(m_master,
                            QStringLiteral("select max(%1) from %2")
                                .arg(Sql::quoteIdentifier(column), Sql::quoteIdentifier(table)),
                            {}, &error);
            if (error.isError())
                return failed(error);
            texts[i] = QString::number(max.isNull() ? 1 : max.toLongLong() + 1);
            break;
        }
    }

    // Every mode except Edit runs the key check, but only when the form found an index field.
    if (!editing && m_form.hasKeyCheck()) {
        Result result;
        if (keyExists(texts, result))
            return result;
    }

    // The text boxes are checked before the date pickers, so the first
    // empty text box is the one that takes the focus.
    for (const bool textBoxes : {true, false}) {
        for (int i = 0; i < fields.size(); ++i) {
            const bool matches = (controlOf(fields[i]) == Control::TextBox) == textBoxes;
            // The refusal's title is the field's caption text, the detail names the field again
            // trimmed, and the focus goes to that field.
            if (matches && isRequiredInput(fields[i]) && texts[i].trimmed().isEmpty())
                return refused(RequiredText, 0, i, text(fields[i].info.nameNumber),
                               text(EmptyFieldText, {text(fields[i].info.nameNumber).trimmed()}));
        }
    }

    // addressBox counts text boxes from 1: with 2, the second text box's text is passed through
    // NormalizeIP before the write.
    if (descriptor.addressBox > 0) {
        int boxes = 0;
        for (int i = 0; i < fields.size(); ++i) {
            if (controlOf(fields[i]) == Control::TextBox && ++boxes == descriptor.addressBox) {
                texts[i] = NormalizeIP(texts[i]);
                break;
            }
        }
    }

    Result result;
    // A field belongs to its label format: the format it leaves changes too.
    QVariant formerFormat;
    // Read before writeRow changes the row, so the format the row leaves can be marked as well.
    if (editing && descriptor.marksLabelFormat) {
        DbError error;
        formerFormat =
            Sql::scalar(m_master, QStringLiteral("select F1 from D16 where rowid = ?"), {rowId}, &error);
        if (error.isError())
            return failed(error);
    }
    // The steps stop at the first failure, whose Result is returned; nothing is committed then.
    if (!writeRow(texts, now, rowId, result) || !markLabelFormat(rowId, formerFormat, now, result) ||
        !raiseChangeFlags(now, result))
        return result;
    if (!transaction.commit())
        return failed(transaction.error());

    // Built from the same now as the stamp that was written, so the next save of this form
    // compares against this save's stamp.
    const QVariantMap stamp = changeStampValues({}, now);
    m_form.setSavedRow(rowId, stamp.value(QStringLiteral("ChangeDate")),
                       stamp.value(QStringLiteral("ChangeTime")));
    result.status = Status::Saved;
    return result;
}

} // namespace ruvo
