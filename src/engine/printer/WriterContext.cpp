/*
 * Passes a writer's records to the stream and keeps two per-action row lists. Once problem has
 * noted a row, write writes nothing more. write also notes the rows in which the code page
 * replaced characters, by comparing replacement counters. finish ends each writer: it updates the
 * action's notice line and turns the collected problems into a single failure.
 */
#include "WriterContext.h"

#include "Record.h"

namespace ruvo {

bool WriterContext::fail(const QVariant& rowKey, const QString& message) const
{
    out.fail(QStringLiteral("%1, row %2: %3").arg(action, rowKey.toString(), message));
    return false;
}

bool WriterContext::write(const Record& record, const QVariant& rowKey)
{
    // After the first problem every record is skipped, yet write still reports success unless the
    // stream has already failed, so the writer goes on and collects the remaining rows.
    if (!problems.isEmpty())
        return !out.failed(); // the export fails at the writer's end; nothing goes out before
    if (!record.writeTo(out))
        return fail(rowKey, record.overlongMessage());
    // The stream and the OEM encoder count replacements cumulatively, so a rise since the last
    // record means this row lost characters. The row list starts over when the action changes.
    const qint64 seen = out.replaced() + (format.oem ? format.oem->replaced() : 0);
    if (seen != replacedSeen) {
        replacedSeen = seen;
        if (replacedAction != action) {
            replaced.clear();
            replacedAction = action;
            noticeLine = -1;
        }
        replaced.add(rowKey.toString());
    }
    return !out.failed();
}

void WriterContext::problem(const QString& rowKey, const QString& column, FieldFault fault, int width)
{
    int number = 0;
    switch (fault) {
    case FieldFault::None:
        return;
    case FieldFault::TooWide:
        number = 3201;
        break;
    case FieldFault::Negative:
        number = 3202;
        break;
    case FieldFault::NotFinite:
        number = 3203;
        break;
    case FieldFault::NotNumber:
        number = 3204;
        break;
    case FieldFault::OutOfRange:
        number = 3205;
        break;
    case FieldFault::ControlCharacter:
        number = 3206;
        break;
    case FieldFault::Empty:
        number = 3209;
        break;
    }
    // The message number is picked per fault, with the column and width as its arguments; None
    // returns before anything is added.
    problems.add(rowKey, text(number, {column, QString::number(width)}));
}

bool WriterContext::finish()
{
    if (notices && !replaced.isEmpty() && replacedAction == action) {
        const QString line = text(3208, {action, replaced.describe(text)});
        // A second finish for the same action overwrites the notice line it added before instead
        // of adding another.
        if (noticeLine >= 0 && noticeLine < notices->size()) {
            (*notices)[noticeLine] = line;
        } else {
            noticeLine = notices->size();
            notices->append(line);
        }
    }
    if (problems.isEmpty())
        return !out.failed();
    out.fail(text(3200, {action, problems.describe(text)}));
    // Cleared after the failure, so the same rows are not reported again by a later finish.
    problems.clear();
    return false;
}

} // namespace ruvo
