#include "TransferJob.h"

#include "TransferAction.h"
#include "WriterContext.h"
#include "store/Sql.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace ruvo {

TransferJob::TransferJob(QSqlDatabase master, QSqlDatabase system, qint64 options, const CodePage& ansi,
                         const CodePage& oem)
    : m_master(std::move(master)), m_system(std::move(system)), m_options(options), m_ansi(ansi), m_oem(oem)
{}

QString TransferJob::exportFileName(const QString& chosen)
{
    // Only the file's own name is cut, so a dot in a folder name does no harm.
    const QFileInfo info(chosen);
    const QString name = info.fileName();
    const qsizetype dot = name.indexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    return info.dir().filePath(base + QStringLiteral(".dat"));
}

bool TransferJob::failOnDatabase(const QSqlDatabase& db, const QString& cause, RecordStream& out) const
{
    out.fail(m_text(3102, {QDir::toNativeSeparators(db.databaseName()), cause}));
    return false;
}

// The rows of a selection, with their number for the progress display. An
// error of the database is never taken for "no rows".
bool TransferJob::open(const QString& table, const QString& where, SourceRows& rows, RecordStream& out) const
{
    QString from = Sql::quoteIdentifier(table);
    if (!where.isEmpty())
        from += QStringLiteral(" where ") + where;
    DbError error;
    rows = {};
    rows.count =
        Sql::scalar(m_master, QStringLiteral("select count(*) from ") + from, {}, &error).toLongLong();
    if (error.isError())
        return failOnDatabase(m_master, error.description, out);
    if (rows.count > 0) {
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
    const TransferAction::Writer writer = request.composedForLbs() ? action->lbsWriter : action->writer;
    if (!writer)
        return true; // nothing of this action goes this way
    const QString table = action->tableName();

    // The marks are read before the rows: a row saved after this point has
    // another stamp and keeps its mark, whichever values went out.
    QList<MarkedRow> marked;
    QVariantList sent;
    const QDateTime readAt = QDateTime::currentDateTime();
    if (action->marksDelivered) {
        DbError error;
        marked = ChangeMarks::markedRows(m_master, table, &error);
        if (error.isError())
            return failOnDatabase(m_master, error.description, context.out);
        context.sentKeys = &sent;
    }

    SourceRows rows;
    if (!table.isEmpty()) {
        if (!open(table, QLatin1String(action->where), rows, context.out))
            return false;
        if (rows.count == 0)
            return true;
    }
    ActionRun run{context, rows, request, [&](const QString& where, SourceRows& more) {
                      return open(table, where, more, context.out);
                  }};
    if (!writer(run))
        return false;
    if (action->marksDelivered)
        result.delivered[table] += ChangeMarks::clearable(marked, sent, readAt);
    return true;
}

TransferResult TransferJob::run(const TransferRequest& request, const ProgressCallback& progress)
{
    TransferResult result;
    QSaveFile file(request.path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = m_text(3100, {QDir::toNativeSeparators(request.path), file.errorString()});
        return result;
    }
    const OemConverter converter(m_ansi, m_oem);
    RecordStream out(&file, m_ansi);
    WriterContext context{RecordFormat::forMode(request.mode, &converter, request.lbsComposition),
                          out,
                          m_system,
                          m_master,
                          m_options,
                          QString()};
    context.text = m_text;
    context.notices = &result.notices;
    out.setProgress(progress);
    for (const QString& action : request.actions) {
        context.action = action;
        context.sentKeys = nullptr;
        out.resetCount();
        const bool ok = runAction(action, request, context, result);
        if (!ok || out.failed()) {
            file.cancelWriting();
            result.error = out.error().isEmpty() ? m_text(3103, {action}) : out.error();
            result.delivered.clear();
            return result;
        }
        result.recordsPerAction << qMakePair(action, out.records());
        result.records += out.records();
    }
    result.bytes = out.bytesWritten();
    if (!out.flush() || !file.commit()) {
        result.error = m_text(3104, {QDir::toNativeSeparators(request.path), file.errorString()});
        result.delivered.clear();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace ruvo
