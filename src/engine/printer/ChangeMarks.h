#pragma once

#include "store/DbError.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QVariantList>

namespace ruvo {

// A row marked as changed, with the stamp of its last save as read before
// a transfer.
struct MarkedRow
{
    QVariant key; // F1
    QVariant changeDate;
    QVariant changeTime;
};

namespace ChangeMarks {

// The rows of table whose "Update" mark is set, with their change stamps.
QList<MarkedRow> markedRows(const QSqlDatabase& master, const QString& table, DbError* error = nullptr);

// Of the rows marked when a transfer read them, those it sent. A row stamped
// in the very second of reading may have been saved again in that second
// with the same stamp: it keeps its mark and goes out again next time.
QList<MarkedRow> clearable(const QList<MarkedRow>& marked, const QVariantList& sentKeys,
                           const QDateTime& readAt);

// After a delivery, in one transaction: the marks of the delivered rows
// that are unchanged since they were read (same stamp), and the table's
// change flag in UPD when no row of it is marked any more.
bool ClearUPDFlag(const QSqlDatabase& master, const QString& table, const QList<MarkedRow>& delivered,
                  DbError* error = nullptr);

} // namespace ChangeMarks

} // namespace ruvo
