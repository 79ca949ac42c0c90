/*
 * Times a file-mode export of count articles and the import of that file into a second, fresh
 * master installation. The shop comes from createShop, and TransferJob exports table D05 to a
 * file. PrinterDataImport then reads that file into the fresh master together with the shop's
 * system database. Each side is the best of three runs. The output lists the file size, both
 * times, their ratio and the memory before and at the peak of the import.
 */
#include "ImportBenchmark.h"

#include "ArticleFactory.h"
#include "ProcessMemory.h"
#include "maintenance/PrinterDataImport.h"
#include "printer/CodePage.h"
#include "printer/TransferJob.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"
#include "store/Sql.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ruvo::bench {

int runImportBenchmark(int count, QTextStream& out)
{
    QTemporaryDir dir;
    QString error;
    DatabaseHandle master(QStringLiteral("bench-master"));
    DatabaseHandle system(QStringLiteral("bench-system"));
    DatabaseHandle target(QStringLiteral("bench-target"));
    // A separate fresh master, so the import never writes into the database the export reads.
    target.setPath(dir.filePath(QStringLiteral("fresh.db")));
    if (!createShop(dir.path(), master, system, count, error) ||
        !InstallationData::createDatabase(target, {QStringLiteral("master")}, error)) {
        out << "error: " << error << Qt::endl;
        return 1;
    }

    TransferJob job(master.db(), system.db(), 0, CodePage::byNumber(1252), CodePage::byNumber(850));
    TransferRequest request;
    request.actions = {QStringLiteral("D05")};
    request.mode = SendMode::FileExport;
    request.path = dir.filePath(QStringLiteral("export.dat"));
    // The best of three runs of each, so a busy moment of the machine does
    // not decide the figures.
    constexpr int Runs = 3;
    // Starts far above any real time, so the first run sets the minimum.
    double exportSeconds = 1e9;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const TransferResult result = job.run(request);
        exportSeconds = std::min(exportSeconds, timer.nsecsElapsed() / 1e9);
        // The minimum is taken before the check, but a failed run returns at once, so a printed
        // figure always comes from successful runs.
        if (!result.ok) {
            out << "error: " << result.error << Qt::endl;
            return 1;
        }
    }

    // The import's memory is what counts: the export before it is not measured.
    resetPeakRss();
    const double rssBefore = peakRssMb();
    // Writes into the fresh master; the system database is the shop's own.
    PrinterDataImport import({target.db(), system.db()}, CodePage::byNumber(1252));
    // The same open file is handed to every import run.
    QFile file(request.path);
    if (!file.open(QIODevice::ReadOnly)) {
        out << "error: " << file.errorString() << Qt::endl;
        return 1;
    }
    // Each run empties the articles of the fresh installation and fills them anew.
    double importSeconds = 1e9;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const TableImport imported = import.importTable(QStringLiteral("D05"), file);
        importSeconds = std::min(importSeconds, timer.nsecsElapsed() / 1e9);
        // Each run must import exactly count rows, or the benchmark fails.
        if (!imported.ok() || imported.rows != count) {
            out << "error: " << imported.message << " (" << imported.rows << " rows)" << Qt::endl;
            return 1;
        }
    }
    const double peak = peakRssMb();

    // bytes is the size of the exported file.
    out << "articles: " << count << '\n'
        << "bytes: " << QFileInfo(request.path).size() << '\n'
        << "export_s: " << QString::number(exportSeconds, 'f', 3) << '\n'
        << "import_s: " << QString::number(importSeconds, 'f', 3) << '\n'
        << "runs: " << Runs << '\n'
        << "ratio: " << QString::number(importSeconds / exportSeconds, 'f', 2) << '\n'
        << "rss_before_mb: " << QString::number(rssBefore, 'f', 1) << '\n'
        << "peak_rss_mb: " << QString::number(peak, 'f', 1) << Qt::endl;
    return 0;
}

} // namespace ruvo::bench
