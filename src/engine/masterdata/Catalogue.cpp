/*
 * Reads the catalogue rows of the system database's "data" and "field" tables into CatalogueNode
 * and FieldInfo values. A RowReader is built for each row that next() returns and looks each
 * column up by name, so column order and missing columns do not matter. buildTree then drops the
 * rows the console does not show and numbers the rest for the tree. databaseFromNumber turns a
 * tag's database number into the enum.
 */
#include "Catalogue.h"

#include "store/Sql.h"

#include <QSqlRecord>

namespace ruvo::Catalogue {

namespace {

// Columns are looked up by name without regard to case; a column a
// catalogue lacks reads as empty.
class RowReader
{
public:
    // Holds a reference to the query, so a reader is only valid while its query lives and stays on
    // the same row; the loops below build a new one for every row.
    explicit RowReader(const QSqlQuery& query) : m_query(query), m_record(query.record()) {}

    QVariant value(const char* name) const
    {
        // indexOf returns -1 for a column the result lacks. The null QVariant then reads as ""
        // from text(), 0 from number() and false from flag().
        const int i = m_record.indexOf(QLatin1String(name));
        return i < 0 ? QVariant() : m_query.value(i);
    }
    QString text(const char* name) const { return value(name).toString(); }
    int number(const char* name) const { return value(name).toInt(); }
    // -1 and 1 are true; null is false.
    bool flag(const char* name) const { return value(name).toInt() != 0; }

private:
    const QSqlQuery& m_query;
    QSqlRecord m_record;
};

CatalogueNode nodeFromRow(const RowReader& row)
{
    CatalogueNode node;
    node.folge = row.number("folge");
    node.show = row.flag("Show");
    node.nameNumber = row.number("Name");
    node.table = row.text("Table");
    // A null Icon and a missing Icon column both give "tabelle". An Icon that is empty but not
    // null is kept as "".
    node.icon = row.value("Icon").isNull() ? QStringLiteral("tabelle") : row.text("Icon");
    node.parentIndex = row.number("parentindex");
    node.art = row.number("Art");
    node.link = row.text("link");
    node.mainTable = row.flag("maintable");
    node.gtable = row.text("gtable");
    return node;
}

// Returns one node per row the query yields, in the order the sql sets. error may be nullptr and
// is handed to Sql::select unchanged.
QList<CatalogueNode> readNodeQuery(const QSqlDatabase& system, const QString& sql, const QVariantList& params,
                                   DbError* error)
{
    QList<CatalogueNode> nodes;
    QSqlQuery query = Sql::select(system, sql, params, error);
    while (query.next())
        nodes << nodeFromRow(RowReader(query));
    return nodes;
}

FieldInfo fieldFromRow(const RowReader& row)
{
    FieldInfo f;
    f.table = row.text("table");
    f.fieldnr = row.number("fieldnr");
    f.colshow = row.flag("colshow");
    f.dbfname = row.text("dbfname");
    f.colalign = row.number("colalign");
    f.nameNumber = row.number("Name");
    f.type = row.number("Type");
    f.group = row.number("Group");
    f.groupsort = row.number("groupsort");
    f.colw = row.number("colw");
    f.colsort = row.number("colsort");
    f.valueList = row.flag("ValueList");
    f.valuetable = row.text("valuetable");
    f.edit = row.flag("edit");
    f.la = row.number("la");
    f.cl = row.number("cl");
    f.ct = row.number("ct");
    f.length = row.number("length");
    f.defaultValue = row.text("default");
    f.flag = row.text("flag");
    f.linkItem = row.text("LinkItem");
    f.locked = row.flag("Locked");
    f.lockedNew = row.flag("LockedNeu");
    f.button = row.number("Button");
    f.btext = row.text("btext");
    f.bl = row.number("bl");
    f.bt = row.number("bt");
    f.required = row.flag("required");
    f.index = row.flag("Index");
    f.showInGrid = row.flag("showingrid");
    f.gridColHeader = row.number("gridcolheader");
    return f;
}

} // namespace

QList<CatalogueNode> readNodes(const QSqlDatabase& system, DbError* error)
{
    return readNodeQuery(system, QStringLiteral("select * from data order by folge"), {}, error);
}

bool readNode(const QSqlDatabase& system, const QString& table, CatalogueNode& node)
{
    // Errors are not collected here, so false only says that no row was read. When several rows
    // name the table, the first one wins.
    const QList<CatalogueNode> nodes =
        readNodeQuery(system, QStringLiteral("select * from data where \"Table\" = ?"), {table}, nullptr);
    if (nodes.isEmpty())
        return false;
    node = nodes.first();
    return true;
}

QList<CatalogueNode> readMainTables(const QSqlDatabase& system)
{
    // The filter matches the stored value -1 exactly.
    return readNodeQuery(system, QStringLiteral("select * from data where maintable = -1 order by folge"), {},
                         nullptr);
}

QList<TreeNode> buildTree(const QList<CatalogueNode>& nodes, bool multiPrinter)
{
    QList<TreeNode> tree;
    for (const CatalogueNode& node : nodes) {
        // Skipped rows take no index, so the indexes count only created nodes. Rows with art other
        // than 0 are kept only when multiPrinter is set.
        if (!node.show || (node.art != 0 && !multiPrinter))
            continue;
        // The root comes first with index 1; the rows follow from 2 on.
        const int index = int(tree.size()) + 2;
        // A parent that names no node created before hangs the node under the root.
        const int parent = node.parentIndex >= 1 && node.parentIndex < index ? node.parentIndex : RootIndex;
        // Example: the kept nodes get indexes 2, 3 and 4. The third (index 4) with parentIndex 3
        // hangs under the second; with parentIndex 0 or 4 it hangs under the root.
        tree << TreeNode{node, index, parent};
    }
    return tree;
}

QList<FieldInfo> readFields(const QSqlDatabase& system, const QString& table, DbError* error)
{
    QList<FieldInfo> fields;
    // "table" is quoted as an identifier; the rows come back ordered by fieldnr.
    QSqlQuery query = Sql::select(
        system, QStringLiteral("select * from field where \"table\" = ? order by fieldnr"), {table}, error);
    while (query.next())
        fields << fieldFromRow(RowReader(query));
    return fields;
}

// Only 1 and 3 pick System and Sales; 2, 0 and every other number give Master.
DatabaseNumber databaseFromNumber(int number)
{
    if (number == 1)
        return DatabaseNumber::System;
    if (number == 3)
        return DatabaseNumber::Sales;
    return DatabaseNumber::Master;
}

} // namespace ruvo::Catalogue
