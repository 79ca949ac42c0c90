/*
 * Rebuilds master tables from a printer data file through a fixed list of table names, each paired
 * with a factory for its TableImporter. importTable reads the whole device from its start in one
 * transaction, hands each record the importer wants to it, and commits only after the importer
 * finishes; importFile runs that once per named table on the same open file. Before an import,
 * replacedTables finds which wholly replaced tables hold rows and also have records in the file,
 * so the caller can ask first with replaceQuestion. Every message comes from the context's texts.
 */
#include "PrinterDataImport.h"

#include "ArticleImporter.h"
#include "CustomerImporter.h"
#include "DataFileTexts.h"
#include "HeaderTextImporter.h"
#include "IngredientImporter.h"
#include "LabelFormatImporter.h"
#include "LogoImporter.h"
#include "PrinterLineReader.h"
#include "RecipeTextImporter.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <vector>

namespace ruvo {

namespace {

using Factory = std::unique_ptr<TableImporter> (*)(const ImportContext&);

// One entry of the import list: name, importer factory, and whether the import replaces the table
// whole.
struct ImportableTable
{
    const char* name;
    Factory make;
    // The import empties the table before it fills it; the others change only
    // the rows the file names.
    bool replacesAll;
    // Null when the import writes only its own table; writtenTables adds it to the list.
    const char* alsoWritten = nullptr; // the table that belongs to it
};

template <typename T> std::unique_ptr<TableImporter> make(const ImportContext& context)
{
    return std::make_unique<T>(context);
}

// This order is that of tables() and of filledTables; D30 and D31 share one importer class, told
// apart by table name and record letter.
const std::array<ImportableTable, 8> Tables{{
    {"D02", make<HeaderTextImporter>, true},
    {"D05", make<ArticleImporter>, true},
    {"D08", make<CustomerImporter>, true},
    {"D14", make<LabelFormatImporter>, false, "D16"},
    {"D20", make<LogoImporter>, false},
    {"D30",
     [](const ImportContext& c) -> std::unique_ptr<TableImporter> {
         return std::make_unique<RecipeTextImporter>(c, QStringLiteral("D30"), u'R');
     },
     true},
    {"D31",
     [](const ImportContext& c) -> std::unique_ptr<TableImporter> {
         return std::make_unique<RecipeTextImporter>(c, QStringLiteral("D31"), u'C');
     },
     true},
    {"D99", make<IngredientImporter>, false},
}};

// Progress is reported every so many lines: often enough for a smooth bar,
// rarely enough to cost nothing.
constexpr qint64 ProgressEvery = 256;

// Where the record holds a character that would shift or cut its fields; 0 when none.
qsizetype strayControl(const PrinterLineReader& reader, const TableImporter& importer)
{
    // The reader gives a 1-based position, 0 for none. When the importer drops carriage returns
    // from this record, only a NUL counts: indexOf gives -1 for none, so +1 turns it into 0, and a
    // NUL at index 4 gives 5.
    const qsizetype at = reader.strayControlAt();
    if (at == 0 || !importer.dropsCarriageReturns(reader.line()))
        return at;
    return reader.line().indexOf(QChar(0)) + 1;
}

} // namespace

bool FileImport::ok() const
{
    // An empty table list with no error also counts as ok.
    return error.isEmpty() &&
           std::all_of(tables.begin(), tables.end(), [](const TableImport& table) { return table.ok(); });
}

PrinterDataImport::PrinterDataImport(ImportContext context, const CodePage& ansi, const CodePage& unaddressed)
    : m_context(std::move(context)), m_ansi(ansi), m_unaddressed(unaddressed)
{}

QStringList PrinterDataImport::tables()
{
    QStringList names;
    for (const ImportableTable& table : Tables)
        names << QLatin1String(table.name);
    return names;
}

bool PrinterDataImport::canImport(const QString& table)
{
    return tables().contains(table);
}

QStringList PrinterDataImport::writtenTables(const QString& table)
{
    // An unknown table gives an empty list, so changedTables adds nothing for it.
    for (const ImportableTable& entry : Tables) {
        if (table != QLatin1String(entry.name))
            continue;
        QStringList written{table};
        if (entry.alsoWritten)
            written << QLatin1String(entry.alsoWritten);
        return written;
    }
    return {};
}

TableChanges PrinterDataImport::changedTables(const QList<TableImport>& results)
{
    TableChanges changes;
    for (const TableImport& result : results) {
        // Only Imported counts: Failed, Cancelled and NoRecords left their tables as they were.
        if (result.status == TableImport::Status::Imported)
            changes.add(TableChanges(writtenTables(result.table)));
    }
    return changes;
}

std::unique_ptr<TableImporter> PrinterDataImport::importerFor(const QString& table) const
{
    for (const ImportableTable& entry : Tables) {
        if (table == QLatin1String(entry.name))
            return entry.make(m_context);
    }
    // Null for an unknown name; importTable reports it as UnknownTable with status Failed.
    return nullptr;
}

TableImport PrinterDataImport::importTable(const QString& table, QIODevice& device,
                                           const ProgressCallback& progress)
{
    TableImport result;
    result.table = table;
    std::unique_ptr<TableImporter> importer = importerFor(table);
    if (!importer) {
        result.message = m_context.text(DataFileText::UnknownTable, {table});
        return result;
    }
    // Each table reads from the start, since importFile hands the same QFile to every table; a
    // sequential device is read from where it stands.
    if (!device.isSequential())
        device.seek(0);
    PrinterLineReader reader(device, m_ansi, m_unaddressed);
    // Every return before the commit below leaves this transaction uncommitted.
    Transaction transaction(m_context.master);
    if (!transaction.isActive()) {
        result.message = m_context.text(DataFileText::DatabaseFailed, {transaction.error().description});
        return result;
    }
    // Keeps the line reached and wraps the reason with its line number; the status stays Failed.
    const auto failLine = [&](const QString& reason) {
        result.lines = reader.lineNumber();
        result.message =
            m_context.text(DataFileText::LineUnreadable, {QString::number(reader.lineNumber()), reason});
        return result;
    };
    // begin() runs only when the first record for the table turns up, so a file without any ends
    // as NoRecords without begin or finish being called.
    bool begun = false;
    while (reader.next()) {
        const QString& line = reader.line();
        const bool own = importer->wants(line);
        // Once begun, an importer that sees every record also gets other tables' records; the
        // broken-off, length and control checks apply only to its own.
        if (own || (begun && importer->seesEveryRecord())) {
            if (own && reader.brokenOff())
                return failLine(m_context.text(DataFileText::BrokenOff));
            if (own && reader.overlong())
                return failLine(m_context.text(DataFileText::RecordTooLong,
                                               {QString::number(PrinterLineReader::MaxLine)}));
            // at is 1-based, so line[at - 1] is the offending character, reported by its code.
            if (const qsizetype at = own ? strayControl(reader, *importer) : 0; at > 0) {
                return failLine(
                    m_context.text(DataFileText::ControlCharacter,
                                   {QString::number(at), QString::number(line[at - 1].unicode())}));
            }
            if (!begun && !importer->begin()) {
                result.message = importer->error();
                return result;
            }
            begun = true;
            if (!importer->record(line))
                return failLine(importer->error());
            // An importer can report that it is complete and end the reading before the end of the
            // file.
            if (importer->complete())
                break;
        }
        // Checked every 256 lines read, whichever table they belong to; false from progress
        // cancels with nothing committed.
        if (progress && reader.lineNumber() % ProgressEvery == 0 &&
            !progress(reader.bytesRead(), reader.size())) {
            result.status = TableImport::Status::Cancelled;
            result.message = m_context.text(DataFileText::Cancelled);
            return result;
        }
    }
    result.lines = reader.lineNumber();
    if (!begun) {
        result.status = TableImport::Status::NoRecords;
        return result;
    }
    if (!importer->finish()) {
        result.message = importer->error();
        return result;
    }
    result.rows = importer->rows();
    importer.reset(); // its statements end before the commit
    if (!transaction.commit()) {
        // A failed commit reports no rows written.
        result.rows = 0;
        result.message = m_context.text(DataFileText::DatabaseFailed, {transaction.error().description});
        return result;
    }
    // A last report fills the bar; its answer is ignored because the table is already committed.
    if (progress)
        progress(reader.bytesRead(), reader.size());
    result.status = TableImport::Status::Imported;
    return result;
}

FileImport PrinterDataImport::importFile(const QString& path, const QStringList& tables,
                                         const ProgressCallback& progress)
{
    FileImport result;
    // Refused files are never opened.
    result.error = refusal(path);
    if (!result.error.isEmpty())
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error =
            m_context.text(DataFileText::CannotOpen, {QDir::toNativeSeparators(path), file.errorString()});
        return result;
    }
    for (const QString& table : tables) {
        result.tables << importTable(table, file, progress);
        // A failed table does not stop the later ones; only a cancel does.
        if (result.tables.last().status == TableImport::Status::Cancelled)
            break;
    }
    // After a cancel there are fewer results than tables, so no nothing-found message replaces the
    // cancel.
    result.error = nothingFound(path, tables, result.tables);
    return result;
}

