#pragma once

#include "LabelCatalogue.h"
#include "LabelField.h"
#include "LabelHeader.h"
#include "store/DbError.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <functional>

// Reading and writing a label format: its D14 row and its D16 rows.
namespace ruvo::LabelStore {

// The format's name and size; a missing row gives the default size and no
// name. stamp: when the row was last saved, to notice a save elsewhere.
bool readHeader(const QSqlDatabase& master, int number, LabelHeader& header, bool& hasRow, QString& stamp,
                DbError& error);

// Every D16 row of the format, by field number; numbers outside the slots are left out.
bool readFields(const QSqlDatabase& master, int number,
                const std::function<void(int, const LabelField&)>& take, DbError& error);

// The change stamp of the format's row now, "" when it has none.
bool currentStamp(const QSqlDatabase& master, int number, QString& stamp, DbError& error);

// The D14 row (when there is one) with Update 1 and the change stamp, the
// format's D16 rows replaced by the printed fields the catalogue lists, and
// the change flag of D14. Runs inside the caller's transaction.
bool writeRows(const QSqlDatabase& master, int number, const LabelHeader& header,
               const LabelCatalogue& catalogue, const std::function<const LabelField&(int)>& fieldOf,
               const QDateTime& now, DbError& error);

} // namespace ruvo::LabelStore
