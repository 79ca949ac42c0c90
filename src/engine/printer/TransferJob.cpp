#include "TransferJob.h"

#include "ArticleLbsWriters.h"
#include "ArticleWriter.h"
#include "FixedWriters.h"
#include "KeyRecords.h"
#include "LabelWriters.h"
#include "LayoutWriters.h"
#include "WriterContext.h"
#include "store/Sql.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace ruvo {

namespace {

const QStringList plainTables{QStringLiteral("D02"), QStringLiteral("D03"), QStringLiteral("D08"),
                              QStringLiteral("D12"), QStringLiteral("D13"), QStringLiteral("D15"),
                              QStringLiteral("D17"), QStringLiteral("D20"), QStringLiteral("D21"),
                              QStringLiteral("D22"), QStringLiteral("D30"), QStringLiteral("D31"),
                              QStringLiteral("D45"), QStringLiteral("D99")};

// Conditions of the article selections: active articles, all or the changed ones.
const QString Active = QStringLiteral("F31 = 0");
const QString ActiveChanged = QStringLiteral("F31 = 0 and \"Update\" = 1");
const QString Blocked = QStringLiteral("F31 = 1");
const QString Changed = QStringLiteral("\"Update\" = 1");

// The rows of an action, with their number for the progress display.
SourceRows open(const QSqlDatabase& db, const QString& table, const QString& where = {})
{
    QString from = Sql::quoteIdentifier(table);
    if (!where.isEmpty())
        from += QStringLiteral(" where ") + where;
    SourceRows rows;
    rows.count = Sql::scalar(db, QStringLiteral("select count(*) from ") + from).toLongLong();
    if (rows.count > 0) {
        const QString order = table == QLatin1String("D01") ? QStringLiteral(" order by F1, \"Key\"")
                                                            : QStringLiteral(" order by F1");
        rows.cursor = RowCursor(db, QStringLiteral("select * from ") + from + order);
    }
    return rows;
}

} // namespace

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

bool TransferJob::isKnownAction(const QString& action)
{
    static const QStringList others{QStringLiteral("D01"), QStringLiteral("D05"),  QStringLiteral("D05u"),
                                    QStringLiteral("D14"), QStringLiteral("D14u"), QStringLiteral("S01"),
                                    QStringLiteral("KBS"), QStringLiteral("X00")};
    return plainTables.contains(action) || others.contains(action);
}

