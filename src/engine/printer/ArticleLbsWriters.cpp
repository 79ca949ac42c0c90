/*
 * Writes the LBS article records from layouts. Each writer loads its layout from the system
 * database, walks the source rows through the cursor, encodes each row's fields into records with
 * LayoutFields, hands the records to the WriterContext and reports progress. A missing layout
 * writes nothing and counts as success. An encoding error stops the writer through context.fail,
 * while a control character in a text is only reported as a problem and writing goes on. Only a
 * run that gets through every row ends with context.finish().
 */
#include "ArticleLbsWriters.h"

#include "ArticleTexts.h"
#include "Encoders.h"
#include "LayoutFields.h"
#include "Record.h"

namespace ruvo::ArticleLbsWriters {

namespace {

// Checks each layout field's mode against what the writer accepts. The first field it refuses
// fails the whole output, naming its field number and mode.
bool checkModes(WriterContext& context, const Layout& layout, LayoutWriter writer, const QVariant& rowKey)
{
    for (const LayoutRow& field : layout.rows) {
        if (!acceptsMode(writer, field.mode, field.constant))
            return context.fail(rowKey, QStringLiteral("field %1: format %2 is not allowed in this record")
                                            .arg(field.fieldnr)
                                            .arg(field.mode));
    }
    return true;
}

FieldContext fieldContext(WriterContext& context, LayoutWriter writer)
{
    FieldContext fields{writer, context.format};
    fields.writerContext = &context;
    // The D05 column names let a fault be reported by column name instead of by position.
    fields.columns = LayoutFields::columnNames(context.master, QStringLiteral("D05"));
    return fields;
}

// The ingredient texts of these records lose their line breaks on the way;
// any other control character would break the record.
void checkText(WriterContext& context, const FieldContext& fields, const QString& text, int position)
{
    if (Encoders::hasControlCharacter(text, true))
        context.problem(fields.rowKey, fields.columns.value(position), FieldFault::ControlCharacter);
}

QString textAt(const QVariantList& row, int position)
{
    const QVariant value = row.value(position);
    return value.isNull() ? QString() : value.toString();
}

} // namespace

bool OutputD05L(WriterContext& context, SourceRows& rows, const QString& layoutName)
{
    const Layout layout = Layout::load(context.system, layoutName);
    if (layout.isEmpty())
        return true;
    FieldContext fields = fieldContext(context, LayoutWriter::D05L);
    QString error;
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        const QVariantList row = rows.cursor.values();
        // The first column's text identifies the row in every fault reported for it.
        fields.rowKey = row.value(0).toString();
        Record record(context.format, QStringLiteral("X100B"));
        // The first encoding error ends the whole writer, with the row's key.
        if (!LayoutFields::append(record, layout, row, fields, context.out, error))
            return context.fail(row.value(0), error);
        // A failed write or a false from progress ends the output without finish().
        if (!context.write(record, row.value(0)) || !context.progress(done, rows.count))
            return false;
    }
    return context.finish();
}

