#pragma once

#include "Encoders.h"
#include "RecordStream.h"
#include "RowList.h"
#include "SendMode.h"
#include "base/MessageText.h"
#include "base/OptionBits.h"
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
    MessageText text{};               // messages in the user's language
    QStringList* notices = nullptr;   // what the user should know of a file that was written all the same

    // Rows whose values cannot go into their fields. A writer goes on through
    // its rows to name them all, writes nothing more, and fails once at its
    // end (finish), so the user can fix every row at once.
    RowList problems{};
    // Rows of the current action in which characters the printer lacks became "?".
    RowList replaced{};
    QString replacedAction{};
    qint64 replacedSeen = 0;
    qsizetype noticeLine = -1; // the line of this action in notices

    bool hasOption(qint64 mask) const { return ruvo::hasOption(options, mask); }

    // Stops the export with a message that names the action and the row.
    bool fail(const QVariant& rowKey, const QString& message) const;
    bool progress(qint64 done, qint64 total) const { return out.progress(done, total); }
    // Writes a finished record; one too long for its length stops the export.
    // Once a row has a problem nothing more is written.
    bool write(const class Record& record, const QVariant& rowKey);

    // Notes that the value of column in row rowKey cannot go into its field
    // of width characters.
    void problem(const QString& rowKey, const QString& column, FieldFault fault, int width = 0);
    bool hasProblems() const { return !problems.isEmpty(); }
    // Ends a writer: false with one message naming every row with a problem,
    // and a notice of the rows whose characters became "?".
    bool finish();
};

// A selection of source rows and how many there are.
struct SourceRows
{
    RowCursor cursor;
    qint64 count = 0;
};

} // namespace ruvo
