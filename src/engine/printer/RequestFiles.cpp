/*
 * Writes the tx.txt of one phase of a data request through a RecordStream in code page 1252, using
 * the master database for the operator records. The result goes to a QSaveFile, so the old file is
 * replaced only when everything was written. The first phase writes the X00 request line or
 * deselects every operator for Z01 and Z02. The second phase writes the closing key record and,
 * for Z01 and Z02, the operators from table D17 in F1 order.
 */
#include "RequestFiles.h"

#include "CodePage.h"
#include "KeyRecords.h"
#include "WriterContext.h"
#include "store/RowCursor.h"

#include <QSaveFile>

namespace ruvo::RequestFiles {

bool isRequest(const QString& name)
{
    return name == QLatin1String("X00") || name == QLatin1String("Z00") || name == QLatin1String("Z01") ||
           name == QLatin1String("Z02");
}

bool write(const QString& path, const QString& request, int phase, const QSqlDatabase& master, QString& error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    RecordStream out(&file, CodePage::byNumber(1252));
    WriterContext context{RecordFormat{}, out, {}, master, 0, request};
    const bool operators = request == QLatin1String("Z01") || request == QLatin1String("Z02");
    const auto writeOperators = [&](bool deselect) {
        SourceRows rows;
        rows.cursor = RowCursor(master, QStringLiteral("select * from D17 order by F1"));
        return KeyRecords::OutputD17(context, rows, deselect);
    };
    // In phase 0, Z00 writes nothing, so its file is committed empty.
    if (phase == 0) {
        if (request == QLatin1String("X00"))
            out.write(KeyRecords::OutputX00());
        else if (operators)
            writeOperators(true);
    } else {
        out.write(KeyRecords::closingKeyRecord());
        if (operators)
            writeOperators(false);
    }
    // Commit runs only after a successful flush. The stream's own error is reported in preference
    // to the file's.
    if (!out.flush() || !file.commit()) {
        error = out.error().isEmpty()
                    ? QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString())
                    : out.error();
        return false;
    }
    return true;
}

} // namespace ruvo::RequestFiles
