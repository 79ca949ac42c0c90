/*
 * Carries out exports and imports of exchange files over the four databases, master() being the
 * second. Exports go through writeFile(), which lets ExchangeWriter write the header and then the
 * rows the caller's callback asks for, and commits or cancels the OutputFile as a whole. Imports
 * open their transactions first, read the file with ExchangeReader one table at a time, rewinding
 * before each pass, and commit only when every pass succeeded.
 */
#include "ExchangeFiles.h"

#include "DataFileTexts.h"
#include "ExchangeWriter.h"
#include "base/OutputFile.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace ruvo {

namespace {

constexpr int MasterCode = 2;

// Write transactions on every open database, committed together.
class Transactions
{
public:
    // Only open databases get a transaction; a closed one gets none, and ExchangeReader refuses
    // lines for it.
    explicit Transactions(const ExchangeReader::Databases& databases)
    {
        for (const QSqlDatabase& db : databases) {
            if (db.isOpen())
                m_transactions.push_back(std::make_unique<Transaction>(db));
        }
    }
    QString error() const
    {
        for (const auto& transaction : m_transactions) {
            if (!transaction->isActive() || transaction->error().isError())
                return transaction->error().description;
        }
        return {};
    }
    bool commit()
    {
        // Commits in the order the databases were opened and stops at the first commit that fails,
        // returning false.
        for (const auto& transaction : m_transactions) {
            if (!transaction->commit())
                return false;
        }
        return true;
    }

private:
    std::vector<std::unique_ptr<Transaction>> m_transactions;
};

} // namespace

ExchangeFiles::ExchangeFiles(ExchangeReader::Databases databases, const CodePage& ansi, MessageText text)
    : m_databases(std::move(databases)), m_ansi(ansi), m_text(std::move(text))
{}

QString ExchangeFiles::proposedName(qint64 format)
{
    return QStringLiteral("Label%1").arg(format);
}

QString ExchangeFiles::exchangePath(const QString& chosen)
{
    const QFileInfo info(chosen);
    // completeBaseName drops only the last extension: "Label21.txt" and "Label21" both become
    // "Label21.dat" in the same folder.
    return info.dir().filePath(info.completeBaseName() + QLatin1String(".dat"));
}

ExchangeFiles::Outcome ExchangeFiles::writeFile(const QString& path,
                                                const std::function<bool(ExchangeWriter&)>& rows) const
{
    // A file appears whole or not at all; a device is written in place, never replaced.
    Outcome outcome;
    const auto cannotWrite = [&](const QString& reason) {
        return m_text(DataFileText::CannotWrite, {QDir::toNativeSeparators(path), reason});
    };
    OutputFile file(path);
    if (!file.open()) {
        outcome.message = cannotWrite(file.errorString());
        return outcome;
    }
    ExchangeWriter writer(*file.device(), m_ansi, m_text);
    if (!writer.writeHeader() || !rows(writer)) {
        file.cancel();
        // A write error of the device is reported as CannotWrite with its reason; any other error,
        // such as a table that cannot be exported, is shown as the writer words it.
        outcome.message = writer.outputFailed() ? cannotWrite(writer.error()) : writer.error();
        return outcome;
    }
    if (!file.commit()) {
        outcome.message = cannotWrite(file.errorString());
        return outcome;
    }
    outcome.ok = true;
    outcome.lines = writer.lines();
    return outcome;
}

ExchangeFiles::Outcome ExchangeFiles::exportLabel(const QString& path, qint64 format,
                                                  const QStringList& tables) const
{
    // The format is checked before the file is opened, so an unknown number leaves no file behind,
    // not even one with only the header.
    if (Sql::scalar(master(), QStringLiteral("select count(*) from D14 where F1 = ?"), {format}).toInt() ==
        0) {
        Outcome outcome;
        outcome.message = m_text(DataFileText::NoSuchFormat, {QString::number(format)});
        return outcome;
    }
    Outcome outcome = writeFile(path, [&](ExchangeWriter& writer) {
        // && stops at the first query that fails, and once ok is false the loop below writes
        // nothing more.
        bool ok =
            writer.writeQuery(master(), QStringLiteral("D14"),
                              QStringLiteral("select * from D14 where F1 = ?"), {format}) &&
            writer.writeQuery(master(), QStringLiteral("D16"),
                              QStringLiteral("select * from D16 where F1 = ? order by rowid"), {format});
        // The other tables named go whole.
        for (const QString& table : tables) {
            // D14 is skipped because the format's one D14 row is already written; the default list
            // holds only D14, so by default the file has just the format's D14 and D16 rows.
            if (ok && table.trimmed().toUpper() != QLatin1String("D14"))
                ok = writer.writeTable(master(), MasterCode, table.trimmed());
        }
        return ok;
    });
    if (outcome.ok) {
        outcome.format = format;
        outcome.message =
            m_text(DataFileText::LabelExported, {QString::number(format), QDir::toNativeSeparators(path)});
    }
    return outcome;
}

ExchangeFiles::Outcome ExchangeFiles::exportTables(const QString& path, const QStringList& tables) const
{
    Outcome outcome = writeFile(path, [&](ExchangeWriter& writer) {
        for (const QString& table : tables) {
            if (!writer.writeTable(master(), MasterCode, table.trimmed()))
                return false;
        }
        return true;
    });
    if (outcome.ok)
        outcome.message = m_text(DataFileText::ExchangeWritten,
                                 {QDir::toNativeSeparators(path), QString::number(outcome.lines)});
    return outcome;
}

