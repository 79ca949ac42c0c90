#pragma once

#include "TableDef.h"
#include "base/UserMessage.h"

#include <functional>

namespace ruvo {

// A table creator: its name, shown when it fails, and the definition it builds.
struct TableCreator
{
    QString procedure;
    std::function<TableDef()> build;
};

// Creates a database file with its tables and tells the user how it went:
// one error message for the step that failed, then "successfully generated."
// or "could not be generated!". Later steps are skipped after a failure, and
// a file that could not be completed is removed rather than left half-built.
class DatabaseCreation
{
public:
    DatabaseCreation(QString programTitle, MessageSink sink);

    // The path as it will be created: ".db" is appended when missing.
    static QString normalizedPath(const QString& path);

    bool run(const QString& path, const QString& procedure, const QList<TableCreator>& creators);

private:
    void report(const QString& procedure, const DbError& error);

    QString m_title;
    MessageSink m_sink;
    bool m_status = false;
};

} // namespace ruvo
