#pragma once

#include "TableDescriptor.h"

#include <QSqlDatabase>

namespace ruvo {

// The statements behind the console's grid: the select of a table and the
// search condition of the tables that can be searched.
namespace ConsoleQuery {

// Articles, ingredient codes and customers have a search box.
bool hasSearch(const QString& table);

// The text a search runs with, from what the box holds: fewer than two
// characters search for nothing, so a single key press shows everything.
QString searchText(const QString& boxText);

// The condition a search text gives: a number above 0 shows the rows from
// that number on (F1 >= number); any other text the rows whose name (F2)
// holds it, without regard to case and taken literally; "" or "*" alone
// every row (an empty condition). With the database the grid reads, a text
// of three characters or more finds its rows through the table's name index
// where the database has one; the rows are the same.
BoundQuery ShowSearch(const QString& table, const QString& text, const QSqlDatabase& db = {});

// Whether a cell of the grid holds the value a row is looked for by, as
// after a save: a number equals as a number (12 finds a cell of 12.0, an
// empty cell never), any other text the cell's text, blanks around either aside.
bool matches(const QVariant& value, const QString& wanted);

// The grid's statement: the select list (or every column when it is empty)
// of table; label fields and operators in key order, the searchable tables
// with their condition in number order.
BoundQuery LoadGrid(const QString& table, const QString& selectList, const BoundQuery& condition = {});

// Gives the connection the case folding a search by name uses; SQLite's own
// lower() knows only ASCII letters. Call once for each connection a search
// runs on; false when the connection is not SQLite's.
bool prepareConnection(const QSqlDatabase& db);

} // namespace ConsoleQuery

} // namespace ruvo
