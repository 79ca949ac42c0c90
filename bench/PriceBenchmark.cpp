/*
 * Times PriceImport on a semicolon-separated price list made from a shop's own articles, with
 * every tenth price raised by ten cents. runPriceBenchmark sets a file export of the same articles
 * against the import. runServerPriceBenchmark imports the same list into the local SQLite shop and
 * into a freshly installed server master filled with the same generated articles. Each import
 * counts as successful only when exactly the raised rows changed, (count + 9) / 10 of them.
 */
#include "PriceBenchmark.h"

#include "ArticleFactory.h"
#include "ProcessMemory.h"
#include "maintenance/PriceImport.h"
#include "printer/CodePage.h"
#include "printer/TransferJob.h"
#include "store/DatabaseHandle.h"
#include "store/ServerInstallation.h"
#include "store/ServerSchema.h"
#include "store/Sql.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace ruvo::bench {

namespace {

// Number;name;price with a decimal comma, as a spreadsheet writes it; every
// tenth article costs ten cents more.
bool writePriceList(const QSqlDatabase& master, const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    // The header line names the number, name and price columns.
    file.write("Nummer;Bezeichnung;Preis\n");
    // Ordered by F1, so n follows article order; from 0, rows 0, 10, 20 … are raised, e.g. 3 of 25
    // articles, matching (25 + 9) / 10.
    QSqlQuery rows = Sql::select(master, QStringLiteral("select F1, F2, F4 from D05 order by F1"));
    qint64 n = 0;
    while (rows.next()) {
        const double price = rows.value(2).toDouble() + (n++ % 10 == 0 ? 0.10 : 0.0);
        // The name is quoted and the price gets a decimal comma, e.g. 12.5 becomes "12,50" on a
        // line like 42;"Kartoffelsalat";12,50.
        const QString line = QStringLiteral("%1;\"%2\";%3\n")
                                 .arg(rows.value(0).toString(), rows.value(1).toString(),
                                      QString::number(price, 'f', 2).replace(u'.', u','));
        file.write(line.toUtf8());
    }
    return true;
}

// The seconds an import of the list into master takes; negative when it failed.
double timeImport(const QSqlDatabase& master, const QSqlDatabase& system, const QString& list, int count,
                  QTextStream& out)
{
    PriceImport importer(master, system);
    QFile file(list);
    file.open(QIODevice::ReadOnly);
    QString error;
    // List column 1 goes to F1, 2 to F2 and 3 to F4: number, name and price.
    const PriceMapping mapping = *PriceMapping::parse(QStringLiteral("1=F1,2=F2,3=F4"), error);
    QElapsedTimer timer;
    // Only the import itself is timed, not opening the file or parsing the mapping.
    timer.start();
    const PriceImport::Result imported = importer.run(file, CodePage::byNumber(1252), mapping, {});
    const double seconds = timer.nsecsElapsed() / 1e9;
    // A result counts only with no error, written data and exactly one changed article in ten,
    // rounded up.
    if (!imported.error.isEmpty() || !imported.written || imported.changed != (count + 9) / 10) {
        out << "error: " << imported.error << " (" << imported.changed << " changed)" << Qt::endl;
        return -1;
    }
    return seconds;
}

} // namespace

