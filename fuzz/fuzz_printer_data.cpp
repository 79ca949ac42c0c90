// Feeds any bytes to the printer data import as a transfer file, into the
// master tables of an in-memory database. The first byte picks the table, so
// each input costs one pass over the file instead of one per table.
#include "FuzzDatabase.h"
#include "maintenance/PrinterDataImport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSqlDatabase>

namespace {

ruvo::PrinterDataImport* importer = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    const QSqlDatabase master = fuzzDatabase(QStringLiteral("master"), QStringLiteral("master"));
    const QSqlDatabase system = fuzzDatabase(QStringLiteral("system"), QStringLiteral("system"));
    static ruvo::ImportContext context{master, system};
    importer = new ruvo::PrinterDataImport(context, ruvo::CodePage::byNumber(1252));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const QStringList tables = ruvo::PrinterDataImport::tables();
    const QString& table = tables[data[0] % tables.size()];
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    importer->importTable(table, buffer);
    return 0;
}
