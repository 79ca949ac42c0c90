#pragma once

#include "store/DbError.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <functional>

namespace ruvo {

// One step of the master database's layout update, from version `from` to
// the next. A step runs inside the caller's transaction and stamps what it
// touches with now.
struct SchemaStep
{
    int from = 0;
    QString name;
    std::function<bool(const QSqlDatabase& db, const QDateTime& now, DbError& error)> run;

    // The steps from version 0 to the current version, in order.
    static const QList<SchemaStep>& all();
};

} // namespace ruvo
