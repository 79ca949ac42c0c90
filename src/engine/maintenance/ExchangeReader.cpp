/*
 * Reads the rows of one table from an exchange file and writes them into the database each line
 * names. read() checks the header and runs the caller's check on every line of the wanted table.
 * On the first such line, open() fills a Target with the database, table, columns, key columns,
 * catalogue rules and change stamp columns; apply() then turns every line into an update or an
 * insert. A Target lives for one read() call and caches its statements, and every row this reader
 * writes gets the same change stamp, made once in the constructor.
 */
#include "ExchangeReader.h"

#include "DataFileTexts.h"
#include "store/PreparedStatement.h"
#include "store/ChangeStamp.h"
#include "printer/LogoBitmap.h"
#include "store/Sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <map>

namespace ruvo {

namespace {

// A line is kept to at most 16 MiB; any bytes beyond that are read and dropped up to the line's
// end.
constexpr qsizetype MaxLine = 16 * 1024 * 1024;
constexpr int MaxKeys = 6;
constexpr int SystemCode = 1;
constexpr int MasterCode = 2;
const QString ImportUser = QStringLiteral("RUVOImport");

// Reads a line ended by CR LF (a lone LF belongs to the value it stands in);
// an overlong line is cut.
bool readLine(QIODevice& device, QByteArray& line)
{
    line.clear();
    bool any = false;
    bool carriageReturn = false; // the last byte read was a CR
    while (true) {
        // A piece ends at a LF or after 64 KiB, so a CR and its LF can fall into different pieces.
        const QByteArray piece = device.readLine(64 * 1024);
        if (piece.isEmpty())
            return any;
        any = true;
        const bool lineFeed = piece.endsWith('\n');
        // A LF ends the line only after a CR, either in the same piece or, for a piece that is
        // just the LF, as the last byte of the piece before.
        if (lineFeed && (piece.size() >= 2 ? piece[piece.size() - 2] == '\r' : carriageReturn)) {
            line.append(piece.constData(), std::min(piece.size() - 1, MaxLine - line.size()));
            if (line.endsWith('\r'))
                line.chop(1);
            return true;
        }
        // A lone LF, or a piece cut at 64 KiB, is kept as part of the line and reading goes on.
        line.append(piece.constData(), std::min(piece.size(), MaxLine - line.size()));
        carriageReturn = piece.endsWith('\r');
    }
}

} // namespace

struct ExchangeReader::Target
{
    QSqlDatabase db;
    QString table;
    QList<ExchangeFormat::Column> columns; // the n columns of the file
    QStringList keyColumns;                // of the "Main" index, as many as the keys
    int keys = 0;
    ExchangeColumnRules rules;
    // The change stamp columns the table has, and their values.
    QStringList stampColumns;
    QVariantList stampValues;
    // The statements of the table's lines: most lines of a table share them.
    std::map<QString, PreparedStatement> statements;

