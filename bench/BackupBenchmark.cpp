/*
 * Measures backup operations on a master database of count articles. The database is built and
 * closed in a temporary folder. Then a plain file copy, a verified online copy, an unverified
 * online copy, an integrity check of the backup and a compaction are each timed through
 * bestSeconds. The figures are printed one per line, with ratios against the plain copy. Peak
 * memory is reset after the plain copy, so the figure covers the database operations and not the
 * setup.
 */
#include "BackupBenchmark.h"

#include "ArticleFactory.h"
#include "ProcessMemory.h"
#include "Timing.h"
#include "maintenance/MasterCleanup.h"
#include "store/DatabaseCopy.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

namespace ruvo::bench {

int runBackupBenchmark(int count, QTextStream& out)
{
    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath(QStringLiteral("ruvodat.db"));
    {
        DatabaseHandle master(QStringLiteral("bench-master"));
        master.setPath(path);
        if (!InstallationData::createDatabase(master, {QStringLiteral("master")}, error) ||
            !fillArticles(master.db(), count, error)) {
            out << "error: " << error << Qt::endl;
            return 1;
        }
        master.close();
    }
    const QString plain = dir.filePath(QStringLiteral("plain.db"));
    const double copySeconds = bestSeconds([&] {
        // QFile::copy does not overwrite an existing file, so each run removes the previous copy
        // first.
        QFile::remove(plain);
        return QFile::copy(path, plain);
    });

    resetPeakRss();
    const double rssBefore = peakRssMb();
    const QString backup = dir.filePath(QStringLiteral("backup.db"));
    const double backupSeconds = bestSeconds([&] {
        const DatabaseCopy::Result result = DatabaseCopy::copy(path, backup);
        // error keeps the message of the last run.
        error = result.error;
        return result.ok;
    });
    const QString unchecked = dir.filePath(QStringLiteral("unchecked.db"));
    const double onlineSeconds = bestSeconds([&] {
        return DatabaseCopy::copy(path, unchecked, DatabaseCopy::Verify::No).ok;
    });
    // The check counts as passed when it returns an empty list.
    const double checkSeconds = bestSeconds([&] { return DatabaseCopy::check(backup).isEmpty(); });
    const double compactSeconds = bestSeconds([&] { return MasterCleanup::compact(path, &error); });
    // A negative figure is taken as a failed step; only the backup, check and compaction are
    // tested here.
    if (backupSeconds < 0 || checkSeconds < 0 || compactSeconds < 0) {
        out << "error: " << error << Qt::endl;
        return 1;
    }
    // Sizes are in units of 1048576 bytes; both ratios divide by the plain copy time, so 2.00
    // means twice as slow.
    out << "articles: " << count << '\n'
        << "file_mb: " << QString::number(QFileInfo(path).size() / 1048576.0, 'f', 1) << '\n'
        << "copy_s: " << QString::number(copySeconds, 'f', 3) << '\n'
        << "backup_s: " << QString::number(backupSeconds, 'f', 3) << "   (online copy and its integrity check)\n"
        << "online_copy_s: " << QString::number(onlineSeconds, 'f', 3) << "   (the online copy alone)\n"
        << "check_s: " << QString::number(checkSeconds, 'f', 3) << '\n'
        << "compact_s: " << QString::number(compactSeconds, 'f', 3) << '\n'
        << "ratio: " << QString::number(onlineSeconds / copySeconds, 'f', 2) << "   (online copy / plain copy)\n"
        << "ratio_checked: " << QString::number(backupSeconds / copySeconds, 'f', 2)
        << "   (copy with its check / plain copy)\n"
        << "peak_rss_mb: " << QString::number(peakRssMb(), 'f', 1) << "   (before: "
        << QString::number(rssBefore, 'f', 1) << ")" << Qt::endl;
    return 0;
}

} // namespace ruvo::bench
