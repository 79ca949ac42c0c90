#pragma once

#include <QSqlDatabase>

namespace ruvo {
class DatabaseHandle;
}

namespace ruvo::bench {

// Fills D05 with count articles as a shop would have them: two name lines,
// a price, ten ingredient lines with codes and a long text.
bool fillArticles(const QSqlDatabase& master, int count, QString& error);

// A new installation's master and system databases in folder, the master
// with count articles.
bool createShop(const QString& folder, DatabaseHandle& master, DatabaseHandle& system, int count, QString& error);

} // namespace ruvo::bench
