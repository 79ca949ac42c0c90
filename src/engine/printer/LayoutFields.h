#pragma once

#include "Layout.h"
#include "Record.h"
#include "WriterContext.h"

#include <QVariantList>

namespace ruvo {

class RecordStream;

// What a layout field may depend on besides the source row.
struct FieldContext
{
    LayoutWriter writer = LayoutWriter::D03;
    RecordFormat format;
    int runningNumber = 0;    // mode 30
    int entryNumber = 0;      // mode 34
    int sourceOffset = 0;     // the keyboard writer's second pass reads two columns further right
    int labelFieldCount = -1; // mode 29: the printed fields of the label format; -1 gives "XX"

    // Where a value that cannot go into its field is noted, under rowKey and
    // the column's name; without a writer such a value fails the field.
    WriterContext* writerContext = nullptr;
    QString rowKey{};
    QStringList columns{}; // names of the source columns by position
};

namespace LayoutFields {

// The text of one field, or false with a message for a value the mode
// cannot encode.
bool encode(const LayoutRow& field, const QVariantList& row, const FieldContext& context, QString& text,
            QString& error);

// Appends the fields of every layout row to record, with their separators
// (the section writer puts separators ahead of the record, into out).
bool append(Record& record, const Layout& layout, const QVariantList& row, const FieldContext& context,
            RecordStream& out, QString& error);

// The names of a table's columns by position, for messages.
QStringList columnNames(const QSqlDatabase& db, const QString& table);

// What names a source row in messages: its number, for the keyboard its key.
QString rowKey(const QString& table, const QVariantList& row);

} // namespace LayoutFields

} // namespace ruvo