bool OutputD05X(WriterContext& context, SourceRows& rows)
{
    const Layout layout = Layout::load(context.system, QStringLiteral("D05X"));
    if (layout.isEmpty())
        return true;
    FieldContext fields = fieldContext(context, LayoutWriter::D05X);
    QString error;
    QString field;
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        const QVariantList row = rows.cursor.values();
        // checkModes reads only the layout, so every row gets the same answer: either the first
        // row fails or none does.
        if (!checkModes(context, layout, LayoutWriter::D05X, row.value(0)))
            return false;
        // A 1-based count of the rows read so far.
        fields.runningNumber = int(done);
        fields.rowKey = row.value(0).toString();
        QString key;
        QString texts[3];
        for (const LayoutRow& layoutRow : layout.rows) {
            // Modes 321 to 323 fill text slots 0 to 2 instead of joining the key; for example,
            // mode 322 goes to texts[1]. A null text becomes blanks of the field's width, and any
            // other text is converted and fitted to 48 positions.
            if (!layoutRow.constant && layoutRow.mode >= 321 && layoutRow.mode <= 323) {
                const QVariant value = row.value(layoutRow.source);
                if (!value.isNull())
                    checkText(context, fields, value.toString(), layoutRow.source);
                texts[layoutRow.mode - 321] =
                    value.isNull() ? QString(layoutRow.width, u' ')
                                   : Encoders::TextField(ArticleTexts::ConvIng(value.toString()), 48, false,
                                                         context.format.oem);
                continue;
            }
            if (!LayoutFields::encode(layoutRow, row, fields, field, error))
                return context.fail(row.value(0), error);
            // Every other field, constant or not, is encoded and joined into the key that leads
            // each text in both records.
            key += field;
        }
        Record first(context.format, QStringLiteral("X200"));
        // The first X200 carries texts 1 and 2, each after the key and its number; the second
        // carries text 3, so each article gives two records.
        first << key << QStringLiteral("1") << texts[0] << key << QStringLiteral("2") << texts[1];
        Record second(context.format, QStringLiteral("X200"));
        second << key << QStringLiteral("3") << texts[2];
        if (!context.write(first, row.value(0)) || !context.write(second, row.value(0)) ||
            !context.progress(done, rows.count))
            return false;
    }
    return context.finish();
}

bool OutputD05Y(WriterContext& context, SourceRows& rows)
{
    const Layout layout = Layout::load(context.system, QStringLiteral("D05Y"));
    if (layout.isEmpty())
        return true;
    FieldContext fields = fieldContext(context, LayoutWriter::D05Y);
    QString error;
    QString field;
    qint64 done = 0;
    constexpr int FirstText = 13; // F14
    while (rows.cursor.next()) {
        ++done;
        const QVariantList row = rows.cursor.values();
        // Articles without a first text line are skipped before any check. done still counts them,
        // so progress is measured against rows.count.
        if (textAt(row, FirstText).isEmpty())
            continue;
        if (!checkModes(context, layout, LayoutWriter::D05Y, row.value(0)))
            return false;
        fields.rowKey = row.value(0).toString();
        // Each text column is converted once per article, then cut into the five records.
        QHash<int, QString> converted;
        // Five records per article; runningNumber passes j, from 1 to 5, into the encoded fields.
        for (int j = 1; j <= 5; ++j) {
            fields.runningNumber = j;
            Record record(context.format, QStringLiteral("XB00"));
            for (const LayoutRow& layoutRow : layout.rows) {
                if (!layoutRow.constant && layoutRow.mode == 32) {
                    const QVariant value = row.value(layoutRow.source);
                    if (value.isNull()) {
                        record << QString(layoutRow.width, u' ');
                        continue;
                    }
                    // The control-character check also runs only once per column.
                    if (!converted.contains(layoutRow.source)) {
                        checkText(context, fields, value.toString(), layoutRow.source);
                        converted.insert(layoutRow.source, ArticleTexts::ConvIng1(value.toString()));
                    }
                    // Record j takes the j-th slice of width characters: with width 112, j=1 gives
                    // positions 0 to 111 and j=5 gives 448 to 559. The slice is then fitted to 112
                    // positions, or to 64 in the fifth record.
                    const QString piece =
                        converted[layoutRow.source].mid(layoutRow.width * (j - 1), layoutRow.width);
                    record << Encoders::TextField(piece, j < 5 ? 112 : 64, true, context.format.oem);
                } else if (!layoutRow.constant && layoutRow.mode == 33) {
                    // Mode 33 writes the length the text slice was fitted to: "112" in records 1
                    // to 4 and "064" in the fifth.
                    record << (j < 5 ? QStringLiteral("112") : QStringLiteral("064"));
                } else {
                    if (!LayoutFields::encode(layoutRow, row, fields, field, error))
                        return context.fail(row.value(0), error);
                    record << field;
                }
            }
            if (!context.write(record, row.value(0)))
                return false;
        }
        // Progress is reported once per article, after all five of its records.
        if (!context.progress(done, rows.count))
            return false;
    }
    return context.finish();
}

} // namespace ruvo::ArticleLbsWriters
