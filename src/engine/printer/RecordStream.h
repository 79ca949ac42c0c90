#pragma once

#include "CodePage.h"

#include <QIODevice>
#include <QString>
#include <functional>

namespace ruvo {

// Progress of a long writer: rows done of total; returns false to cancel.
using ProgressCallback = std::function<bool(qint64 done, qint64 total)>;

// Where the writers put their records: lines of text written at once, as
// they are built, in the ANSI code page. Keeps the first error.
class RecordStream
{
public:
    RecordStream(QIODevice* device, const CodePage& ansi);

    // Writes text as it stands (records carry their own line ends).
    void write(QStringView text);
    // Writes a record: its text, "0" up to length and the line end.
    void writeRecord(QStringView text, int length);
    // Hands what is buffered to the device; called at the end of a job.
    bool flush();

    // Counts a record of the current action.
    void countRecord() { ++m_records; }
    qint64 records() const { return m_records; }
    void resetCount() { m_records = 0; }

    qint64 bytesWritten() const { return m_bytes; }
    // Characters the ANSI code page lacks, written as "?" so far.
    qint64 replaced() const { return m_replaced; }

    bool failed() const { return !m_error.isEmpty(); }
    // The device refused bytes (a full disk): error() is the device's reason.
    bool deviceFailed() const { return m_deviceFailed; }
    const QString& error() const { return m_error; }
    void fail(const QString& message);

    void setProgress(ProgressCallback progress) { m_progress = std::move(progress); }
    // Reports progress; false when the user cancelled (the stream then fails).
    bool progress(qint64 done, qint64 total);

private:
    QIODevice* m_device;
    CodePage m_ansi;
    QByteArray m_buffer; // written to the device in large pieces
    qint64 m_records = 0;
    qint64 m_bytes = 0;
    qint64 m_replaced = 0;
    QString m_error;
    bool m_deviceFailed = false;
    ProgressCallback m_progress;
};

} // namespace ruvo
