/*
 * Sends the rows of a table as printer records built from the layout named after context.action.
 * Each writer loads that layout and returns true without writing when the layout has no rows. It
 * binds a FieldContext to the WriterContext and lets LayoutFields::append add each row's fields to
 * a Record carrying the writer's code. Finished records go to context.write with a key, progress
 * is reported per row, and finish runs at the end.
 */
#include "LayoutWriters.h"

#include "LayoutFields.h"
#include "Record.h"

namespace ruvo::LayoutWriters {

namespace {

const QString RecordCodeD01 = QStringLiteral("5A00");

// Binding the writer context means values that do not fit are noted as problems rather than
// stopping the writer; the column names come from the master database table named by the action.
FieldContext fieldContext(WriterContext& context, LayoutWriter writer)
{
    FieldContext fields{writer, context.format};
    fields.writerContext = &context;
    fields.columns = LayoutFields::columnNames(context.master, context.action);
    return fields;
}

// Rows go into records of a fixed number of rows; firstRecordRows rows in the
// first record, all further rows in the second (the printer tables hold no
// more than that).
bool writeSplit(WriterContext& context, SourceRows& rows, LayoutWriter writer, const QString& code,
                int firstRecordRows, bool runningNumbers)
{
    const Layout layout = Layout::load(context.system, context.action);
    if (layout.isEmpty())
        return true;
    FieldContext fields = fieldContext(context, writer);
    Record record(context.format, code);
    qint64 done = 0;
    QString error;
    while (rows.cursor.next()) {
        ++done;
        const QVariantList row = rows.cursor.values();
        fields.rowKey = LayoutFields::rowKey(context.action, row);
        // With firstRecordRows 8 (D03), rows 1 to 8 fill the first record, and row 9 writes it,
        // keyed by that row's first column, before the second record starts. With 0 (D12) every
        // row goes into a single record.
        if (firstRecordRows > 0 && done == firstRecordRows + 1) {
            if (!context.write(record, row.value(0)))
                return false;
            record = Record(context.format, code);
        }
        if (runningNumbers)
            fields.runningNumber = int(done);
        if (!LayoutFields::append(record, layout, row, fields, context.out, error))
            return context.fail(row.value(0), error);
        if (!context.progress(done, rows.count))
            return false;
    }
    // No rows means no record is written, but finish still runs. Otherwise the last record is
    // keyed by the row count, and finish runs only after it is written.
    return (done == 0 || context.write(record, done)) && context.finish();
}

} // namespace

bool OutputD03(WriterContext& context, SourceRows& rows)
{
    return writeSplit(context, rows, LayoutWriter::D03, QStringLiteral("Z300"), 8, false);
}

bool OutputD12(WriterContext& context, SourceRows& rows)
{
    return writeSplit(context, rows, LayoutWriter::D12, QStringLiteral("Z600"), 0, false);
}

bool OutputD13(WriterContext& context, SourceRows& rows)
{
    return writeSplit(context, rows, LayoutWriter::D13, QStringLiteral("Z100"), 5, true);
}

bool OutputD15(WriterContext& context, SourceRows& rows)
{
    return writeSplit(context, rows, LayoutWriter::D15, QStringLiteral("Z500"), 5, false);
}

bool OutputD21(WriterContext& context, SourceRows& rows)
{
    const Layout layout = Layout::load(context.system, context.action);
    if (layout.isEmpty())
        return true;
    FieldContext fields = fieldContext(context, LayoutWriter::D21);
    Record record(context.format, QStringLiteral("4O00"));
    qint64 done = 0;
    QString error;
    // Four rows make a record; an incomplete last group and rows after the
    // 20th are not sent.
    while (rows.cursor.next() && done < 20) {
        ++done;
        // The record restarts at rows 1, 5, 9 and so on, and is written at rows 4, 8 and so on.
        // With 10 rows two records go out and rows 9 and 10 stay unsent.
        if (done % 4 == 1)
            record = Record(context.format, QStringLiteral("4O00"));
        fields.runningNumber = int(done);
        const QVariantList row = rows.cursor.values();
        fields.rowKey = LayoutFields::rowKey(context.action, row);
        if (!LayoutFields::append(record, layout, row, fields, context.out, error))
            return context.fail(row.value(0), error);
        if (done % 4 == 0 && !context.write(record, row.value(0)))
            return false;
        if (!context.progress(done, rows.count))
            return false;
    }
    return context.finish();
}

bool OutputD01(WriterContext& context, SourceRows& rows)
{
    const Layout layout = Layout::load(context.system, context.action);
    if (layout.isEmpty())
        return true;
    // Each row gives two entries: one in a first pass over the rows and one in
    // a second pass from the first row again, two columns further right.
    QList<QVariantList> firstRows;
    while (firstRows.size() < 32 && rows.cursor.next())
        firstRows << rows.cursor.values();
    if (firstRows.isEmpty())
        return true;
    // Only a full 32 rows give the second pass: 32 rows make 64 entries, while 20 rows make 20, so
    // with fewer rows entry never passes 32.
    const int entries = firstRows.size() == 32 ? 64 : int(firstRows.size());

    FieldContext fields = fieldContext(context, LayoutWriter::D01);
    Record record(context.format, RecordCodeD01);
    QString error;
    for (int entry = 1; entry <= entries; ++entry) {
        // A new record starts before entries 14, 27, 40 and 53, so records hold 13 entries and the
        // last of 64 holds 12. Each full record is keyed by the number of its last entry.
        if (entry == 14 || entry == 27 || entry == 40 || entry == 53) {
            if (!context.write(record, entry - 1))
                return false;
            record = Record(context.format, RecordCodeD01);
        }
        const bool secondPass = entry > 32;
        // Entries 33 to 64 reuse rows 1 to 32 with the source columns shifted two to the right;
        // entryNumber feeds mode 34.
        const QVariantList& row = firstRows[(entry - 1) % 32];
        fields.entryNumber = entry;
        fields.sourceOffset = secondPass ? 2 : 0;
        fields.rowKey = LayoutFields::rowKey(context.action, row);
        if (!LayoutFields::append(record, layout, row, fields, context.out, error))
            return context.fail(row.value(0), error);
        if (!context.progress(entry, entries))
            return false;
    }
    return context.write(record, entries) && context.finish();
}

} // namespace ruvo::LayoutWriters
