#include "PriceImport.h"

#include "base/MessageText.h"
#include "masterdata/Catalogue.h"
#include "masterdata/ChangeFlags.h"
#include "masterdata/FieldTypes.h"
#include "masterdata/RecordField.h"
#include "masterdata/RecordSave.h"
#include "masterdata/StoredValueRule.h"
#include "masterdata/TableNames.h"
#include "masterdata/ValueLists.h"
#include "store/ChangeStamp.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ruvo {

namespace {

const QString Articles = Tables::Articles;

// Spreadsheets write prices with a decimal comma or point, whatever the
// workstation's own separator is.
QString withSeparator(QString text, QChar decimal)
{
    const qsizetype comma = text.lastIndexOf(u',');
    const qsizetype point = text.lastIndexOf(u'.');
    const qsizetype mark = std::max(comma, point);
    if (mark < 0)
        return text;
    // The last mark is the decimal one; any other is a thousands mark.
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == mark)
            plain += decimal;
        else if (text[i] != u',' && text[i] != u'.')
            plain += text[i];
    }
    return plain;
}

bool sameValue(const QVariant& stored, const QVariant& wanted)
{
    if (stored.isNull() || wanted.isNull())
        return stored.isNull() && wanted.isNull();
    bool storedNumber = false;
    bool wantedNumber = false;
    const double a = stored.toDouble(&storedNumber);
    const double b = wanted.toDouble(&wantedNumber);
    if (storedNumber && wantedNumber)
        return qFuzzyCompare(1.0 + a, 1.0 + b);
    return stored.toString() == wanted.toString();
}

// A list entry as a number where it is one, so "1", "1.0" and 1 are one entry.
QString entryKey(const QVariant& value)
{
    bool number = false;
    const double n = value.toDouble(&number);
    return number ? QString::number(n) : value.toString();
}

// The mapped values, then the mark and the stamp.
void bindRow(QSqlQuery& query, const QVariantList& values, int update, const QVariantMap& stamp)
{
    int i = 0;
    for (const QVariant& value : values)
        query.bindValue(i++, value);
    query.bindValue(i++, update);
    query.bindValue(i++, stamp.value(QStringLiteral("ChangeDate")));
    query.bindValue(i++, stamp.value(QStringLiteral("ChangeTime")));
    query.bindValue(i, stamp.value(QStringLiteral("ChangeUser")));
}

} // namespace

PriceImport::PriceImport(QSqlDatabase master, QSqlDatabase catalogue, LocaleSeparators separators,
                         MessageText texts)
    : m_master(std::move(master)), m_separators(separators), m_texts(std::move(texts))
{
    m_columns = Sql::columnNames(m_master, Articles);
    for (const FieldInfo& field : Catalogue::readFields(catalogue, Articles)) {
        if (!field.isEditable() || field.position() < 0 || field.position() >= m_columns.size())
            continue;
        const QString column = m_columns[field.position()].toUpper();
        m_fields.insert(column, field);
        if (FieldTypes::info(field.type).control == FieldTypes::Control::TableList && !field.valuetable.isEmpty()) {
            QSet<QString>& entries = m_entries[column];
            for (const ValueText& entry : ValueLists::valueList(field.valuetable, m_master, {}))
                entries.insert(entryKey(entry.value));
        }
    }
}

QList<QPair<QString, QString>> PriceImport::mappableColumns() const
{
    QList<QPair<QString, QString>> mappable;
    for (const QString& column : m_columns) {
        if (m_fields.contains(column.toUpper()))
            mappable << qMakePair(column, column + QStringLiteral(" – ") + caption(column.toUpper()));
    }
    return mappable;
}

// A column as the record editor labels it.
QString PriceImport::caption(const QString& column) const
{
    const auto field = m_fields.constFind(column);
    return field == m_fields.cend() ? column : m_texts(field->nameNumber).trimmed();
}