    PreparedStatement& statement(const QString& sql)
    {
        auto found = statements.find(sql);
        if (found == statements.end())
            found = statements.emplace(sql, PreparedStatement(db, sql)).first;
        return found->second;
    }
};

ExchangeReader::ExchangeReader(Databases databases, const CodePage& ansi, MessageText text,
                               const QDateTime& now)
    : m_databases(std::move(databases)), m_ansi(ansi), m_text(std::move(text)),
      m_stamp(changeStampValues(ImportUser, now))
{}

QStringList ExchangeReader::tables(QIODevice& device)
{
    QStringList names;
    QByteArray raw;
    if (!readLine(device, raw) || m_ansi.decode(raw) != ExchangeFormat::header())
        return names;
    while (readLine(device, raw)) {
        const QString line = m_ansi.decode(raw);
        const QString name = line.section(QChar(ExchangeFormat::Separator), 0, 0).trimmed().toUpper();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

ExchangeReader::Result ExchangeReader::read(QIODevice& device, const Options& options)
{
    Result result;
    QByteArray raw;
    if (!readLine(device, raw) || m_ansi.decode(raw) != ExchangeFormat::header())
        return result;
    result.headerFound = true;
    const QString table = options.table.toUpper();
    Target target;
    bool opened = false;
    qint64 lineNumber = 1;
    while (readLine(device, raw)) {
        ++lineNumber;
        const QString line = m_ansi.decode(raw);
        const QStringList parts = line.split(QChar(ExchangeFormat::Separator));
        if (parts.first().trimmed().toUpper() != table)
            continue;
        QString error = options.check ? options.check(parts) : QString();
        // Only the first line of the table opens the Target; its database, table and value count
        // then hold for every later line.
        if (!error.isEmpty() || (!opened && !open(parts, options, target, error)) ||
            !apply(parts, options, target, error)) {
            result.ok = false;
            result.error =
                m_text(DataFileText::ExchangeLineFailed, {options.table, QString::number(lineNumber), error});
            return result;
        }
        opened = true;
        ++result.rows;
    }
    return result;
}

bool ExchangeReader::open(const QStringList& parts, const Options& options, Target& target, QString& error)
{
    bool ok = false;
    const int code = parts.value(1).trimmed().toInt(&ok);
    // The code must be 1 to 4 and pick an open database, with code 2 being m_databases[1].
    if (!ok || code < 1 || code > 4 || !m_databases[code - 1].isOpen()) {
        error = m_text(DataFileText::UnknownDatabase, {parts.value(1).trimmed()});
        return false;
    }
    // The system database holds the program's own definitions: a file
    // changes them only when that was asked for.
    if (code == SystemCode && !options.system) {
        error = m_text(DataFileText::SystemRowsRefused);
        return false;
    }
    target.db = m_databases[code - 1];
    // The name is the table's own, as the database spells it, never the file's text.
    DbError failure;
    target.table = Sql::tableName(target.db, parts.first().trimmed(), &failure);
    if (failure.isError()) {
        error = m_text(DataFileText::DatabaseFailed, {failure.description});
        return false;
    }
    const QList<ExchangeFormat::Column> all = ExchangeFormat::exportedColumns(target.db, target.table);
    const int count = parts.value(2).trimmed().toInt(&ok);
    // The table is checked before the count, so a missing table is reported as such even when the
    // count is wrong too.
    if (target.table.isEmpty() || all.isEmpty()) {
        error = m_text(DataFileText::NoSuchTable, {parts.first().trimmed()});
        return false;
    }
    // The file may carry fewer values than the table exports but never more: with 12 exported
    // columns, counts 1 to 12 are accepted, and the values fill the first columns in order.
    if (!ok || count < 1 || count > all.size()) {
        error = m_text(DataFileText::ValueCount, {parts.value(2).trimmed()});
        return false;
    }
    target.columns = all.mid(0, count);
    // The record editor edits the master tables the catalogue describes.
    target.rules = ExchangeColumnRules(code == MasterCode ? m_databases[SystemCode - 1] : QSqlDatabase(),
                                       target.table, target.columns);
    // Every row written gets a new change stamp where the table keeps one,
    // so nothing takes an imported row for one that did not change.
    const QStringList names = Sql::columnNames(target.db, target.table);
    for (auto stamp = m_stamp.cbegin(); stamp != m_stamp.cend(); ++stamp) {
        const auto column = std::find_if(names.cbegin(), names.cend(), [&](const QString& name) {
            return name.compare(stamp.key(), Qt::CaseInsensitive) == 0;
        });
        if (column != names.cend()) {
            target.stampColumns << *column;
            target.stampValues << stamp.value();
        }
    }
    if (options.keys != 0) {
        const int wanted = options.keys > 0 ? options.keys : MaxKeys;
        target.keyColumns = Sql::indexColumns(target.db, target.table + QLatin1String("_Main")).mid(0, wanted);
        // A negative keys takes every Main index column up to six, and the key count is then what
        // the index gave: a three-column index gives three keys, and no columns give zero keys, so
        // lines are only added.
        target.keys = options.keys > 0 ? options.keys : int(target.keyColumns.size());
        // An exact key count fails when the index is shorter, for example keys 2 with a one-column
        // index; the keys may also not outnumber the values in the file.
        if (target.keyColumns.size() < target.keys || target.keys > count || target.keys > MaxKeys) {
            error = m_text(DataFileText::NoMainIndex, {QString::number(options.keys)});
            return false;
        }
    }
    return true;
}

bool ExchangeReader::apply(const QStringList& parts, const Options& options, Target& target, QString& error)
{
    const int count = int(target.columns.size());
    // A key column takes the file's value: the text in its place would
    // shift every value after it, and a new row keeps the key of the file.
    const int override = options.override >= target.keys ? options.override : -1;
    // Three leading parts, then the values, less one when the overridden column is not in the
    // file, plus one final part: count 4 with override 2 expects 3 + 4 - 1 + 1 = 7 parts.
    const int expected = 3 + count - (override >= 0 && override < count ? 1 : 0) + 1;
    if (parts.size() != expected) {
        error = m_text(DataFileText::PartCount, {QString::number(parts.size()), QString::number(expected)});
        return false;
    }
    bool exists = false;
    QVariantList keyValues;
    QStringList where;
    for (int k = 0; k < target.keys; ++k) {
        bool ok = false;
        keyValues << ExchangeFormat::read(parts[3 + k], target.columns[k].type, ok);
        if (!ok) {
            error = m_text(DataFileText::PartUnfit, {QString::number(4 + k)});
            return false;
        }
        where << Sql::quoteIdentifier(target.keyColumns[k]) + QLatin1String(" = ?");
    }
    const QString condition = where.join(QLatin1String(" and "));
    if (target.keys > 0) {
        PreparedStatement& find = target.statement(
            QStringLiteral("select 1 from %1 where %2").arg(Sql::quoteIdentifier(target.table), condition));
        if (!find.run(keyValues)) {
            error = m_text(DataFileText::DatabaseFailed, {find.error()});
            return false;
        }
        exists = find.hasRow();
    }
    QStringList names;
    QVariantList values;
    int shift = 0;
    for (int j = 0; j < count; ++j) {
        // An existing row keeps its key columns; they are used only in the where clause.
        if (exists && j < target.keys)
            continue;
        QVariant value;
        if (j == override) {
            value = options.overrideText;
            shift = 1;
        } else {
            bool ok = false;
            // After the overridden column the file's parts are one behind the columns: with
            // override 2, column 3 reads parts[5].
            value = ExchangeFormat::read(parts[3 + j - shift], target.columns[j].type, ok);
            if (!ok) {
                error = m_text(DataFileText::PartUnfit, {QString::number(4 + j - shift)});
                return false;
            }
            // A null value is left out, so an update keeps the column and an insert leaves it to
            // its default.
            if (value.isNull() && target.columns[j].type != FieldType::LongBinary)
                continue;
            if (!target.rules.fits(j, value)) {
                error = m_text(DataFileText::ValueRefused,
                               {QString::number(4 + j - shift), target.columns[j].name});
                return false;
            }
            error = LogoBitmap::valueFault(target.table, target.columns[j].name, value, m_text);
            if (!error.isEmpty())
                return false;
        }
        names << Sql::quoteIdentifier(target.columns[j].name);
        values << value;
    }
    // A row that exists and has nothing to change is not written, so it keeps its old change
    // stamp.
    if (names.isEmpty() && exists)
        return true;
    for (int i = 0; i < target.stampColumns.size(); ++i) {
        names << Sql::quoteIdentifier(target.stampColumns[i]);
        values << target.stampValues[i];
    }
    QString sql;
    if (exists) {
        // Joining with " = ?, " and the " = ?" in the pattern gives "a = ?, b = ? where k1 = ?";
        // the key values are appended last to match the where placeholders.
        sql = QStringLiteral("update %1 set %2 = ? where %3")
                  .arg(Sql::quoteIdentifier(target.table), names.join(QLatin1String(" = ?, ")), condition);
        values << keyValues;
    } else if (names.isEmpty()) {
        // Reached for a new row whose values are all null, in a table without change stamp
        // columns.
        sql = QStringLiteral("insert into %1 default values").arg(Sql::quoteIdentifier(target.table));
    } else {
        sql = QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(Sql::quoteIdentifier(target.table), names.join(QLatin1String(", ")),
                       QStringList(names.size(), QStringLiteral("?")).join(QLatin1String(", ")));
    }
    PreparedStatement& write = target.statement(sql);
    if (!write.run(values)) {
        error = m_text(DataFileText::DatabaseFailed, {write.error()});
        return false;
    }
    return true;
}

} // namespace ruvo
