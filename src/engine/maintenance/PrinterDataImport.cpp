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
#include "store/Transaction.h"

#include <QFile>
#include <array>

namespace ruvo {

namespace {

using Factory = std::unique_ptr<TableImporter> (*)(const ImportContext&);

struct ImportableTable
{
    const char* name;
    Factory make;
};

template <typename T> std::unique_ptr<TableImporter> make(const ImportContext& context)
{
    return std::make_unique<T>(context);
}

const std::array<ImportableTable, 8> Tables{{
    {"D02", make<HeaderTextImporter>},
    {"D05", make<ArticleImporter>},
    {"D08", make<CustomerImporter>},
    {"D14", make<LabelFormatImporter>},
    {"D20", make<LogoImporter>},
    {"D30",
     [](const ImportContext& c) -> std::unique_ptr<TableImporter> {
         return std::make_unique<RecipeTextImporter>(c, QStringLiteral("D30"), u'R');
     }},
    {"D31",
     [](const ImportContext& c) -> std::unique_ptr<TableImporter> {
         return std::make_unique<RecipeTextImporter>(c, QStringLiteral("D31"), u'C');
     }},
    {"D99", make<IngredientImporter>},
}};

// Progress is reported every so many lines: often enough for a smooth bar,
// rarely enough to cost nothing.
constexpr qint64 ProgressEvery = 256;

} // namespace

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

std::unique_ptr<TableImporter> PrinterDataImport::importerFor(const QString& table) const
{
    for (const ImportableTable& entry : Tables) {
        if (table == QLatin1String(entry.name))
            return entry.make(m_context);
    }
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
    if (!device.isSequential())
        device.seek(0);
    PrinterLineReader reader(device, m_ansi, m_unaddressed);
    Transaction transaction(m_context.master);
    if (!transaction.isActive()) {
        result.message = m_context.text(DataFileText::DatabaseFailed, {transaction.error().description});
        return result;
    }
    const auto failLine = [&](const QString& reason) {
        result.lines = reader.lineNumber();
        result.message =
            m_context.text(DataFileText::LineUnreadable, {QString::number(reader.lineNumber()), reason});
        return result;
    };
    bool begun = false;
    while (reader.next()) {
        const QString& line = reader.line();
        const bool own = importer->wants(line);
        if (own || (begun && importer->seesEveryRecord())) {
            if (own && reader.brokenOff())
                return failLine(m_context.text(DataFileText::BrokenOff));
            if (own && reader.overlong())
                return failLine(m_context.text(DataFileText::RecordTooLong,
                                               {QString::number(PrinterLineReader::MaxLine)}));
            if (!begun && !importer->begin()) {
                result.message = importer->error();
                return result;
            }
            begun = true;
            if (!importer->record(line))
                return failLine(importer->error());
            if (importer->complete())
                break;
        }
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
        result.rows = 0;
        result.message = m_context.text(DataFileText::DatabaseFailed, {transaction.error().description});
        return result;
    }
    if (progress)
        progress(reader.bytesRead(), reader.size());
    result.status = TableImport::Status::Imported;
    return result;
}

QList<TableImport> PrinterDataImport::importFile(const QString& path, const QStringList& tables,
                                                 const ProgressCallback& progress)
{
    QList<TableImport> results;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString message = m_context.text(DataFileText::CannotOpen, {path, file.errorString()});
        for (const QString& table : tables)
            results << TableImport{table, TableImport::Status::Failed, 0, 0, message};
        return results;
    }
    for (const QString& table : tables) {
        results << importTable(table, file, progress);
        if (results.last().status == TableImport::Status::Cancelled)
            break;
    }
    return results;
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
        return result.table + QLatin1String(": ") + result.message;
    }
    return {};
}

} // namespace ruvo