QList<ReplacedTable> PrinterDataImport::filledTables(const QStringList& tables) const
{
    QList<ReplacedTable> filled;
    for (const ImportableTable& entry : Tables) {
        const QString table = QLatin1String(entry.name);
        // Only tables that are replaced whole and named in the list, in the order of Tables rather
        // than the caller's.
        if (!entry.replacesAll || !tables.contains(table))
            continue;
        const int rows =
            Sql::scalar(m_context.master,
                        QStringLiteral("select count(*) from %1").arg(Sql::quoteIdentifier(table)))
                .toInt();
        // An empty table is left out, as its replacement loses nothing.
        if (rows > 0)
            filled << ReplacedTable{table, rows};
    }
    return filled;
}

QList<ReplacedTable> PrinterDataImport::replacedTables(const QString& path, const QStringList& tables) const
{
    QFile file(path);
    // A file that cannot be opened names every filled table.
    if (!file.open(QIODevice::ReadOnly))
        return filledTables(tables);
    return replacedTables(file, tables);
}

QList<ReplacedTable> PrinterDataImport::replacedTables(QIODevice& device, const QStringList& tables) const
{
    const QList<ReplacedTable> filled = filledTables(tables);
    // Nothing filled means the file need not be read at all.
    if (filled.isEmpty())
        return filled;
    // A table the file holds no records for is left as it is: only those it holds are asked about.
    std::vector<std::unique_ptr<TableImporter>> importers;
    for (const ReplacedTable& table : filled)
        importers.push_back(importerFor(table.table));
    // found, filled and importers share their indexes.
    QList<bool> found(filled.size(), false);
    if (!device.isSequential())
        device.seek(0);
    PrinterLineReader reader(device, m_ansi, m_unaddressed);
    qsizetype missing = filled.size();
    // Reading stops once every filled table has a record, so only a file lacking some of them is
    // read to its end.
    while (missing > 0 && reader.next()) {
        for (qsizetype i = 0; i < filled.size(); ++i) {
            if (!found[i] && importers[i]->wants(reader.line())) {
                found[i] = true;
                --missing;
            }
        }
    }
    QList<ReplacedTable> replaced;
    for (qsizetype i = 0; i < filled.size(); ++i) {
        if (found[i])
            replaced << filled[i];
    }
    return replaced;
}

