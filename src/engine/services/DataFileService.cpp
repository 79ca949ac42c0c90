#include "DataFileService.h"

#include "TransferService.h"
#include "frame/AppContext.h"
#include "store/Sql.h"

namespace ruvo {

DataFileService::DataFileService(AppContext& context) : m_context(context) {}

bool DataFileService::open(QString& error)
{
    // The transfers need the same databases and code pages.
    TransferService transfers(m_context);
    return transfers.open(error);
}

QList<DataFileService::ListEntry> DataFileService::importList(QString& error) const
{
    QList<ListEntry> entries;
    DbError dbError;
    QSqlQuery query = Sql::select(m_context.databases().system().db(),
                                  QStringLiteral("select * from import order by \"table\""), {}, &dbError);
    if (dbError.isError()) {
        error = m_context.messages()(3112, {m_context.databases().system().path(), dbError.description});
        return entries;
    }
    // The text number is the third column, whatever its name.
    while (query.next())
        entries << ListEntry{query.value(1).toString(), query.value(2).toInt()};
    return entries;
}

ImportContext DataFileService::importContext() const
{
    return ImportContext{m_context.databases().master().db(), m_context.databases().system().db(),
                         m_context.messages()};
}

ExchangeFiles DataFileService::exchangeFiles() const
{
    Databases& databases = m_context.databases();
    return ExchangeFiles(
        {databases.system().db(), databases.master().db(), databases.sales().db(), databases.resource().db()},
        ansi(), m_context.messages());
}

CodePage DataFileService::ansi() const
{
    return CodePage::byNumber(m_context.settings().ansiCodePage);
}

CodePage DataFileService::unaddressed() const
{
    // A file export composed for the LBS cable carries its texts in the OEM
    // page, and so do the records of such a file, which have no address.
    if (TransferService(m_context).standardMode() == SendMode::Lbs)
        return CodePage::byNumber(m_context.settings().oemCodePage);
    return CodePage();
}

PrinterDataImport DataFileService::printerDataImport() const
{
    return PrinterDataImport(importContext(), ansi(), unaddressed());
}

FileImport DataFileService::importPrinterData(const QString& path, const QStringList& tables,
                                              const ProgressCallback& progress)
{
    return printerDataImport().importFile(path, tables, progress);
}

QString DataFileService::summary(const TableImport& result) const
{
    return printerDataImport().summary(result);
}

} // namespace ruvo
