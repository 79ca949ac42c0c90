#pragma once

#include "printer/CodePage.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace ruvo {

// Reads a printer data file one record at a time without loading it whole.
// Records end with CR LF; a lone LF belongs to the text inside a record (the
// writers keep the line breaks of long texts that way). Every record is given
// the "00" address in front, so its code stands at positions 3 and 4, and the
// records a file export writes without address are turned into their
// counterparts with address: "2800" into "LS", "X100M" into "L200M" and the
// logo data "4T00" into "LD00" with the slot of the "L000" record before it.
// Records without address may carry their texts in the printer's OEM page
// (a file export composed for the LBS cable); they are read in the page given
// for them, all others in the ANSI page.
class PrinterLineReader
{
public:
    // A record longer than this is cut here and marked overlong.
    static constexpr qsizetype MaxLine = 4096;

    PrinterLineReader(QIODevice& device, const CodePage& ansi, const CodePage& unaddressed = CodePage());

    // The next record; false at the end of the file.
    bool next();

    const QString& line() const { return m_line; }
    QStringView code() const { return QStringView(m_line).mid(2, 2); }
    qint64 lineNumber() const { return m_lineNumber; }
    bool overlong() const { return m_overlong; }
    // The last record of the file lacks its line end: the file broke off.
    bool brokenOff() const { return m_brokenOff; }
    // Where the record holds a NUL or a CR (counted from 1, address in
    // front), 0 when it holds neither. A CR there is not followed by LF, so
    // it shifts every field after it; no writer puts a NUL into a record.
    qsizetype strayControlAt() const;

    qint64 bytesRead() const { return m_consumed; }
    qint64 size() const { return m_size; }

private:
    bool readRaw();
    void take(const char* data, qsizetype length);
    void decode();
    void normalize();

    QIODevice& m_device;
    CodePage m_ansi;
    CodePage m_unaddressed;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    QByteArray m_raw;
    QString m_line;
    QString m_logoSlot; // of the last "L000" record, for the "4T00" records after it
    qint64 m_lineNumber = 0;
    qint64 m_consumed = 0;
    qint64 m_size = 0;
    bool m_overlong = false;
    bool m_brokenOff = false;
    bool m_strayControl = false;
    bool m_atEnd = false;
};

} // namespace ruvo
