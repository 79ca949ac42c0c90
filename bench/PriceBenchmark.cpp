#include "PriceBenchmark.h"

#include "ArticleFactory.h"
#include "ProcessMemory.h"
#include "maintenance/PriceImport.h"
#include "printer/CodePage.h"
#include "printer/TransferJob.h"
#include "store/DatabaseHandle.h"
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
    file.write("Nummer;Bezeichnung;Preis\n");
    QSqlQuery rows = Sql::select(master, QStringLiteral("select F1, F2, F4 from D05 order by F1"));
    qint64 n = 0;
    while (rows.next()) {
        const double price = rows.value(2).toDouble() + (n++ % 10 == 0 ? 0.10 : 0.0);
        const QString line = QStringLiteral("%1;\"%2\";%3\n")
                                 .arg(rows.value(0).toString(), rows.value(1).toString(),
                                      QString::number(price, 'f', 2).replace(u'.', u','));
        file.write(line.toUtf8());
    }
    return true;
}

} // namespace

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