int runServerPriceBenchmark(int count, const QString& server, QTextStream& out)
{
    const ServerAddress address = ServerAddress::parse(server);
    if (!address.isValid()) {
        out << "error: not a connection entry: " << server << Qt::endl;
        return 1;
    }
    QTemporaryDir dir;
    QString error;
    DatabaseHandle master(QStringLiteral("bench-master"));
    DatabaseHandle system(QStringLiteral("bench-system"));
    const QString list = dir.filePath(QStringLiteral("preise.csv"));
    // The list is made from the local master; the server master is filled by the same seeded
    // fillArticles, so the list raises the same prices there.
    if (!createShop(dir.path(), master, system, count, error) || !writePriceList(master.db(), list, error)) {
        out << "error: " << error << Qt::endl;
        return 1;
    }
    const ServerInstallation::Result installed = ServerInstallation(address).create(false);
    if (!installed.ok) {
        out << "error: " << installed.error << Qt::endl;
        return 1;
    }
    DatabaseHandle serverMaster(QStringLiteral("bench-server-master"));
    DatabaseHandle serverSystem(QStringLiteral("bench-server-system"));
    serverMaster.setServer(address, QLatin1String(ServerSchema::MasterSchema));
    serverSystem.setServer(address, QLatin1String(ServerSchema::SystemSchema));
    // An empty error means opening failed, so the server master's last error is reported.
    if (!serverMaster.open() || !serverSystem.open() || !fillArticles(serverMaster.db(), count, error)) {
        out << "error: " << (error.isEmpty() ? serverMaster.lastError().description : error) << Qt::endl;
        return 1;
    }
    // The local import runs first; peak memory is reset after it, so the printed peak covers the
    // server import.
    const double local = timeImport(master.db(), system.db(), list, count, out);
    resetPeakRss();
    const double remote = timeImport(serverMaster.db(), serverSystem.db(), list, count, out);
    if (local < 0 || remote < 0)
        return 1;
    out << "articles: " << count << '\n'
        << "sqlite_import_s: " << QString::number(local, 'f', 3) << '\n'
        << "server_import_s: " << QString::number(remote, 'f', 3) << '\n'
        << "ratio: " << QString::number(remote / local, 'f', 2) << '\n'
        << "peak_rss_mb: " << QString::number(peakRssMb(), 'f', 1) << Qt::endl;
    return 0;
}

int runPriceBenchmark(int count, QTextStream& out)
{
    QTemporaryDir dir;
    QString error;
    DatabaseHandle master(QStringLiteral("bench-master"));
    DatabaseHandle system(QStringLiteral("bench-system"));
    const QString list = dir.filePath(QStringLiteral("preise.csv"));
    if (!createShop(dir.path(), master, system, count, error) || !writePriceList(master.db(), list, error)) {
        out << "error: " << error << Qt::endl;
        return 1;
    }

    // The export is timed only as a reference for the import's ratio.
    TransferJob job(master.db(), system.db(), 0, CodePage::byNumber(1252), CodePage::byNumber(850));
    TransferRequest request;
    request.actions = {QStringLiteral("D05")};
    request.mode = SendMode::FileExport;
    request.path = dir.filePath(QStringLiteral("export.dat"));
    QElapsedTimer timer;
    timer.start();
    const TransferResult exported = job.run(request);
    const double exportSeconds = timer.nsecsElapsed() / 1e9;
    if (!exported.ok) {
        out << "error: " << exported.error << Qt::endl;
        return 1;
    }

    // The import's memory is what counts: the export before it is not measured.
    resetPeakRss();
    PriceImport importer(master.db(), system.db());
    QFile file(list);
    file.open(QIODevice::ReadOnly);
    const PriceMapping mapping = *PriceMapping::parse(QStringLiteral("1=F1,2=F2,3=F4"), error);
    timer.restart();
    const PriceImport::Result imported = importer.run(file, CodePage::byNumber(1252), mapping, {});
    const double importSeconds = timer.nsecsElapsed() / 1e9;
    // Same check as the server benchmark: exactly (count + 9) / 10 articles must change.
    if (!imported.error.isEmpty() || !imported.written || imported.changed != (count + 9) / 10) {
        out << "error: " << imported.error << " (" << imported.changed << " changed)" << Qt::endl;
        return 1;
    }
    out << "articles: " << count << '\n'
        << "changed: " << imported.changed << '\n'
        << "import_s: " << QString::number(importSeconds, 'f', 3) << '\n'
        << "export_s: " << QString::number(exportSeconds, 'f', 3) << '\n'
        << "ratio: " << QString::number(importSeconds / exportSeconds, 'f', 2) << '\n'
        << "peak_rss_mb: " << QString::number(peakRssMb(), 'f', 1) << Qt::endl;
    return 0;
}

} // namespace ruvo::bench
