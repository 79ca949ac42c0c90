#pragma once

#include "CatalogueNode.h"
#include "store/DbError.h"

#include <QList>
#include <QSqlDatabase>
#include <functional>

namespace ruvo {

// One node of the console's tree of tables.
struct ConsoleTreeRow
{
    int index = 0;  // creation order; the root is 1
    int parent = 0; // 0 for the root
    QString key;    // the table the node opens, EXP1 / EXP2, or "" for a group
    QString text;
    QString icon;
    QString tag; // "TAB;" table ";2", or "0" for the root
    bool bold = false;

    // The table and database number a node's tag names; database 0 when
    // the tag names none.
    static QString tableOfTag(const QString& tag);
    static int databaseOfTag(const QString& tag);
};

namespace ConsoleTree {

// The tree as the console shows it: the root "master data" and below it the
// catalogue's rows that are shown (printers only with several printers).
QList<ConsoleTreeRow> LoadTree(const QList<CatalogueNode>& nodes, bool multiPrinter,
                               const std::function<QString(int)>& textOf);

// The folder a node opens in the file manager instead of a grid: EXP1 the
// home folder, EXP2 its backups.
enum class FolderNode
{
    None, // a table or a group
    Home,
    Backups
};
FolderNode folderNode(const QString& key);
// The folder's path below home; "" for a node that opens none.
QString folderPath(FolderNode node, const QString& home);

// A folder node's picture while it is open and closed.
QString expandedIcon(const QString& icon);
QString collapsedIcon(const QString& icon);

// With several printers the first printer row still holding the installation's
// placeholder gets a name and an empty address. One transaction; false with
// error when a statement fails.
bool ClearFIL(const QSqlDatabase& master, bool multiPrinter, const QString& user = {},
              DbError* error = nullptr);

} // namespace ConsoleTree

} // namespace ruvo
