/*
 * Splits a separated text file into rows of fields. start() must run before next() because it sets
 * the encoding and separator that readLine() and next() rely on. It only peeks, apart from
 * consuming a UTF-8 mark, so next() still returns the first line as a row. next() joins physical
 * lines while a quoted field is open.
 */
#include "DelimitedReader.h"

#include <QStringDecoder>

namespace ruvo {

namespace {

constexpr qint64 SampleSize = 64 * 1024;
const QByteArray Utf8Mark("\xEF\xBB\xBF");

} // namespace

DelimitedReader::DelimitedReader(QIODevice& device, CodePage ansi) : m_device(device), m_ansi(std::move(ansi)) {}

bool DelimitedReader::start()
{
    QByteArray sample = m_device.peek(SampleSize);
    if (sample.contains('\0')) {
        m_error = QStringLiteral("not a text file");
        return false;
    }
    if (sample.startsWith(Utf8Mark)) {
        m_encoding = Encoding::Utf8WithMark;
        m_device.read(Utf8Mark.size());
    } else {
        // A sample cut inside a character is judged up to its last whole line.
        if (sample.size() == SampleSize && sample.contains('\n'))
            sample.truncate(sample.lastIndexOf('\n'));
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(sample);
        // Any invalid UTF-8 in the sample, such as an ANSI accented letter, makes the whole file
        // read with the ANSI code page.
        m_encoding = utf8.hasError() ? Encoding::Ansi : Encoding::Utf8;
    }
    // Peeked again after the mark is consumed, so the separator is judged on the first line
    // without the mark.
    const QByteArray first = m_device.peek(SampleSize);
    const qsizetype end = first.indexOf('\n');
    const QByteArray line = end < 0 ? first : first.left(end);
    m_separator = guessSeparator(m_encoding == Encoding::Ansi ? m_ansi.decode(line) : QString::fromUtf8(line));
    return true;
}

// The separator is the one of tab, semicolon and comma found most often
// outside quotes in the first line; a tab wins whenever there is one.
QChar DelimitedReader::guessSeparator(const QString& line)
{
    int tabs = 0;
    int semicolons = 0;
    int commas = 0;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'\t')
            ++tabs;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
    }
    if (tabs > 0)
        return u'\t';
    // Ties, and lines with none of the three, go to the semicolon: "a,b;c,d" has two commas and
    // one semicolon, so it gives a comma.
    return commas > semicolons ? u',' : u';';
}

QString DelimitedReader::readLine(bool& atEnd)
{
    QByteArray bytes = m_device.readLine();
    // An empty read is the end only when the device is at its end too; an empty line still holds
    // its LF and is not mistaken for the end.
    atEnd = bytes.isEmpty() && m_device.atEnd();
    if (atEnd)
        return {};
    // m_line counts every physical line, skipped empty lines and continuation lines included, so
    // rowLine() is the line a text editor shows.
    ++m_line;
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return m_encoding == Encoding::Ansi ? m_ansi.decode(bytes) : QString::fromUtf8(bytes);
}

bool DelimitedReader::next(QStringList& fields)
{
    fields.clear();
    bool atEnd = false;
    QString line;
    do {
        line = readLine(atEnd);
        if (atEnd)
            return false;
    } while (line.trimmed().isEmpty());
    m_rowLine = m_line;

    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    qsizetype i = 0;
    while (true) {
        if (i >= line.size()) {
            if (!quoted)
                break;
            // A quoted field goes on over the line break.
            line = readLine(atEnd);
            if (atEnd) {
                m_error = QStringLiteral("line %1: a quoted field is not closed").arg(m_rowLine);
                return false;
            }
            field += u'\n';
            i = 0;
            continue;
        }
        const QChar c = line[i++];
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i < line.size() && line[i] == u'"')
                field += line[i++];
            else
                quoted = false;
        } else if (c == m_separator) {
            fields << (wasQuoted ? field : field.trimmed());
            field.clear();
            wasQuoted = false;
        } else if (c == u'"' && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
            wasQuoted = true;
        } else {
            field += c;
        }
    }
    fields << (wasQuoted ? field : field.trimmed());
    return true;
}

} // namespace ruvo
