#include "SqlCommand.h"

#include "frame/AppContext.h"
#include "store/QueryRunner.h"
#include "store/TableData.h"

namespace ruvo::cli {

QString SqlCommand::summary() const
{
    return QStringLiteral("Print the rows of a query on one database, tab-separated (read-only).");
}

void SqlCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOption(m_db);
    parser.addOption(m_header);
    parser.addPositionalArgument(QStringLiteral("query"), QStringLiteral("One select statement."));
}

int SqlCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        env.err << "ruvo-cli: sql needs one query (quote it)" << Qt::endl;
        return UsageError;
    }
    AppContext context(env.home, env.customer);
    Databases& databases = context.databases();
    const QString which = parser.value(m_db);
    DatabaseHandle* handle = which == QLatin1String("master")     ? &databases.master()
                             : which == QLatin1String("system")   ? &databases.system()
                             : which == QLatin1String("sales")    ? &databases.sales()
                             : which == QLatin1String("resource") ? &databases.resource()
                                                                  : nullptr;
    if (!handle) {
        env.err << "ruvo-cli: --db must be master, system, sales or resource" << Qt::endl;
        return UsageError;
    }
    if (!context.settings().dataPathValid) {
        env.err << "ruvo-cli: no data folder is set up in " << env.home << " (run ruvo-cli init)" << Qt::endl;
        return Failure;
    }
    if (!handle->open(true)) {
        env.err << "ruvo-cli: " << handle->lastError().description << Qt::endl;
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
    if (ok && !headerDone)
        env.out << columns.join(u'\t') << '\n';
    env.out.flush();
    if (!ok) {
        env.err << "ruvo-cli: " << error.description << Qt::endl;
        return Failure;
    }
    return Success;
}

} // namespace ruvo::cli
