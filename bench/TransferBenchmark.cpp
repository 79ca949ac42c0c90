#include "TransferBenchmark.h"

#include "ArticleFactory.h"
#include "ProcessMemory.h"
#include "printer/ChangeMarks.h"
#include "printer/CodePage.h"
#include "printer/TransferJob.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"
#include "store/Sql.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace ruvo::bench {

namespace {

// Peak resident memory since the last reset, in megabytes (Linux).
// Reads every column of every row through the C API and writes bytesPerRow
// bytes per row made of the column texts: the work any writer must do at
// least. Like the transfer file, the bytes are on the disk when it returns.
double baseline(const QString& databasePath, const QString& outputPath, qint64 bytesPerRow)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select * from D05 where F31 = 0 order by F1", -1, &statement, nullptr);
    FILE* file = std::fopen(outputPath.toLocal8Bit().constData(), "wb");
    std::string record;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        record.clear();
        const int columns = sqlite3_column_count(statement);
        for (int i = 0; i < columns; ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            if (text)
                record += text;
        }
        record.resize(size_t(bytesPerRow), '0');
        std::fwrite(record.data(), 1, record.size(), file);
    }
    std::fflush(file);
#ifdef Q_OS_UNIX
    fdatasync(fileno(file));
#endif
    std::fclose(file);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int runTransferBenchmark(int count, QTextStream& out)
{
    QTemporaryDir dir;
    const QString masterPath = dir.filePath(QStringLiteral("ruvodat.db"));
    const QString systemPath = dir.filePath(QStringLiteral("ruvosys.db"));
    QString error;
    DatabaseHandle master(QStringLiteral("bench-master"));
    DatabaseHandle system(QStringLiteral("bench-system"));
    master.setPath(masterPath);
    system.setPath(systemPath);
    if (!InstallationData::createDatabase(master, {QStringLiteral("master")}, error) ||
        !InstallationData::createDatabase(system, {QStringLiteral("system")}, error) ||
        !fillArticles(master.db(), count, error)) {
        out << "error: " << (error.isEmpty() ? master.lastError().description : error) << Qt::endl;
        return 1;
    }

    // The best of three runs of each, so a busy moment of the machine does
    // not decide the figures.
    constexpr int Runs = 3;
    resetPeakRss();
    const double rssBefore = peakRssMb();
    TransferJob job(master.db(), system.db(), 0, CodePage::byNumber(1252), CodePage::byNumber(850));
    TransferRequest request;
    request.actions = {QStringLiteral("D05")};
    request.mode = SendMode::Rs232;
    request.path = dir.filePath(QStringLiteral("tx.txt"));
    // As a send: the marked rows are kept for clearing their marks afterwards.
    request.clearsMarks = true;
    double ruvoSeconds = 1e9;
    TransferResult result;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        result = job.run(request);
        ruvoSeconds = std::min(ruvoSeconds, timer.nsecsElapsed() / 1e9);
        if (!result.ok) {
            out << "error: " << result.error << Qt::endl;
            return 1;
        }
        if (run + 1 < Runs)
            ChangeMarks::discard(master.db(), result.marks);
    }
    // The delivery of the last run: every article's mark goes.
    QElapsedTimer clearTimer;
    clearTimer.start();
    DbError clearError;
    const qint64 cleared =
        ChangeMarks::ClearUPDFlag(master.db(), QStringLiteral("D05"), result.marks.value(QStringLiteral("D05")),
                                  &clearError);
    const double clearSeconds = clearTimer.nsecsElapsed() / 1e9;
    if (cleared < 0) {
        out << "error: " << clearError.description << Qt::endl;
        return 1;
    }
    const double peak = peakRssMb();
    const qint64 bytes = QFileInfo(request.path).size();
    master.close();
    system.close();
    double baselineSeconds = 1e9;
    for (int run = 0; run < Runs; ++run)
        baselineSeconds =
            std::min(baselineSeconds,
                     baseline(masterPath, dir.filePath(QStringLiteral("baseline.txt")), bytes / count));

    out << "articles: " << count << '\n'
        << "records: " << result.records << '\n'
        << "bytes: " << bytes << '\n'
        << "baseline_s: " << QString::number(baselineSeconds, 'f', 3) << '\n'
        << "ruvo_s: " << QString::number(ruvoSeconds, 'f', 3) << '\n'
        << "runs: " << Runs << '\n'
        << "ratio: " << QString::number(ruvoSeconds / baselineSeconds, 'f', 2) << '\n'
        << "marks_cleared: " << cleared << '\n'
        << "clear_s: " << QString::number(clearSeconds, 'f', 3) << '\n'
        << "rss_before_mb: " << QString::number(rssBefore, 'f', 1) << '\n'
        << "peak_rss_mb: " << QString::number(peak, 'f', 1) << Qt::endl;
    return 0;
}

} // namespace ruvo::bench
