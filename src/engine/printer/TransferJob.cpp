/*
 * Writes the transfer file for a request. Each named action runs in turn against the master
 * database and appends its records to the one output file; the record count of each action is
 * kept. open counts an action's selection and opens a cursor over it. runAction picks the writer
 * for the request's mode and, for actions that clear change marks, takes a snapshot of the table's
 * marks before any row is read. takeMarks takes those snapshots for all actions in advance. A
 * failed run cancels the file and discards its snapshots; the file is committed only after every
 * action has succeeded and the stream has been flushed.
 */
#include "TransferJob.h"

#include "TransferAction.h"
#include "WriterContext.h"
#include "base/OutputFile.h"
#include "store/ReadSnapshot.h"
#include "store/Sql.h"

#include <QDir>
#include <QFileInfo>

namespace ruvo {

TransferJob::TransferJob(QSqlDatabase master, QSqlDatabase system, qint64 options, const CodePage& ansi,
                         const CodePage& oem)
    : m_master(std::move(master)), m_system(std::move(system)), m_options(options), m_ansi(ansi), m_oem(oem)
{}

// Everything from the first dot of the file name on is replaced, e.g. "out/data.v2.txt" gives
// "out/data.dat", and "out/data" gives "out/data.dat".
QString TransferJob::exportFileName(const QString& chosen)
{
    // Only the file's own name is cut, so a dot in a folder name does no harm.
    const QFileInfo info(chosen);
    const QString name = info.fileName();
    const qsizetype dot = name.indexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    return info.dir().filePath(base + QStringLiteral(".dat"));
}

// Always returns false, so callers can return its result directly.
bool TransferJob::failOnDatabase(const QSqlDatabase& db, const QString& cause, RecordStream& out) const
{
    out.fail(m_text(3102, {QDir::toNativeSeparators(db.databaseName()), cause}));
    return false;
}

// The rows of a selection, with their number for the progress display. An
// error of the database is never taken for "no rows".
bool TransferJob::open(const QString& table, const QString& where, SourceRows& rows, RecordStream& out) const
{
    // The table name is quoted, but where is appended as given.
    QString from = Sql::quoteIdentifier(table);
    if (!where.isEmpty())
        from += QStringLiteral(" where ") + where;
    DbError error;
    // Reset first, so a failure leaves no cursor from an earlier selection behind.
    rows = {};
    rows.count =
        Sql::scalar(m_master, QStringLiteral("select count(*) from ") + from, {}, &error).toLongLong();
    if (error.isError())
        return failOnDatabase(m_master, error.description, out);
    // An empty selection gets no cursor; callers check count before reading.
    if (rows.count > 0) {
        // D01 rows with the same F1 come in key order; the other tables are ordered by F1 alone.
        const QString order = table == QLatin1String("D01") ? QStringLiteral(" order by F1, \"Key\"")
                                                            : QStringLiteral(" order by F1");
        rows.cursor = RowCursor(m_master, QStringLiteral("select * from ") + from + order);
        if (!rows.cursor.isValid())
            return failOnDatabase(m_master, rows.cursor.error().description, out);
    }
    return true;
}

bool TransferJob::runAction(const QString& name, const TransferRequest& request, WriterContext& context,
                            TransferResult& result)
{
    const TransferAction* action = TransferActions::find(name);
    if (!action) {
        context.out.fail(m_text(3101, {name}));
        return false;
    }
    // Over LBS, e.g. D03 has no LBS writer, so the action succeeds without writing anything.
    const TransferAction::Writer writer = request.composedForLbs() ? action->lbsWriter : action->writer;
    if (!writer)
        return true; // nothing of this action goes this way
    const QString table = action->tableName();

    // The marked rows are copied before the writer reads them: a row written
    // after this point differs from its copy and keeps its mark, whichever
    // values went out. The action covers every marked row of its table, also
    // those it leaves out on purpose (blocked articles), as they are settled.
    if (action->marksDelivered && request.clearsMarks && !request.marksTaken &&
        !result.marks.contains(table)) {
        DbError error;
        const QString snapshot = ChangeMarks::snapshot(m_master, table, &error);
        // An empty snapshot name means the snapshot failed.
        if (snapshot.isEmpty())
            return failOnDatabase(m_master, error.description, context.out);
        result.marks.insert(table, snapshot);
    }

    SourceRows rows;
    // Actions without a table (S01, KBS, X00) run with empty rows.
    if (!table.isEmpty()) {
        if (!open(table, QLatin1String(action->where), rows, context.out))
            return false;
        // An empty selection succeeds without calling the writer, so the action counts 0 records.
        if (rows.count == 0)
            return true;
    }
    // The lambda captures table and context by reference, so it may only be used while the writer
    // runs.
    ActionRun run{context, rows, request, [&](const QString& where, SourceRows& more) {
                      return open(table, where, more, context.out);
                  }};
    return writer(run);
}

// Uses the same filter as runAction: unknown actions, actions that keep their marks and actions
// without a writer for this mode are skipped. An empty map comes back both when there is nothing
// to take and on failure; only error tells the two apart.
QMap<QString, QString> TransferJob::takeMarks(const TransferRequest& request, QString& error) const
{
    QMap<QString, QString> marks;
    if (!request.clearsMarks)
        return marks;
    for (const QString& name : request.actions) {
        const TransferAction* action = TransferActions::find(name);
        if (!action || !action->marksDelivered ||
            !(request.composedForLbs() ? action->lbsWriter : action->writer))
            continue;
        const QString table = action->tableName();
        if (marks.contains(table))
            continue;
        DbError dbError;
        const QString snapshot = ChangeMarks::snapshot(m_master, table, &dbError);
        if (snapshot.isEmpty()) {
            error = m_text(3102, {QDir::toNativeSeparators(m_master.databaseName()), dbError.description});
            // Snapshots taken before the failure are released, so none outlives the failed call.
            ChangeMarks::discard(m_master, marks);
            return {};
        }
        marks.insert(table, snapshot);
    }
    return marks;
}

void TransferJob::discardMarks(TransferResult& result) const
{
    ChangeMarks::discard(m_master, result.marks);
    result.marks.clear();
}

TransferResult TransferJob::run(const TransferRequest& request, const ProgressCallback& progress)
{
    TransferResult result;
    // A file of our own replaces a link at its path; any other file follows the link.
    OutputFile file(request.path, request.ownFile ? OutputFile::Links::Replace : OutputFile::Links::Follow);
    if (!file.open()) {
        result.error = m_text(3100, {QDir::toNativeSeparators(request.path), file.errorString()});
        return result;
    }
    // The writers reach the converter through RecordFormat's pointer, so it must outlive the loop.
    const OemConverter converter(m_ansi, m_oem);
    RecordStream out(file.device(), m_ansi);
    WriterContext context{RecordFormat::forMode(request.mode, &converter, request.lbsComposition),
                          out,
                          m_system,
                          m_master,
                          m_options,
                          QString()};
    context.text = m_text;
    context.notices = &result.notices;
    out.setProgress(progress);
    // Held across every action, so all of them read from the same snapshot.
    const ReadSnapshot snapshot(m_master);
    for (const QString& action : request.actions) {
        context.action = action;
        // Reset for each action, so records() counts only this action's records.
        out.resetCount();
        const bool ok = runAction(action, request, context, result);
        if (!ok || out.failed()) {
            file.cancel();
            // A device failure names the path; otherwise the stream's own message is used, or,
            // when there is none, a generic message naming the action.
            result.error = out.deviceFailed()
                               ? m_text(3104, {QDir::toNativeSeparators(request.path), out.error()})
                           : out.error().isEmpty() ? m_text(3103, {action})
                                                   : out.error();
            // No marks are kept for a file that was not written.
            discardMarks(result);
            return result;
        }
        result.recordsPerAction << qMakePair(action, out.records());
        result.records += out.records();
    }
    result.bytes = out.bytesWritten();
    // The flush comes first, so buffered records reach the file before it is committed; the reason
    // comes from the stream if its device failed, otherwise from the file.
    if (!out.flush() || !file.commit()) {
        const QString reason = out.deviceFailed() ? out.error() : file.errorString();
        file.cancel();
        result.error = m_text(3104, {QDir::toNativeSeparators(request.path), reason});
        discardMarks(result);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace ruvo
