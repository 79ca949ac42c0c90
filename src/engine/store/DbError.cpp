#include "DbError.h"

namespace ruvo {

DbError DbError::fromSql(const QSqlError& error)
{
    if (error.type() == QSqlError::NoError)
        return {};
    bool ok = false;
    int number = error.nativeErrorCode().toInt(&ok);
    if (!ok || number == 0)
        number = 1; // SQLITE_ERROR: a failure without a code of its own
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return {number, text};
}

DbError DbError::fileNotFound(const QString& path)
{
    return {FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path)};
}

} // namespace ruvo
