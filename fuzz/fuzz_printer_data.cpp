// Feeds any bytes to the printer data import as a transfer file, into the
// master tables of an in-memory database. The first byte picks the table, so
// each input costs one pass over the file instead of one per table, and
// whether records without address are read in the OEM page.
#include "FuzzDatabase.h"
#include "maintenance/PrinterDataImport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSqlDatabase>

namespace {

ruvo::PrinterDataImport* ansiImporter = nullptr;
ruvo::PrinterDataImport* oemImporter = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    const QSqlDatabase master = fuzzDatabase(QStringLiteral("master"), QStringLiteral("master"));
    const QSqlDatabase system = fuzzDatabase(QStringLiteral("system"), QStringLiteral("system"));
    static ruvo::ImportContext context{master, system};
    const ruvo::CodePage ansi = ruvo::CodePage::byNumber(1252);
    ansiImporter = new ruvo::PrinterDataImport(context, ansi);
    oemImporter = new ruvo::PrinterDataImport(context, ansi, ruvo::CodePage::byNumber(850));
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
    ruvo::PrinterDataImport* importer = (data[0] / tables.size()) % 2 ? oemImporter : ansiImporter;
    importer->importTable(table, buffer);
    return 0;
}