ExchangeFiles::Outcome ExchangeFiles::importLabel(const QString& path) const
{
    Outcome outcome;
    QFile file(path);
    outcome.exchangeFile = file.open(QIODevice::ReadOnly);
    if (!outcome.exchangeFile)
        return outcome;
    ExchangeReader reader(m_databases, m_ansi, m_text);
    // All of a label's writes happen inside this one master transaction, including the delete of
    // the old D16 rows below.
    Transaction transaction(master());
    if (!transaction.isActive()) {
        outcome.message = m_text(DataFileText::DatabaseFailed, {transaction.error().description});
        return outcome;
    }
    // The file's format is that of its one D14 line; its D16 lines belong to
    // it, or they would overwrite the fields of another format.
    qint64 format = 0;
    ExchangeReader::Options labelRow;
    labelRow.table = QStringLiteral("D14");
    // keys 1: the D14 line is matched on the first column of the Main index, updating that row if
    // it exists and adding it otherwise.
    labelRow.keys = 1;
    labelRow.check = [&](const QStringList& parts) {
        if (format != 0)
            return m_text(DataFileText::SecondLabelRow);
        bool number = false;
        // Parts 0 to 2 are the table, the database code and the value count, so part 3 is the
        // row's first value, the format number: "21" is taken, while "7" or "x" is refused.
        const qint64 named = parts.value(3).trimmed().toLongLong(&number);
        if (!number || named < FirstUserFormat || named > LastUserFormat)
            return m_text(DataFileText::NotUserFormat, {parts.value(3).trimmed()});
        format = named;
        return QString();
    };
    const ExchangeReader::Result label = reader.read(file, labelRow);
    outcome.exchangeFile = label.headerFound;
    if (!label.ok || !label.headerFound) {
        outcome.message = label.error;
        return outcome;
    }
    if (format == 0) {
        outcome.message = m_text(DataFileText::NoLabelFormat, {QDir::toNativeSeparators(path)});
        return outcome;
    }
    outcome.lines = label.rows;
    outcome.format = format;
    file.seek(0);
    DbError error;
    // The format's old field rows go first, so fields the file does not list are gone after the
    // import.
    if (!Sql::exec(master(), QStringLiteral("delete from D16 where F1 = ?"), {format}, &error)) {
        outcome.message = m_text(DataFileText::DatabaseFailed, {error.description});
        return outcome;
    }
    ExchangeReader::Options fieldRows;
    fieldRows.table = QStringLiteral("D16");
    // keys 2: a D16 line is matched on the first two columns of the Main index.
    fieldRows.keys = 2;
    fieldRows.check = [&](const QStringList& parts) {
        bool number = false;
        const qint64 named = parts.value(3).trimmed().toLongLong(&number);
        // Each D16 line's first value must equal the format the D14 line named, for example 21 in
        // a file whose D14 line named 21.
        return number && named == format ? QString()
                                         : m_text(DataFileText::OtherLabelFormat,
                                                  {parts.value(3).trimmed(), QString::number(format)});
    };
    const ExchangeReader::Result fields = reader.read(file, fieldRows);
    if (!fields.ok) {
        outcome.message = fields.error;
        return outcome;
    }
    outcome.lines += fields.rows;
    if (!transaction.commit()) {
        outcome.message = m_text(DataFileText::DatabaseFailed, {transaction.error().description});
        return outcome;
    }
    outcome.ok = true;
    outcome.tables = QStringList{QStringLiteral("D14"), QStringLiteral("D16")};
    outcome.message = m_text(DataFileText::LabelImported, {QString::number(outcome.format)});
    return outcome;
}

ExchangeFiles::Outcome ExchangeFiles::importTables(const QString& path, SystemRows system) const
{
    Outcome outcome;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.exchangeFile = false;
        outcome.message =
            m_text(DataFileText::CannotOpen, {QDir::toNativeSeparators(path), file.errorString()});
        return outcome;
    }
    ExchangeReader reader(m_databases, m_ansi, m_text);
    // The names come from a first pass over the whole file, upper-cased and in the order first
    // seen; a file without the header gives none.
    const QStringList tables = reader.tables(file);
    Transactions transactions(m_databases);
    if (const QString error = transactions.error(); !error.isEmpty()) {
        outcome.message = m_text(DataFileText::DatabaseFailed, {error});
        return outcome;
    }
    QStringList read;
    for (const QString& table : tables) {
        // Each table is a separate pass from the header onward, so a file of three tables is read
        // three times.
        file.seek(0);
        ExchangeReader::Options options;
        options.table = table;
        // keys -1: all Main index columns, up to six, identify a row; when the index yields no
        // columns, rows are only added.
        options.keys = -1;
        options.system = system == SystemRows::Read;
        const ExchangeReader::Result result = reader.read(file, options);
        if (!result.ok) {
            outcome.message = result.error;
            return outcome;
        }
        outcome.exchangeFile = result.headerFound;
        outcome.lines += result.rows;
        read << m_text(DataFileText::ExchangeRead, {table, QString::number(result.rows)});
    }
    // An empty table list means no header, or a header with no named lines; both are reported as
    // not an exchange file.
    if (!outcome.exchangeFile || tables.isEmpty()) {
        outcome.exchangeFile = false;
        outcome.message = m_text(DataFileText::NotExchangeFile, {QDir::toNativeSeparators(path)});
        return outcome;
    }
    if (!transactions.commit()) {
        outcome.message = m_text(DataFileText::DatabaseFailed, {transactions.error()});
        return outcome;
    }
    outcome.ok = true;
    outcome.tables = tables;
    outcome.message = read.join(u'\n');
    return outcome;
}

} // namespace ruvo
