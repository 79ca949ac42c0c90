#pragma once

#include "store/DbError.h"

#include <QSqlDatabase>
#include <QVariantList>

namespace ruvo::ChangeMarks {

// After a delivery: the table's change flag in UPD is cleared, and the
// change mark of exactly the delivered rows (by F1). Rows changed but not
// delivered keep their marks, so the next send of changed rows finds them.
bool ClearUPDFlag(const QSqlDatabase& master, const QString& table, const QVariantList& deliveredKeys,
                  DbError* error = nullptr);

} // namespace ruvo::ChangeMarks