QString PrinterDataImport::replaceQuestion(const QList<ReplacedTable>& replaced) const
{
    QStringList named;
    for (const ReplacedTable& table : replaced) {
        // One row takes the singular text, any other count the plural.
        named << (table.rows == 1
                      ? m_context.text(DataFileText::TableOneRow, {table.table})
                      : m_context.text(DataFileText::TableRows, {table.table, QString::number(table.rows)}));
    }
    // One table a line, so a table and its rows are never torn apart by the wrap.
    return m_context.text(DataFileText::ReplaceQuestion) + QLatin1String("\n\n") + named.join(u'\n') +
           QLatin1String("\n\n") + m_context.text(DataFileText::ReplaceContinue);
}

QString PrinterDataImport::refusal(const QString& path) const
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists())
        return m_context.text(DataFileText::NoSuchFile, {shown});
    if (info.isDir())
        return m_context.text(DataFileText::IsFolder, {shown});
    // Each table reads the file from its start again: a pipe or a device cannot be read twice.
    if (!info.isFile())
        return m_context.text(DataFileText::NotRegularFile, {shown});
    // An empty file is refused as a whole.
    if (info.size() == 0)
        return m_context.text(DataFileText::EmptyFile, {shown});
    return {};
}

QString PrinterDataImport::nothingFound(const QString& path, const QStringList& tables,
                                        const QList<TableImport>& results) const
{
    // An empty table list is reported even before any results are looked at.
    if (tables.isEmpty())
        return m_context.text(DataFileText::NoTablesNamed);
    const bool none = std::all_of(results.begin(), results.end(), [](const TableImport& table) {
        return table.status == TableImport::Status::NoRecords;
    });
    // Example: D02, D05 and D08 asked for and all three NoRecords gives NothingImported naming
    // "D02, D05, D08"; one Imported, one Failed or a shorter result list gives no message.
    if (!none || results.size() != tables.size())
        return {};
    return m_context.text(DataFileText::NothingImported,
                          {QDir::toNativeSeparators(path), tables.join(QLatin1String(", "))});
}

QString PrinterDataImport::summary(const TableImport& result) const
{
    switch (result.status) {
    case TableImport::Status::Imported:
        return m_context.text(DataFileText::TableImported, {result.table, QString::number(result.rows)});
    case TableImport::Status::NoRecords:
        return m_context.text(DataFileText::NoRecords, {result.table});
    case TableImport::Status::Failed:
        return m_context.text(DataFileText::TableUnchanged, {result.table, result.message});
    case TableImport::Status::Cancelled:
        // A cancel already carries its text, so only the table name is put in front.
        return result.table + QLatin1String(": ") + result.message;
    }
    // Reached only for a status value outside the enumerators.
    return {};
}

} // namespace ruvo
