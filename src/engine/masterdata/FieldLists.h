#pragma once

#include "FieldInfo.h"

#include <QSqlDatabase>
#include <QVariant>
#include <functional>

namespace ruvo {

// One entry of a drop-down list or a check list of the record editor.
struct ListEntry
{
    QString text;
    QVariant value;        // what is stored when the entry is chosen
    bool checkable = true; // "." entries of fixed check lists cannot be checked
};

// The entries of the list fields, from the parameters in the field's "flag".
namespace FieldLists {

using TextOf = std::function<QString(int)>;

// Type 3: "value;text;value;text..." with `length` pairs.
QList<ListEntry> fixedPairs(const FieldInfo& field, const TextOf& textOf);
// The entry whose value equals value; else the first (0), or -1 for none.
int selectFixedPair(const QList<ListEntry>& entries, double value);

// Types 2 and 15: "table;text column;key column;empty entry".
struct TableListParams
{
    QString table;
    int textColumn = 0;
    int keyColumn = 0;
    bool emptyEntry = false;
};
TableListParams parseTableList(const QString& flag);
QList<ListEntry> tableEntries(const FieldInfo& field, const QSqlDatabase& master, const QSqlDatabase& system,
                              const TextOf& textOf);
// Matches by the entry's text (text column 0) or its leading number; else
// the empty entry when there is one, else -1.
int selectTableEntry(const QList<ListEntry>& entries, const TableListParams& params, const QString& value);

// Type 21: texts separated by ";", `length` entries.
QList<ListEntry> fixedChecks(const FieldInfo& field, const TextOf& textOf);
// Type 24: "a;b;c;column;format;divisor" over the rows of "select * from abc".
QList<ListEntry> tableChecks(const FieldInfo& field, const QSqlDatabase& master);
// Type 27: the eight VAT rates of store 1.
QList<ListEntry> vatChecks(const FieldInfo& field, const QSqlDatabase& master, QChar decimal);

} // namespace FieldLists

} // namespace ruvo