void TransferJob::collectKeys(const QString& table, const QString& where, TransferResult& result)
{
    QString sql = QStringLiteral("select F1 from %1").arg(Sql::quoteIdentifier(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    QSqlQuery query = Sql::select(m_master, sql);
    QVariantList& keys = result.deliveredKeys[table];
    while (query.next())
        keys << query.value(0);
}

bool TransferJob::runAction(const QString& action, const TransferRequest& request, WriterContext& context,
                            TransferResult& result)
{
    if (action == QLatin1String("KBS"))
        return KeyRecords::OutputKBS(context, request.typedKeys);
    if (action == QLatin1String("X00")) {
        context.out.write(KeyRecords::OutputX00());
        context.out.countRecord();
        return !context.out.failed();
    }
    if (action == QLatin1String("S01"))
        return KeyRecords::OutputS01(context, request.now);

    if (action == QLatin1String("D05") || action == QLatin1String("D05u")) {
        const QString where = action == QLatin1String("D05") ? Active : ActiveChanged;
        SourceRows rows = open(m_master, QStringLiteral("D05"), where);
        if (rows.count == 0)
            return true;
        context.sentKeys = &result.deliveredKeys[QStringLiteral("D05")];
        return ArticleWriter::OutputD05(context, rows);
    }
    if (action == QLatin1String("D14") || action == QLatin1String("D14u")) {
        const QString where = action == QLatin1String("D14") ? QString() : Changed;
        SourceRows rows = open(m_master, QStringLiteral("D14"), where);
        if (rows.count == 0)
            return true;
        context.sentKeys = &result.deliveredKeys[QStringLiteral("D14")];
        return LabelWriters::OutputD14(context, rows);
    }
    if (!plainTables.contains(action) && action != QLatin1String("D01"))
        return true; // an action without a writer writes nothing

    SourceRows rows = open(m_master, action);
    if (rows.count == 0)
        return true;
    if (action == QLatin1String("D01"))
        return LayoutWriters::OutputD01(context, rows);
    if (action == QLatin1String("D02"))
        return FixedWriters::OutputD02(context, rows);
    if (action == QLatin1String("D03"))
        return LayoutWriters::OutputD03(context, rows);
    if (action == QLatin1String("D08"))
        return FixedWriters::OutputD08(context, rows);
    if (action == QLatin1String("D12"))
        return LayoutWriters::OutputD12(context, rows);
    if (action == QLatin1String("D13"))
        return LayoutWriters::OutputD13(context, rows);
    if (action == QLatin1String("D15"))
        return LayoutWriters::OutputD15(context, rows);
    if (action == QLatin1String("D17"))
        return KeyRecords::OutputD17(context, rows, false);
    if (action == QLatin1String("D20"))
        return LabelWriters::OutputD20(context);
    if (action == QLatin1String("D21"))
        return LayoutWriters::OutputD21(context, rows);
    if (action == QLatin1String("D22"))
        return FixedWriters::OutputD22(context, rows);
    if (action == QLatin1String("D30"))
        return FixedWriters::OutputD30(context, rows, u'R');
    if (action == QLatin1String("D31"))
        return FixedWriters::OutputD30(context, rows, u'C');
    if (action == QLatin1String("D45"))
        return KeyRecords::OutputS01(context, request.now) &&
               FixedWriters::OutputD45(context, rows, request.now);
    if (action == QLatin1String("D99"))
        return FixedWriters::OutputD99(context, rows);
    return true;
}

bool TransferJob::runActionLbs(const QString& action, const TransferRequest& request, WriterContext& context,
                               TransferResult& result)
{
    if (action == QLatin1String("D05") || action == QLatin1String("D05u")) {
        const bool changed = action == QLatin1String("D05u");
        const QString where = changed ? ActiveChanged : Active;
        SourceRows rows = open(m_master, QStringLiteral("D05"), where);
        if (rows.count == 0)
            return true;
        context.sentKeys = &result.deliveredKeys[QStringLiteral("D05")];
        if (!ArticleWriter::OutputD05(context, rows))
            return false;
        // The blocked articles travel as X100B records in either case.
        SourceRows blocked = open(m_master, QStringLiteral("D05"), Blocked);
        if (blocked.count > 0 && !ArticleLbsWriters::OutputD05L(context, blocked, action))
            return false;
        SourceRows texts = open(m_master, QStringLiteral("D05"), where);
        if (texts.count > 0 && !ArticleLbsWriters::OutputD05X(context, texts))
            return false;
        SourceRows lines = open(m_master, QStringLiteral("D05"), where);
        if (lines.count > 0 && !ArticleLbsWriters::OutputD05Y(context, lines))
            return false;
        if (blocked.count > 0)
            collectKeys(QStringLiteral("D05"), Blocked, result);
        return true;
    }
    static const QStringList lbsTables{QStringLiteral("D01"), QStringLiteral("D02"), QStringLiteral("D12"),
                                       QStringLiteral("D13"), QStringLiteral("D14"), QStringLiteral("D14u"),
                                       QStringLiteral("D15"), QStringLiteral("D20"), QStringLiteral("D21"),
                                       QStringLiteral("D45"), QStringLiteral("D99")};
    if (!lbsTables.contains(action))
        return true; // the LBS cable carries no key records, customers, recipes ...
    if (action == QLatin1String("D45")) {
        SourceRows rows = open(m_master, action);
        return rows.count == 0 || FixedWriters::OutputD45(context, rows, request.now);
    }
    return runAction(action, request, context, result);
}

TransferResult TransferJob::run(const TransferRequest& request, const ProgressCallback& progress)
{
    TransferResult result;
    QSaveFile file(request.path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("The transfer file %1 cannot be created: %2")
                           .arg(request.path, file.errorString());
        return result;
    }
    const OemConverter converter(m_ansi, m_oem);
    RecordStream out(&file, m_ansi);
    WriterContext context{RecordFormat::forMode(request.mode, &converter, request.fileExportOem),
                          out,
                          m_system,
                          m_master,
                          m_options,
                          QString()};
    context.text = m_text;
    context.notices = &result.notices;
    for (const QString& action : request.actions) {
        context.action = action;
        context.sentKeys = nullptr;
        out.resetCount();
        out.setProgress(
            progress ? ProgressCallback([&](qint64 done, qint64 total) { return progress(done, total); })
                     : ProgressCallback());
        const bool ok = request.mode == SendMode::Lbs ? runActionLbs(action, request, context, result)
                                                      : runAction(action, request, context, result);
        if (!ok || out.failed()) {
            file.cancelWriting();
            result.error =
                out.error().isEmpty() ? QStringLiteral("%1 could not be written").arg(action) : out.error();
            result.deliveredKeys.clear();
            return result;
        }
        result.recordsPerAction << qMakePair(action, out.records());
        result.records += out.records();
    }
    result.bytes = out.bytesWritten();
    if (!out.flush() || !file.commit()) {
        result.error = QStringLiteral("The transfer file %1 cannot be written: %2")
                           .arg(request.path, file.errorString());
        result.deliveredKeys.clear();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace ruvo
