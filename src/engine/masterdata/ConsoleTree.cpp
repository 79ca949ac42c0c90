/*
 * Builds the rows of the console's tree of tables from the catalogue, maps the two folder keys to
 * paths, swaps folder icons on expand and collapse, and resets the first printer row in the master
 * database. A tree row's tag is a text of fields split by ";", and the two static tag readers take
 * it apart again. LoadTree puts the root first with index RootIndex and parent 0, and takes the
 * other rows' index and parent from Catalogue::buildTree, so the tree keeps the catalogue's order.
 * ClearFIL stands on its own and reads the printer table's column names before it builds its
 * update.
 */
#include "ConsoleTree.h"

#include "Catalogue.h"
#include "TableNames.h"
#include "base/TextOps.h"
#include "store/ChangeStamp.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QDir>

namespace ruvo {

QString ConsoleTreeRow::tableOfTag(const QString& tag)
{
    // Fields count from 1, so for "TAB;D10;2" this gives "D10".
    return GetField(tag, QStringLiteral(";"), 2);
}

int ConsoleTreeRow::databaseOfTag(const QString& tag)
{
    // The third field read as a leading integer, so "TAB;D10;2" gives 2.
    return leadingInt(GetField(tag, QStringLiteral(";"), 3));
}

namespace ConsoleTree {

namespace {

const QString Folder = QStringLiteral("tabelle");
const QString OpenFolder = QStringLiteral("tabelle1");

} // namespace

QList<ConsoleTreeRow> LoadTree(const QList<CatalogueNode>& nodes, bool multiPrinter,
                               const std::function<QString(int)>& textOf)
{
    QList<ConsoleTreeRow> rows;
    // The root row comes first with text number 1221, the closed folder icon, tag "0" and bold
    // set; the catalogue's rows follow it.
    rows << ConsoleTreeRow{RootIndex, 0, QString(), textOf(1221), Folder, QStringLiteral("0"), true};
    for (const TreeNode& node : Catalogue::buildTree(nodes, multiPrinter)) {
        ConsoleTreeRow row;
        row.index = node.index;
        row.parent = node.parent;
        row.key = node.node.table;
        row.text = textOf(node.node.nameNumber);
        // A node without its own icon gets the closed folder, which expandedIcon can later swap
        // for the open one.
        row.icon = node.node.icon.isEmpty() ? Folder : node.node.icon;
        // Each catalogue row gets database 2 in its tag, so databaseOfTag returns 2 for all of
        // them.
        row.tag = QStringLiteral("TAB;%1;2").arg(node.node.table);
        rows << row;
    }
    return rows;
}

FolderNode folderNode(const QString& key)
{
    // Only these two exact keys open a folder; any other key, table names included, gives None.
    if (key == QLatin1String("EXP1"))
        return FolderNode::Home;
    if (key == QLatin1String("EXP2"))
        return FolderNode::Backups;
    return FolderNode::None;
}

QString folderPath(FolderNode node, const QString& home)
{
    switch (node) {
    case FolderNode::Home:
        return home;
    case FolderNode::Backups:
        return QDir(home).filePath(QStringLiteral("Backup"));
    case FolderNode::None:
        break;
    }
    return {};
}

QString expandedIcon(const QString& icon)
{
    // Only the closed folder picture changes and a table's own icon stays, so expandedIcon and
    // collapsedIcon undo each other for folders.
    return icon == Folder ? OpenFolder : icon;
}

QString collapsedIcon(const QString& icon)
{
    return icon == OpenFolder ? Folder : icon;
}

bool ClearFIL(const QSqlDatabase& master, bool multiPrinter, const QString& user, DbError* error)
{
    // With a single printer nothing is touched and the call counts as success.
    if (!multiPrinter)
        return true;
    const QStringList columns = Sql::columnNames(master, Tables::Printers);
    // A printer table with fewer than three columns, none at all included, is left alone and also
    // reports success.
    if (columns.size() < 3)
        return true;
    // The printer's name and address are the second and third column.
    const QString name = Sql::quoteIdentifier(columns[1]);
    const QString address = Sql::quoteIdentifier(columns[2]);
    // Stamp values are added only for stamp columns the printer table has, matched without regard
    // to case; their parameters follow name and address in the order of their set parts.
    const QVariantMap stamp = changeStampValues(user);
    QString sets = QStringLiteral("%1 = ?, %2 = ?").arg(name, address);
    QVariantList params{QStringLiteral("Drucker 1"), QStringLiteral("0.0.0.0")};
    for (auto it = stamp.begin(); it != stamp.end(); ++it) {
        if (!columns.contains(it.key(), Qt::CaseInsensitive))
            continue;
        sets += QStringLiteral(", %1 = ?").arg(Sql::quoteIdentifier(it.key()));
        params << it.value();
    }
    // The last two parameters answer the where clause: the first column must be 1 and the trimmed
    // name the fixed text, so a row already renamed is not matched again.
    params << 1 << QStringLiteral("1450");
    // The single update runs inside this transaction; when it cannot start, its error is handed
    // back and nothing is written.
    Transaction transaction(master);
    if (!transaction.isActive()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    const QString sql = QStringLiteral("update FIL set %1 where %2 = ? and trim(%3) = ?")
                            .arg(sets, Sql::quoteIdentifier(columns[0]), name);
    // A failed update returns before the commit; the error pointer is passed on to Sql::exec.
    if (!Sql::exec(master, sql, params, error))
        return false;
    if (!transaction.commit()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    return true;
}

} // namespace ConsoleTree

} // namespace ruvo
