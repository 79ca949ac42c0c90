// Feeds any bytes to the exchange file reader, rolled back after each input.
// The first byte picks the reading: the label import's D14 or D16, or the
// import of every table the file names.
#include "FuzzDatabase.h"
#include "maintenance/ExchangeReader.h"
#include "store/Transaction.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSqlDatabase>

namespace {

ruvo::ExchangeReader* reader = nullptr;
QSqlDatabase master;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    master = fuzzDatabase(QStringLiteral("master"), QStringLiteral("master"));
    const QSqlDatabase system = fuzzDatabase(QStringLiteral("system"), QStringLiteral("system"));
    reader = new ruvo::ExchangeReader({system, master, QSqlDatabase(), QSqlDatabase()},
                                      ruvo::CodePage::byNumber(1252), ruvo::MessageText());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ruvo::Transaction transaction(master); // never committed: every input starts from the same tables
    switch (data[0] % 3) {
    case 0:
        reader->read(buffer, {QStringLiteral("D14"), 1, 0, QStringLiteral("0")});
        break;
    case 1:
        reader->read(buffer, {QStringLiteral("D16"), 2, -1, QString()});
        break;
    default:
        for (const QString& table : reader->tables(buffer).mid(0, 3)) {
            buffer.seek(0);
            reader->read(buffer, {table, -1, -1, QString()});
        }
    }
    return 0;
}
