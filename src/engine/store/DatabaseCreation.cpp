/*
 * Creates a fresh database file and its tables in one transaction. report sends one error message
 * and clears m_status, and every later step checks that flag. A file whose run failed is deleted,
 * and the sink gets a final success or failure message.
 */
#include "DatabaseCreation.h"

#include "DatabaseError.h"
#include "DatabaseHandle.h"
#include "Transaction.h"

#include <QFile>

namespace ruvo {

DatabaseCreation::DatabaseCreation(QString programTitle, MessageSink sink)
    : m_title(std::move(programTitle)), m_sink(std::move(sink))
{}

QString DatabaseCreation::normalizedPath(const QString& path)
{
    // Any path that contains ".db" anywhere is kept as it is: "shop" becomes "shop.db", while
    // "a.dbx" stays "a.dbx".
    return path.contains(QLatin1String(".db")) ? path : path + QLatin1String(".db");
}

void DatabaseCreation::report(const QString& procedure, const DbError& error)
{
    if (m_sink)
        m_sink(ReportDatabaseError(m_title, procedure, error));
    m_status = false;
}

bool DatabaseCreation::run(const QString& rawPath, const QString& procedure,
                           const QList<TableCreator>& creators)
{
    const QString path = normalizedPath(rawPath);
    // The flag is reset at each run so that an earlier failure does not block this one.
    m_status = true;
    {
        DatabaseHandle handle(QStringLiteral("create"));
        handle.setPath(path);
        if (!handle.createNew())
            report(procedure, handle.lastError());

        if (m_status) {
            Transaction transaction(handle.db());
            if (!transaction.isActive())
                report(procedure, transaction.error());
            // The check at the top of the loop also stops it after a transaction that could not
            // start.
            for (const TableCreator& creator : creators) {
                if (!m_status)
                    break;
                const TableDef table = creator.build();
                DbError error;
                // Field errors are reported under "AddField" rather than under the creator's name.
                if (table.fieldError().isError())
                    report(QStringLiteral("AddField"), table.fieldError());
                else if (table.indexError().isError())
                    report(creator.procedure, table.indexError());
                else if (!table.create(handle.db(), &error))
                    report(creator.procedure, error);
            }
            if (m_status && !transaction.commit())
                report(procedure, transaction.error());
        }
        // The handle is closed and goes out of scope before the file may be removed, so no
        // connection still holds it.
        handle.close();
    }
    if (!m_status)
        QFile::remove(path);

    // Without a sink, run only returns its status.
    if (m_sink) {
        if (m_status)
            m_sink({UserMessage::Icon::Information, m_title,
                    QLatin1String("Database '") + path + QLatin1String("' successfully generated.")});
        else
            m_sink({UserMessage::Icon::Error, m_title,
                    QLatin1String("Database '") + path + QLatin1String("' could not be generated!")});
    }
    return m_status;
}

} // namespace ruvo