bool PriceImport::storedValue(const QString& column, const QString& text, QVariant& stored, QString& reason) const
{
    const auto found = m_fields.constFind(column);
    if (found == m_fields.cend()) {
        stored = text;
        return true;
    }
    const FieldInfo& field = *found;
    const FieldTypes::TypeInfo& type = FieldTypes::info(field.type);
    const QString typed = type.numeric ? withSeparator(text, m_separators.decimal) : text;
    if (RecordSave::isRequiredInput(RecordField{field, column, {}, 0, 0, 0, 0, false}) && typed.trimmed().isEmpty()) {
        reason = m_texts(3887, {caption(column)});
        return false;
    }
    if (!FieldTypes::takesText(field, typed, m_separators)) {
        reason = m_texts(3888, {caption(column), text});
        return false;
    }
    stored = type.numeric && typed.isEmpty() ? QVariant(0) : FieldTypes::storedValue(field, typed, m_separators);
    const auto entries = m_entries.constFind(column);
    if (!StoredValueRule::fits(field, stored, m_separators)
        || (entries != m_entries.cend() && !entries->contains(entryKey(stored)))) {
        reason = m_texts(3889, {caption(column), text});
        return false;
    }
    return true;
}

QString PriceImport::encodingName(DelimitedReader::Encoding encoding, int ansiPage)
{
    switch (encoding) {
    case DelimitedReader::Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case DelimitedReader::Encoding::Utf8WithMark:
        return QStringLiteral("UTF-8 BOM");
    case DelimitedReader::Encoding::Ansi:
        break;
    }
    return QStringLiteral("ANSI %1").arg(ansiPage);
}

QString PriceImport::summary(const Result& result, int ansiPage, const MessageText& texts)
{
    const QString separator = result.separator == u'\t' ? QStringLiteral("Tab") : QString(result.separator);
    return texts(3918, {QString::number(result.added), QString::number(result.changed),
                        QString::number(result.unchanged), QString::number(result.refused.size()),
                        encodingName(result.encoding, ansiPage), separator});
}

PriceImport::Preview PriceImport::preview(QIODevice& file, const CodePage& ansi, int rows)
{
    Preview preview;
    DelimitedReader reader(file, ansi);
    if (!reader.start()) {
        preview.error = reader.error();
        return preview;
    }
    preview.encoding = reader.encoding();
    preview.separator = reader.separator();
    QStringList fields;
    while (preview.rows.size() < rows && reader.next(fields))
        preview.rows << fields;
    preview.error = reader.error();
    return preview;
}

