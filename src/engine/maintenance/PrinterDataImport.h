#pragma once

#include "TableImporter.h"
#include "masterdata/TableChanges.h"
#include "printer/CodePage.h"
#include "printer/RecordStream.h"

#include <QIODevice>
#include <memory>

namespace ruvo {

// How the import of one table ended.
struct TableImport
{
    enum class Status
    {
        Imported,  // the table holds what the file gave
        NoRecords, // the file holds nothing for it; the table was not touched
        Failed,    // nothing changed; message says why, naming the line
        Cancelled  // nothing changed
    };

    QString table;
    Status status = Status::Failed;
    int rows = 0;
    qint64 lines = 0;
    QString message;

    bool ok() const { return status == Status::Imported || status == Status::NoRecords; }
};

// How the import of a file ended: the tables in order, and why the file was
// refused as a whole or gave nothing at all.
struct FileImport
{
    QList<TableImport> tables;
    QString error;

    bool ok() const;
};

// A table an import empties before it fills it again, and the rows it holds now.
struct ReplacedTable
{
    QString table;
    int rows = 0;
};

// Rebuilds master tables from a printer data file, one table at a time: the
// file is read once per table, in one transaction per table, so a file that
// breaks off, a record that cannot be read or a failure of the database
// leaves that table as it was.
class PrinterDataImport
{
public:
    // unaddressed: the page of the records without address, when it is not
    // the ANSI page (see PrinterLineReader).
    PrinterDataImport(ImportContext context, const CodePage& ansi, const CodePage& unaddressed = CodePage());

    // The tables the import can rebuild, in the order of the import list.
    static QStringList tables();
    static bool canImport(const QString& table);
    // The tables the import of table writes: the table, and the one that
    // belongs to it (a label format's fields).
    static QStringList writtenTables(const QString& table);
    // The tables that imports changed: those of every table imported;
    // one that failed, was cancelled or found no records left its tables alone.
    static TableChanges changedTables(const QList<TableImport>& results);

    // Imports one table from the device, read from its start. progress gets
    // bytes read of the file's size and may cancel.
    TableImport importTable(const QString& table, QIODevice& device, const ProgressCallback& progress = {});
    // Opens the file and imports the tables in order; stops at a cancel.
    FileImport importFile(const QString& path, const QStringList& tables,
                          const ProgressCallback& progress = {});

    // The tables of the list that the import of the file would empty while
    // they hold rows: those it replaces whole (not label formats, logos and
    // ingredient codes, which keep what the file does not name) and whose
    // records the file holds. A file that cannot be read names every such
    // table, as its import would refuse it anyway.
    QList<ReplacedTable> replacedTables(const QString& path, const QStringList& tables) const;
    QList<ReplacedTable> replacedTables(QIODevice& device, const QStringList& tables) const;
    // The question before such an import, naming the tables and their rows.
    QString replaceQuestion(const QList<ReplacedTable>& replaced) const;

    // Why the file cannot be imported at all (missing, a folder, empty, no
    // regular file); empty when it can.
    QString refusal(const QString& path) const;
    // The tables were imported from the file but none of them found a record
    // there: says so; empty otherwise.
    QString nothingFound(const QString& path, const QStringList& tables,
                         const QList<TableImport>& results) const;

    // The message of a finished table, in the user's language.
    QString summary(const TableImport& result) const;

private:
    std::unique_ptr<TableImporter> importerFor(const QString& table) const;
    QList<ReplacedTable> filledTables(const QStringList& tables) const;

    ImportContext m_context;
    CodePage m_ansi;
    CodePage m_unaddressed;
};

} // namespace ruvo
