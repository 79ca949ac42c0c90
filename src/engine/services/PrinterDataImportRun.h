#pragma once

#include "base/BackgroundRun.h"
#include "maintenance/PrinterDataImport.h"

#include <QObject>

namespace ruvo {

class AppContext;

// The import window's run: imports the ticked tables of a printer data file
// one after the other on a thread of its own, with connections of its own,
// so the window keeps drawing its bar and hears its cancel button. Every
// signal arrives on the thread that started the run.
class PrinterDataImportRun : public QObject
{
    Q_OBJECT

public:
    explicit PrinterDataImportRun(AppContext& context, QObject* parent = nullptr);

    // Starts the import of tables from the file at path; false while a run goes on.
    bool start(const QString& path, const QStringList& tables);
    // The table being read stays as it was, and no further table is read.
    void cancel() { m_run.cancel(); }
    bool isRunning() const { return m_run.isRunning(); }

Q_SIGNALS:
    void tableStarted(const QString& table);
    void tableFinished(const ruvo::TableImport& result);
    // Bytes of the file read for the table being imported.
    void progressChanged(qint64 done, qint64 total);
    void finished();

private:
    AppContext& m_context;
    BackgroundRun m_run; // last: it waits for its work before the rest goes
};

} // namespace ruvo