PriceImport::Result PriceImport::run(QIODevice& file, const CodePage& ansi, const PriceMapping& mapping,
                                     const Options& options, const std::function<bool(qint64)>& progress,
                                     const QDateTime& now)
{
    Result result;
    if (const QString fault = mapping.check(m_columns); !fault.isEmpty()) {
        result.error = fault;
        return result;
    }
    DelimitedReader reader(file, ansi);
    if (!reader.start()) {
        result.error = reader.error();
        return result;
    }
    result.encoding = reader.encoding();
    result.separator = reader.separator();

    QStringList targets;
    for (auto it = mapping.columns.begin(); it != mapping.columns.end(); ++it)
        targets << it.value();
    const int numberColumn = mapping.columns.key(QStringLiteral("F1"));
    QStringList quoted;
    for (const QString& target : std::as_const(targets))
        quoted << Sql::quoteIdentifier(target);

    Transaction transaction(m_master);
    if (!transaction.isActive()) {
        result.error = transaction.error().description;
        return result;
    }
    QSqlQuery find(m_master);
    find.prepare(QStringLiteral("select rowid, %1 from D05 where F1 = ?").arg(quoted.join(QLatin1String(", "))));
    const QVariantMap stamp = changeStampValues(options.user, now);
    const int update = RecordSave::updateValue(Articles);
    QStringList sets;
    for (const QString& column : std::as_const(quoted))
        sets << column + QStringLiteral(" = ?");
    QSqlQuery change(m_master);
    change.prepare(QStringLiteral("update D05 set %1, \"Update\" = ?, ChangeDate = ?, ChangeTime = ?, ChangeUser = ? "
                                  "where rowid = ?")
                       .arg(sets.join(QLatin1String(", "))));
    QStringList marks(quoted.size() + 4, QStringLiteral("?"));
    QSqlQuery add(m_master);
    add.prepare(QStringLiteral("insert into D05 (%1, \"Update\", ChangeDate, ChangeTime, ChangeUser) values (%2)")
                    .arg(quoted.join(QLatin1String(", ")), marks.join(QLatin1String(", "))));

    QStringList fields;
    qsizetype width = -1;
    bool first = true;
    while (reader.next(fields)) {
        // A cancel rolls back whatever was written so far.
        if (progress && !progress(file.pos())) {
            result.cancelled = true;
            return result;
        }
        if (width < 0)
            width = fields.size();
        if (fields.size() != width) {
            result.error = QStringLiteral("line %1 has %2 columns, the first line %3")
                               .arg(reader.rowLine())
                               .arg(fields.size())
                               .arg(width);
            return result;
        }
        if (first && mapping.header) {
            first = false;
            continue;
        }
        first = false;
        if (mapping.columns.lastKey() >= fields.size()) {
            result.error = QStringLiteral("line %1 has no column %2").arg(reader.rowLine()).arg(mapping.columns.lastKey() + 1);
            return result;
        }
        QVariantList values;
        QString reason;
        bool accepted = true;
        for (auto it = mapping.columns.begin(); it != mapping.columns.end() && accepted; ++it) {
            QVariant stored;
            accepted = storedValue(it.value(), fields[it.key()].trimmed(), stored, reason);
            values << stored;
        }
        if (accepted && fields[numberColumn].trimmed().isEmpty()) {
            accepted = false;
            reason = m_texts(3710);
        }
        if (!accepted) {
            result.refused << Refusal{reader.rowLine(), reason};
            continue;
        }
        find.bindValue(0, values[targets.indexOf(QStringLiteral("F1"))]);
        if (!find.exec()) {
            result.error = DbError::fromSql(find.lastError()).description;
            return result;
        }
        if (!find.next()) {
            if (!options.addNew) {
                result.refused << Refusal{reader.rowLine(), m_texts(3711, {fields[numberColumn].trimmed()})};
                continue;
            }
            bindRow(add, values, update, stamp);
            if (!add.exec()) {
                result.error = QStringLiteral("line %1: %2").arg(reader.rowLine()).arg(DbError::fromSql(add.lastError()).description);
                return result;
            }
            ++result.added;
            continue;
        }
        bool same = true;
        for (int i = 0; i < values.size() && same; ++i)
            same = sameValue(find.value(i + 1), values[i]);
        const qlonglong row = find.value(0).toLongLong();
        find.finish();
        if (same) {
            ++result.unchanged;
            continue;
        }
        bindRow(change, values, update, stamp);
        change.bindValue(int(values.size()) + 4, row);
        if (!change.exec()) {
            result.error = QStringLiteral("line %1: %2").arg(reader.rowLine()).arg(DbError::fromSql(change.lastError()).description);
            return result;
        }
        ++result.changed;
    }
    if (!reader.error().isEmpty()) {
        result.error = reader.error();
        return result;
    }
    if (options.dryRun || (options.allOrNothing && !result.refused.isEmpty()))
        return result;
    DbError error;
    if (result.added + result.changed > 0
        && !ChangeFlags::raise(m_master, Articles, true, false, now.date(), &error)) {
        result.error = error.description;
        return result;
    }
    if (!transaction.commit()) {
        result.error = transaction.error().description;
        return result;
    }
    result.written = true;
    return result;
}

} // namespace ruvo
