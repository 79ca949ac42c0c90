#pragma once

#include "masterdata/FieldInfo.h"
#include "masterdata/GridLayout.h"
#include "masterdata/TableDescriptor.h"

#include <QDate>
#include <QSqlDatabase>
#include <functional>

namespace ruvo {

// The sales totals the grid report view shows: which tables it offers, when
// it asks for dates, which columns it shows and adds up, and the statement
// it runs on the sales database.
namespace SalesReport {

using TextOf = std::function<QString(int)>;

// "T01 Total aktuell" .. "Z04 Mehrwertsteuer gespeichert", in the order offered.
QStringList choiceItems(const TextOf& textOf);
// Whether table is one of the sales tables offered.
bool isTable(const QString& table);
// The table of a choice: its first word.
QString tableOf(const QString& item);

// Whether the date range shows once table is chosen: the current totals have
// no date, the stored ones by day do, and the VAT totals leave it as it was.
bool showsDateRange(const QString& table, bool shownBefore);
// Whether the statement of table is bounded by the date range.
bool hasDateCondition(const QString& table);

// The catalogue's fields of table with the sales database's column choice
// (its SETI row: one entry per field, -1 shows it) put into their colshow;
// without a choice the catalogue's own colshow stays.
QList<FieldInfo> chosenFields(const QSqlDatabase& sales, const QString& table, QList<FieldInfo> fields);

// The grid's columns as the console sets them up, with the sales tables' own
// value list of the unit and the columns each table adds up per group.
GridLayout layout(const QString& table, QList<FieldInfo> fields, const QSqlDatabase& master,
                  const TextOf& textOf);

// The select of layout's columns from table; the tables with a date
// condition take the rows of the days from .. to, latest first.
BoundQuery statement(const QString& table, const GridLayout& layout, const QDate& from, const QDate& to);

} // namespace SalesReport

} // namespace ruvo
