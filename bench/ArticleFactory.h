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

// The shop of folder (its master and system databases, and a sales database
// made there for it) copied to a server as ruvo-cli migrate --to copies it,
// replacing what the server holds.
bool copyShopToServer(const QString& folder, const QString& serverEntry, QString& error);

} // namespace ruvo::bench
