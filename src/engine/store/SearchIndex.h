#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QStringList>

namespace ruvo {

// The indexes behind the console's grid over a large master database: the
// sort indexes a new installation's tables carry, and a full-text index of
// trigrams over the names (F2) of articles, ingredient codes and customers,
// which answers "the name holds this text" without reading every row. The
// name index reads its text from the table itself and is kept current by
// triggers, so it is written in the same transaction as the row.
namespace SearchIndex {

// The tables whose names are indexed.
const QStringList& tables();

// The full-text index of table's names.
QString indexTable(const QString& table);

// Whether the SQLite beneath db has full-text indexes with trigrams, or the
// server has its trigram extension installed.
bool supported(const QSqlDatabase& db);

// Whether a search of table may read its name index: the index is there with
// every trigger that keeps it current.
bool usable(const QSqlDatabase& db, const QString& table);

// Whether every index is there that create() makes.
bool present(const QSqlDatabase& db);

// Makes the indexes that are missing, in one transaction: the sort indexes
// of the installation's layout, and each name index that is missing or has
// lost a trigger (a rebuilt table drops its triggers) is made again from
// its table. False with error when a statement fails; nothing is changed then.
// On a server (whose tables carry their sort indexes from the start) it
// makes the trigram indexes of the names where the server offers trigrams,
// within the caller's transaction, if any.
bool create(const QSqlDatabase& db, DbError* error = nullptr);

// Reads every name index again from its table, as after a compaction that
// may have numbered the rows anew.
bool rebuild(const QSqlDatabase& db, DbError* error = nullptr);

// On a server: expression (a column or a parameter) in lower case, with the
// few letters whose case folding is another letter than their lower case
// (final sigma, micro sign, long s ...) folded as Qt folds them, so that the
// server finds the names an SQLite file finds. The trigram index of the
// names is made over this very expression.
QString serverFolded(const QString& expression);

// The full-text query for the names that hold text: every trigram of text.
// It finds every such name and may find a few more, so the search keeps its
// own condition beside it. Empty when text has fewer than three characters
// or a character beyond the Latin letters (whose case the index may fold
// otherwise than the search): those are searched by reading the table.
QString matchExpression(const QString& text);

} // namespace SearchIndex

} // namespace ruvo
