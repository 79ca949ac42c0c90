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

enum class Outcome
{
    Saved,
    ChangedElsewhere, // the format's row was saved elsewhere since it was read
    Failed
};

// The format's name and size; a missing row gives the default size and no
// name. stamp: when the row was last saved, to notice a save elsewhere.
bool readHeader(const QSqlDatabase& master, int number, LabelHeader& header, bool& hasRow, QString& stamp,
                DbError& error);

// Every D16 row of the format, by field number; numbers outside the slots are left out.
bool readFields(const QSqlDatabase& master, int number,
                const std::function<void(int, const LabelField&)>& take, DbError& error);

// The D14 row (when there is one) with Update 1 and the change stamp, the
// format's D16 rows replaced by the printed fields the catalogue lists, and
// the change flag of D14: all or nothing. Unless overwrite is set, a row
// whose stamp is no longer the one read (stamp) is left alone
// (ChangedElsewhere); after a save stamp holds what the save wrote.
Outcome write(const QSqlDatabase& master, int number, const LabelHeader& header,
              const LabelCatalogue& catalogue, const std::function<const LabelField&(int)>& fieldOf,
              const QDateTime& now, bool overwrite, QString& stamp, DbError& error);

} // namespace ruvo::LabelStore
