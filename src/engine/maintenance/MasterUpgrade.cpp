/*
 * Brings the master database up to SchemaVersion::Current. storedVersion opens the master when
 * needed and reads its version, and run decides from it whether there is anything to do. When
 * there is, run makes a dated backup of the databases through DatabaseBackup, runs the schema
 * steps through SchemaUpdate, then adds missing catalogue rows to the system database. Each stage
 * reports through the optional progress callback as lines from texts, and summary turns the final
 * Result into the last line.
 */
#include "MasterUpgrade.h"

#include "CatalogueAdditions.h"

#include "base/MessageText.h"
#include "store/Databases.h"
#include "store/SchemaVersion.h"
#include "store/SearchIndex.h"

#include <QDir>
#include <QFileInfo>

namespace ruvo {

int MasterUpgrade::storedVersion(Databases& dbs)
{
    // Only a master that is closed and fails to open gives -1; one already open is read as it is.
    if (!dbs.master().isOpen() && !dbs.openMaster())
        return -1;
    return SchemaVersion::read(dbs.master().db());
}

MasterUpgrade::Result MasterUpgrade::run(Databases& dbs, const QString& home, const MessageText& texts,
                                         const std::function<void(const QString&)>& progress, const QDateTime& now)
{
    const auto say = [&progress](const QString& line) {
        if (progress)
            progress(line);
    };
    Result result;
    result.masterPath = dbs.master().path();
    result.from = storedVersion(dbs);
    if (result.from < 0)
        result.status = Status::NoMaster;
    else if (result.from > SchemaVersion::Current)
        result.status = Status::Newer;
    // At the current version a run still goes ahead when SchemaUpdate::needed reports work for the
    // database, so that work also gets its backup first.
    const bool indexesMissing =
        result.from == SchemaVersion::Current && SchemaUpdate::needed(dbs.master().db());
    // Example, were Current 12: a stored 12 with nothing needed returns here as UpToDate, 13 as
    // Newer and -1 as NoMaster, while 11 goes on to the backup.
    if (result.from < 0 || (result.from >= SchemaVersion::Current && !indexesMissing)) {
        say(summary(result, texts));
        return result;
    }

    const QString folder = DatabaseBackup::datedFolder(home, now);
    say(texts(3880, {QString::number(result.from), QString::number(SchemaVersion::Current),
                     QDir::toNativeSeparators(folder)}));
    result.backup = DatabaseBackup::run(dbs, folder);
    if (!result.backup.error.isEmpty())
        say(texts(3893, {result.backup.error}));
    for (const DatabaseBackup::Copied& file : std::as_const(result.backup.files)) {
        const QString name = QFileInfo(file.target).fileName();
        say(file.ok() ? texts(3891, {name}) : texts(3892, {name, file.error}));
    }
    // Any backup failure stops the run before a single step touches the master.
    if (!result.backup.ok()) {
        result.status = Status::BackupFailed;
        say(summary(result, texts));
        return result;
    }

    if (!SearchIndex::present(dbs.master().db()))
        say(texts(3969));
    result.ladder = SchemaUpdate::run(
        dbs.master().db(),
        [&](const SchemaStep& step) {
            say(texts(3881, {QString::number(step.from), QString::number(step.from + 1), step.name}));
        },
        now);
    // The tables a step added show in the console only with their catalogue
    // rows; the system database of an older installation has none.
    if (result.ladder.ok() && dbs.system().isOpen()
        && !CatalogueAdditions::addMissing(dbs.system().db(), CatalogueAdditions::addedTables(), &result.ladder.error))
        result.ladder.failedStep = QStringLiteral("catalogue");
    // Updated or StepFailed is decided by ladder.ok(), read after the catalogue stage may have set
    // failedStep and the error.
    result.status = result.ladder.ok() ? Status::Updated : Status::StepFailed;
    say(summary(result, texts));
    return result;
}

QString MasterUpgrade::summary(const Result& result, const MessageText& texts)
{
    const QString current = QString::number(SchemaVersion::Current);
    switch (result.status) {
    case Status::UpToDate:
        return texts(3885, {QString::number(result.from)});
    case Status::Newer:
        return texts(3886, {QString::number(result.from), current});
    case Status::Updated:
        return texts(3884, {QString::number(result.ladder.reached)});
    case Status::NoMaster:
        return texts(3111, {QDir::toNativeSeparators(result.masterPath)});
    case Status::BackupFailed:
        return texts(3882);
    case Status::StepFailed:
        break;
    }
    // StepFailed, and any status the switch does not return for, reports the version reached, the
    // failed step and its error.
    return texts(3883, {QString::number(result.ladder.reached), result.ladder.failedStep,
                        result.ladder.error.description});
}

} // namespace ruvo
