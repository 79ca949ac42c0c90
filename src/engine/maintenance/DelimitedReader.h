#pragma once

#include "printer/CodePage.h"

#include <QIODevice>
#include <QStringList>

namespace ruvo {

// Reads the rows of a comma, semicolon or tab separated file as spreadsheets
// and merchandise systems write them: fields in double quotes may hold the
// separator, line breaks and doubled quotes; lines end in LF or CR LF. The
// encoding (UTF-8 with or without its mark, else the workstation's ANSI page)
// and the separator are taken from the start of the file. Reads line by line:
// the file is never held whole.
class DelimitedReader
{
public:
    enum class Encoding
    {
        Utf8,
        Utf8WithMark,
        Ansi,
    };

    DelimitedReader(QIODevice& device, CodePage ansi);

    // Looks at the start of the file; false with error() for a file that is
    // not text.
    bool start();

    Encoding encoding() const { return m_encoding; }
    QChar separator() const { return m_separator; }

    // The next row's fields; false at the end or on a fault (error() set).
    // Empty lines are skipped.
    bool next(QStringList& fields);
    // The line of the file the last row started on, from 1.
    qint64 rowLine() const { return m_rowLine; }
    const QString& error() const { return m_error; }

private:
    QString readLine(bool& atEnd);
    static QChar guessSeparator(const QString& line);

    QIODevice& m_device;
    CodePage m_ansi;
    Encoding m_encoding = Encoding::Utf8;
    QChar m_separator = u';';
    qint64 m_line = 0;
    qint64 m_rowLine = 0;
    QString m_error;
};

} // namespace ruvo
