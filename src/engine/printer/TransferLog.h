#pragma once

#include <QDateTime>
#include <QStringList>

namespace ruvo {

// The record of every send, request and file export of an installation, one
// line each in {home}/transfer.log, so a support call can see what went to
// the printer and how it ended. The editor and the command-line tool append
// to the same file.
class TransferLog
{
public:
    struct Entry
    {
        QDateTime time = QDateTime::currentDateTime();
        QString kind;        // "send", "request", "export", "lbs", "lbs-confirm"
        QStringList actions; // or the request's name
        QString mode;        // "rs232", "lbs", "ip", "file"
        int store = 0;       // 0: the printer of the settings
        QString storeName;   // the store's name in FIL, so a head office's log reads by name
        qint64 records = 0;
        qint64 linesDelivered = 0;
        QString outcome; // "done", "nothing", "refused", "failed", "no-communication", "cancelled"
        QString message; // why, in the user's language
    };

    // A log grown past this many bytes is moved to transfer.log.1 (one
    // generation kept) before the next line.
    static constexpr qint64 RotateBytes = 1024 * 1024;

    explicit TransferLog(const QString& home);

    const QString& path() const { return m_path; }

    // Appends the entry as one line; false when the file cannot be written,
    // with the reason in error.
    bool append(const Entry& entry, QString* error = nullptr) const;
    // The entry as its line, without line end: fields separated by tabs.
    static QString line(const Entry& entry);
    // The last count lines (all with count <= 0); empty when nothing was
    // logged yet. error says why the file could not be read.
    QStringList lastLines(int count, QString* error = nullptr) const;

private:
    QString m_path;
};

} // namespace ruvo
