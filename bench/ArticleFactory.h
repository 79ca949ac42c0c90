#pragma once

#include <QSqlDatabase>

namespace ruvo::bench {

// Fills D05 with count articles as a shop would have them: two name lines,
// a price, ten ingredient lines with codes and a long text.
bool fillArticles(const QSqlDatabase& master, int count, QString& error);

} // namespace ruvo::bench
