#include "TransferBenchmark.h"

#include "ArticleFactory.h"
#include "ProcessMemory.h"
#include "printer/ChangeMarks.h"
#include "printer/CodePage.h"
#include "printer/TransferJob.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"
#include "store/ServerSchema.h"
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


// Whether two files hold the same bytes, read a piece at a time: a
// transfer file of a whole shop is larger than the program's own memory.
bool sameBytes(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        if (first.read(1 << 20) != second.read(1 << 20))
            return false;
    }
    return true;
}

// The article records of a send from master, timed as the best of three runs
// (so a busy moment of the machine does not decide the figure), and the
// delivery of the last run, which clears every article's mark.
struct TimedTransfer
{
    double seconds = 1e9;
    double clearSeconds = 0;
    qint64 cleared = 0;
    qint64 records = 0;
    double rssBefore = 0;
    double peakRss = 0;
    QString error;
};

TimedTransfer timeTransfer(DatabaseHandle& master, DatabaseHandle& system, const QString& path)
{
    constexpr int Runs = 3;
    TimedTransfer timed;
    resetPeakRss();
    timed.rssBefore = peakRssMb();
    TransferJob job(master.db(), system.db(), 0, CodePage::byNumber(1252), CodePage::byNumber(850));
    TransferRequest request;
    request.actions = {QStringLiteral("D05")};
    request.mode = SendMode::Rs232;
    request.path = path;
    // As a send: the marked rows are kept for clearing their marks afterwards.
    request.clearsMarks = true;
    TransferResult result;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        result = job.run(request);
        timed.seconds = std::min(timed.seconds, timer.nsecsElapsed() / 1e9);
        if (!result.ok) {
            timed.error = result.error;
            return timed;
        }
        if (run + 1 < Runs)
            ChangeMarks::discard(master.db(), result.marks);
    }
    timed.records = result.records;
    QElapsedTimer clearTimer;
    clearTimer.start();
    DbError clearError;
    timed.cleared = ChangeMarks::ClearUPDFlag(master.db(), QStringLiteral("D05"),
                                              result.marks.value(QStringLiteral("D05")), &clearError);
    timed.clearSeconds = clearTimer.nsecsElapsed() / 1e9;
    if (timed.cleared < 0)
        timed.error = clearError.description;
    timed.peakRss = peakRssMb();
    return timed;
}

// The same send from the shop's copy on a server, against the send from the
// files: the time, the memory and whether the bytes are the same.
int serverTransfer(const QString& entry, const QTemporaryDir& dir, const TimedTransfer& files, QTextStream& out)
{
    const ServerAddress address = ServerAddress::parse(entry);
    if (!address.isValid()) {
        out << "error: not a usable server entry: " << entry << Qt::endl;
        return 1;
    }
    DatabaseHandle master(QStringLiteral("bench-server-master"));
    DatabaseHandle system(QStringLiteral("bench-server-system"));
    master.setServer(address, QLatin1String(ServerSchema::MasterSchema));
    system.setServer(address, QLatin1String(ServerSchema::SystemSchema));
    if (!master.open() || !system.open()) {
        out << "error: " << (master.lastError().isError() ? master : system).lastError().description
            << Qt::endl;
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("tx-server.txt"));
    const TimedTransfer server = timeTransfer(master, system, path);
    if (!server.error.isEmpty()) {
        out << "error: " << server.error << Qt::endl;
        return 1;
    }
    const bool same = sameBytes(path, dir.filePath(QStringLiteral("tx.txt")));
    out << "server_s: " << QString::number(server.seconds, 'f', 3) << '\n'
        << "server_ratio: " << QString::number(server.seconds / files.seconds, 'f', 2) << '\n'
        << "server_marks_cleared: " << server.cleared << '\n'
        << "server_clear_s: " << QString::number(server.clearSeconds, 'f', 3) << '\n'
        << "server_peak_rss_mb: " << QString::number(server.peakRss, 'f', 1) << '\n'
        << "server_same_file: " << (same ? "yes" : "NO") << Qt::endl;
    return same ? 0 : 1;
}

} // namespace

int runTransferBenchmark(int count, const QString& serverEntry, QTextStream& out)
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
    if (!serverEntry.isEmpty()) {
        // The copy is made while every article is still marked, as the files' send finds them.
        resetPeakRss();
        QElapsedTimer timer;
        timer.start();
        if (!copyShopToServer(dir.path(), serverEntry, error)) {
            out << "error: " << error << Qt::endl;
            return 1;
        }
        out << "migrate_s: " << QString::number(timer.nsecsElapsed() / 1e9, 'f', 3) << '\n'
            << "migrate_peak_rss_mb: " << QString::number(peakRssMb(), 'f', 1) << Qt::endl;
    }

    const TimedTransfer files = timeTransfer(master, system, dir.filePath(QStringLiteral("tx.txt")));
    if (!files.error.isEmpty()) {
        out << "error: " << files.error << Qt::endl;
        return 1;
    }
    const qint64 bytes = QFileInfo(dir.filePath(QStringLiteral("tx.txt"))).size();
    master.close();
    system.close();
    constexpr int Runs = 3;
    double baselineSeconds = 1e9;
    for (int run = 0; run < Runs; ++run)
        baselineSeconds =
            std::min(baselineSeconds,
                     baseline(masterPath, dir.filePath(QStringLiteral("baseline.txt")), bytes / count));

    out << "articles: " << count << '\n'
        << "records: " << files.records << '\n'
        << "bytes: " << bytes << '\n'
        << "baseline_s: " << QString::number(baselineSeconds, 'f', 3) << '\n'
        << "ruvo_s: " << QString::number(files.seconds, 'f', 3) << '\n'
        << "runs: " << Runs << '\n'
        << "ratio: " << QString::number(files.seconds / baselineSeconds, 'f', 2) << '\n'
        << "marks_cleared: " << files.cleared << '\n'
        << "clear_s: " << QString::number(files.clearSeconds, 'f', 3) << '\n'
        << "rss_before_mb: " << QString::number(files.rssBefore, 'f', 1) << '\n'
        << "peak_rss_mb: " << QString::number(files.peakRss, 'f', 1) << Qt::endl;
    return serverEntry.isEmpty() ? 0 : serverTransfer(serverEntry, dir, files, out);
}

} // namespace ruvo::bench
