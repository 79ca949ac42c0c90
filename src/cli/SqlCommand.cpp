/*
 * Runs one query, given as the only positional argument, on the database named by --db and prints
 * each result row as tab-separated fields on standard output. The checks run in a fixed order: the
 * argument, the database name, the data path, then opening the handle. Each failed check prints
 * its own message and returns its own exit status. Rows are streamed through the row callback of
 * QueryRunner::runReadOnly rather than collected first. The optional header line is written only
 * when the first row arrives, or after a query that returned no rows.
 */
#include "SqlCommand.h"

#include "frame/AppContext.h"
#include "store/QueryRunner.h"
#include "store/TableData.h"

#include <QDir>

namespace ruvo::cli {

QString SqlCommand::summary() const
{
    return QStringLiteral("Print the rows of a query on one database, tab-separated (read-only).");
}

int SqlCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    const QStringList args = parser.positionalArguments();
    // A blank query counts as missing. Two or more positional arguments are refused too, which
    // catches a query that was not quoted and so was split by the shell.
    if (args.size() != 1 || args[0].trimmed().isEmpty()) {
        env.fail(env.text(3424));
        return UsageError;
    }
    AppContext& context = env.context;
    Databases& databases = context.databases();
    const QString which = parser.value(m_db);
    // When --db is absent the value is empty, so it gets a null handle and the same message as an
    // unknown name.
    DatabaseHandle* handle = which == QLatin1String("master")     ? &databases.master()
                             : which == QLatin1String("system")   ? &databases.system()
                             : which == QLatin1String("sales")    ? &databases.sales()
                             : which == QLatin1String("resource") ? &databases.resource()
                                                                  : nullptr;
    if (!handle) {
        env.fail(env.text(3408, {QStringLiteral("--db"), QStringLiteral("master, system, sales, resource")}));
        return UsageError;
    }
    if (!context.settings().dataPathValid) {
        env.fail(env.text(3110, {QDir::toNativeSeparators(env.home)}) + u' ' + env.text(3405));
        return Failure;
    }
    if (!handle->open(true)) {
        // A server database is described by the context; a file database is told apart by a
        // missing file, a leftover journal, or any other error.
        if (handle->isServer()) {
            env.fail(context.serverProblem(*handle));
            return Failure;
        }
        const QString file = QDir::toNativeSeparators(handle->path());
        const QString description = handle->lastError().description;
        if (handle->lastError().number == DbError::FileNotFound)
            env.fail(env.text(3111, {file}) + u' ' + env.text(3405));
        else if (handle->hasJournal()) // a stopped writer's journal that we may not undo
            env.fail(env.text(3455, {file, description}));
        else
            env.fail(env.text(3112, {file, description}));
        return Failure;
    }
    const auto printRow = [&env](const QVariantList& row) {
        QStringList fields;
        for (const QVariant& value : row)
            fields << TableData::encodeValue(value);
        env.out << fields.join(u'\t') << '\n';
    };
    QStringList columns;
    DbError error;
    // Without --header the flag starts true and no header is ever printed. With it, the header
    // waits for the first row, so columns must already hold the names by then.
    bool headerDone = !parser.isSet(m_header);
    const bool ok = QueryRunner::runReadOnly(
        handle->db(), args[0], columns,
        [&](const QVariantList& row) {
            if (!headerDone) {
                env.out << columns.join(u'\t') << '\n';
                headerDone = true;
            }
            printRow(row);
        },
        error);
    // With --header and zero rows the callback never runs, so the column line alone is printed
    // here; a failed query prints no header at all.
    if (ok && !headerDone)
        env.out << columns.join(u'\t') << '\n';
    // The flush runs on both paths, so rows printed before a query fails are not left in the
    // buffer.
    env.out.flush();
    if (!ok) {
        env.fail(error.number == QueryRunner::NotAQuery ? env.text(3454) : error.description);
        return Failure;
    }
    return Success;
}

} // namespace ruvo::cli
