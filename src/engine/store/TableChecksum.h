#pragma once

#include "DbError.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QStringList>

namespace ruvo {

// A table's rows summed up so that the same rows give the same sum in an
// SQLite file and on a server: the rows in rowid order, each value in one
// canonical text (a whole number without a fraction whichever type holds it,
// other numbers in their shortest exact form, texts escaped, binary data in
// hex, NULL marked), hashed with SHA-256. The row number counts too: the
// engine finds rows by it.
class TableChecksum
{
public:
    struct Sum
    {
        qint64 rows = 0;
        QByteArray hash; // hex
        bool operator==(const Sum& other) const = default;
    };

    // The columns in the order given (the copy's order on both sides).
    static bool compute(const QSqlDatabase& db, const QString& table, const QStringList& columns, Sum& out,
                        DbError& error);

    // The canonical text of one value.
    static QString canonical(const QVariant& value);
};

} // namespace ruvo
