#pragma once

#include "CatalogueNode.h"
#include "FieldInfo.h"
#include "store/DbError.h"

#include <QList>
#include <QSqlDatabase>

namespace ruvo {

// Reads the catalogue of master tables from the system database.
namespace Catalogue {

// Every node row in tree order.
QList<CatalogueNode> readNodes(const QSqlDatabase& system, DbError* error = nullptr);
// The row of one table (the record editor's "link" and the like).
bool readNode(const QSqlDatabase& system, const QString& table, CatalogueNode& node);
// The main tables the cleanup lists, in tree order.
QList<CatalogueNode> readMainTables(const QSqlDatabase& system);

// The nodes that are created below the root: shown rows only, MultiPrinter
// rows only with that option; parent indexes count the created nodes, the
// root being 1.
QList<TreeNode> buildTree(const QList<CatalogueNode>& nodes, bool multiPrinter);

// The field rows of one table ordered by field number.
QList<FieldInfo> readFields(const QSqlDatabase& system, const QString& table, DbError* error = nullptr);

// Database numbers of catalogue and grid tags: 1 system, 2 master, 3 sales;
// 0 is taken as 2.
enum class DatabaseNumber
{
    System = 1,
    Master = 2,
    Sales = 3
};
DatabaseNumber databaseFromNumber(int number);

} // namespace Catalogue

} // namespace ruvo
