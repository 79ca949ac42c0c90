#pragma once

#include <QString>
#include <QVariantList>

namespace ruvo {

// A select statement with its values bound separately.
struct BoundQuery
{
    QString sql;
    QVariantList params;

    bool isEmpty() const { return sql.isEmpty(); }
};

// What the record editor knows of each master table: its display name and
// how to select one record by its key.
namespace TableDescriptor {

// Text number of the table's display name; 0 for a table it does not know.
int TableCaptionNumber(const QString& table);

// The record of the table with the given keys; empty for a table it does
// not know. Keys are bound as numbers when they read as numbers.
BoundQuery RecordQuery(const QString& table, const QString& key1, const QString& key2 = {});

} // namespace TableDescriptor

} // namespace ruvo
