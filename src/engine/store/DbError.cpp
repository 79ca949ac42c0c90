#include "DbError.h"

namespace ruvo {

DbError DbError::fromSql(const QSqlError& error)
{
    if (error.type() == QSqlError::NoError)
        return {};
    bool ok = false;
    const QString code = error.nativeErrorCode();
    // The server's codes are SQLSTATEs of five characters, digits and capital
    // letters ("55P03"); SQLite's are numbers of at most four digits.
    const QString state = code.size() == 5 ? code : QString();
    int number = state.isEmpty() ? code.toInt(&ok) : 0;
    if (!ok || number == 0)
        number = 1; // SQLITE_ERROR: a failure without a code of its own
    // The driver's own failures (several statements at once, say) come with
    // SQLite's "not an error" as the database text.
    QString text = error.databaseText();
    if (text.isEmpty() || text == QLatin1String("not an error"))
        text = error.driverText();
    if (text.isEmpty())
        text = error.text();
    return {number, text, state};
}

DbError DbError::fileNotFound(const QString& path)
{
    return {FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path)};
}

} // namespace ruvo
