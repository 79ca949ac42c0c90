#pragma once

#include "RecordStream.h"
#include "base/MessageText.h"
#include "base/OptionBits.h"
#include "SendMode.h"
#include "store/RowCursor.h"

#include <QSqlDatabase>

namespace ruvo {

// What every record writer works with: the framing of the send mode, the
// stream its records go to, the databases for layouts and lookups, and the
// program options that change how texts are sent.
struct WriterContext
{
    RecordFormat format;
    RecordStream& out;
    QSqlDatabase system;
    QSqlDatabase master;
    qint64 options = 0;               // the workstation's option bits
    QString action;                   // named in messages
    QVariantList* sentKeys = nullptr; // where the article and label writers note the F1 of what they wrote
    MessageText text;                 // messages in the user's language
    QStringList* notices = nullptr;   // what the user should know of a file that was written all the same

    bool hasOption(qint64 mask) const { return ruvo::hasOption(options, mask); }

    // Stops the export with a message that names the action and the row.
    bool fail(const QVariant& rowKey, const QString& message) const;
    bool progress(qint64 done, qint64 total) const { return out.progress(done, total); }
    // Writes a finished record; one too long for its length stops the export.
    bool write(const class Record& record, const QVariant& rowKey) const;
};

// A selection of source rows and how many there are.
struct SourceRows
{
    RowCursor cursor;
    qint64 count = 0;
};

} // namespace ruvo
