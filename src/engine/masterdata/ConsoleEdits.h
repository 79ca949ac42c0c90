#pragma once

#include "store/DbError.h"

#include <QList>
#include <QSqlDatabase>

namespace ruvo {

// The console's copies and deletes of master rows. Each runs in one
// transaction and stamps the rows it writes, so a failure part-way leaves
// the target as it was.
namespace ConsoleEdits {

enum class Result
{
    Done,
    NothingToDo,   // a number 0, or a table without the operation
    MissingSource, // the row to copy from does not exist
    TargetExists,  // the row to copy to exists already
    MissingTarget, // the label format to copy into has no row of its own
    InvalidTarget, // not a user label format, or the source itself
    Failed         // the database refused; see error
};

struct Outcome
{
    Result result = Result::NothingToDo;
    DbError error;

    bool done() const { return result == Result::Done; }
};

// The formats a label format can be copied to: every user format but itself.
QList<int> labelTargets(int source);

// Replaces the fields (D16) of format target by those of source and takes
// over the source's label size (D14).
Outcome copyLabelFormat(const QSqlDatabase& master, int source, int target, const QString& user = {});

// Tables whose rows the console copies: articles, recipes and notes.
bool canCopyRecord(const QString& table);
// Adds row target of table as a copy of row source; refuses a missing source
// and an existing target. Numbers are the leading numbers of the fields.
Outcome copyRecord(const QSqlDatabase& master, const QString& table, double source, double target,
                   const QString& user = {});

// Articles are deleted; a logo keeps its row and loses its picture. Other
// tables: nothing.
bool canDelete(const QString& table);
Outcome DeleteRecord(const QSqlDatabase& master, const QString& table, double key, const QString& user = {});

} // namespace ConsoleEdits

} // namespace ruvo
