/*
 * Imports article columns from a delimited file into D05 in one transaction. run reads records
 * through DelimitedReader and converts each mapped field with ArticleValueRule. It then finds the
 * article by F1 and inserts it, updates the columns that differ or, when options.at holds a day,
 * writes those differences to PND through PendingChangeWriter instead. preview shows the first
 * rows with the detected encoding and separator without writing anything.
 */
#include "PriceImport.h"

#include "PendingChangeWriter.h"

#include "base/MessageText.h"
#include "masterdata/ChangeFlags.h"
#include "masterdata/RecordSave.h"
#include "masterdata/TableNames.h"
#include "store/ChangeStamp.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QSqlError>
#include <optional>
#include <QSqlQuery>

namespace ruvo {

namespace {

// A waiting change keeps a value as the record editor would take it back;
// a double in full, as QVariant would write 100000 as "1e+05".
QString waitingText(const QVariant& stored)
{
    // Fixed notation with the shortest precision turns 100000.0 into "100000" and leaves 2.5 as
    // "2.5".
    if (stored.typeId() == QMetaType::Double)
        return QString::number(stored.toDouble(), 'f', QLocale::FloatingPointShortest);
    return stored.toString();
}

// The mapped values, then the mark and the stamp.
void bindRow(QSqlQuery& query, const QVariantList& values, int update, const QVariantMap& stamp)
{
    // Values come first, then the update mark and the three stamp values: with two values they
    // take positions 0 to 5, and the update statement binds its rowid at 6.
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
    : m_master(master), m_texts(texts), m_rule(master, std::move(catalogue), separators, std::move(texts))
{}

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
    // A tab separator is written as the word Tab, any other as the character itself.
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
    // Stops after rows records or at the end of the file; a read error is left in preview.error.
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
    if (m_rule.error().isError()) {
        result.error = m_rule.error().description;
        return result;
    }
    if (const QString fault = mapping.check(m_rule.columns()); !fault.isEmpty()) {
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

    // mapping.columns maps file columns to target columns in ascending key order; targets, quoted,
    // the select's columns after rowid and values all follow that order, so index i means the same
    // column in each.
    QStringList targets;
    for (auto it = mapping.columns.begin(); it != mapping.columns.end(); ++it)
        targets << it.value();
    // The file column holding F1, used to test the raw number and to name it in refusals.
    const int numberColumn = mapping.columns.key(QStringLiteral("F1"));
    QStringList quoted;
    for (const QString& target : std::as_const(targets))
        quoted << Sql::quoteIdentifier(target);

    Transaction transaction(m_master);
    if (!transaction.isActive()) {
        result.error = transaction.error().description;
        return result;
    }
    const QVariantMap stamp = changeStampValues(options.user, now);
    const int update = RecordSave::updateValue(Tables::Articles);
    QStringList sets;
    for (const QString& column : std::as_const(quoted))
        sets << column + QStringLiteral(" = ?");
    // One placeholder per mapped column, plus four for the update mark and the three stamp
    // columns.
    const QStringList marks(quoted.size() + 4, QStringLiteral("?"));
    // The first statement that does not prepare is the error; none after it is tried.
    DbError prepared;
    const auto prepare = [&](const QString& sql) {
        return prepared.isError() ? QSqlQuery() : Sql::prepare(m_master, sql, &prepared);
    };
    QSqlQuery find =
        prepare(QStringLiteral("select rowid, %1 from D05 where F1 = ?").arg(quoted.join(QLatin1String(", "))));
    QSqlQuery change = prepare(QStringLiteral("update D05 set %1, \"Update\" = ?, ChangeDate = ?, ChangeTime = ?, "
                                              "ChangeUser = ? where rowid = ?")
                                   .arg(sets.join(QLatin1String(", "))));
    QSqlQuery add = prepare(QStringLiteral("insert into D05 (%1, \"Update\", ChangeDate, ChangeTime, ChangeUser) "
                                           "values (%2)")
                                .arg(quoted.join(QLatin1String(", ")), marks.join(QLatin1String(", "))));
    // One check after all three statements covers whichever of them failed.
    if (prepared.isError()) {
        result.error = prepared.description;
        return result;
    }

    std::optional<PendingChangeWriter> waiting;
    // A valid options.at means deferred writing: differences go to PND for that day, unknown
    // articles are refused rather than added, and no change flags are raised.
    if (options.at.isValid()) {
        DbError failure;
        if (!PendingChanges::present(m_master, &failure)) {
            result.error = failure.isError() ? failure.description : m_texts(3729);
            return result;
        }
        waiting.emplace(m_master);
    }

    QStringList fields;
    qsizetype width = -1;
    bool first = true;
    // The transaction is open, so each early return below leaves the rows written so far
    // uncommitted.
    while (reader.next(fields)) {
        // A cancel rolls back whatever was written so far.
        if (progress && !progress(file.pos())) {
            result.cancelled = true;
            return result;
        }
        // The first record, the header included, sets the width, and every later record must match
        // it.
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
        // Example: mapped file columns 0, 2 and 5 with four fields per row stop the import with
        // "no column 6".
        if (mapping.columns.lastKey() >= fields.size()) {
            result.error = QStringLiteral("line %1 has no column %2").arg(reader.rowLine()).arg(mapping.columns.lastKey() + 1);
            return result;
        }
        QVariantList values;
        QString reason;
        bool accepted = true;
        // Conversion stops at the first refused field, so values may be short; such a row is
        // refused before values is used.
        for (auto it = mapping.columns.begin(); it != mapping.columns.end() && accepted; ++it) {
            QVariant stored;
            accepted = m_rule.storedValue(it.value(), fields[it.key()].trimmed(), stored, reason);
            values << stored;
        }
        // A blank number is refused even when the rule accepts it, since F1 is what finds the
        // article.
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
        // Not found: a deferred import cannot wait on a missing article, and without addNew a new
        // number is refused; otherwise the row is inserted with the mark and stamp.
        if (!find.next()) {
            if (waiting) {
                result.refused << Refusal{reader.rowLine(), m_texts(3722, {fields[numberColumn].trimmed()})};
                continue;
            }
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
        QList<int> differing;
        // find.value(i + 1) skips the rowid to line up with values[i]; a row where sameValue holds
        // for every column counts as unchanged and is not written.
        for (int i = 0; i < values.size(); ++i) {
            if (!ArticleValueRule::sameValue(find.value(i + 1), values[i]))
                differing << i;
        }
        const qlonglong row = find.value(0).toLongLong();
        // finish frees the select before the update or the next lookup.
        find.finish();
        if (differing.isEmpty()) {
            ++result.unchanged;
            continue;
        }
        if (waiting) {
            const qlonglong article = values[targets.indexOf(QStringLiteral("F1"))].toLongLong();
            for (const int i : std::as_const(differing)) {
                // Number 0 leaves the numbering to the writer; the value is stored as text, and
                // the row counts once in changed however many of its columns wait.
                const PendingChanges::Change later{0, article, targets[i], waitingText(values[i]), options.at, options.user};
                DbError error;
                if (!waiting->add(later, now, &error)) {
                    result.error = QStringLiteral("line %1: %2").arg(reader.rowLine()).arg(error.description);
                    return result;
                }
            }
            ++result.changed;
            continue;
        }
        bindRow(change, values, update, stamp);
        // The rowid follows the values and the four mark and stamp positions.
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
    // A dry run, or an all-or-nothing import with any refusal, returns its counts with written
    // false and nothing committed.
    if (options.dryRun || (options.allOrNothing && !result.refused.isEmpty()))
        return result;
    DbError error;
    // Only direct writes mark the articles as changed here; waiting changes are marked when
    // applyDue writes them.
    if (!waiting && result.added + result.changed > 0
        && !ChangeFlags::raise(m_master, Tables::Articles, true, false, now.date(), &error)) {
        result.error = error.description;
        return result;
    }
    if (!transaction.commit()) {
        result.error = transaction.error().description;
        return result;
    }
    // written is true only once the commit has succeeded.
    result.written = true;
    return result;
}

} // namespace ruvo
