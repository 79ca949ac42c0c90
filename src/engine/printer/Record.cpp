/*
 * Builds one record in m_text; writeTo() leaves the zero fill and the line end to
 * RecordStream::writeRecord().
 */
#include "Record.h"

#include "RecordStream.h"

namespace ruvo {

Record::Record(const RecordFormat& format, const QString& code) : m_length(format.length())
{
    m_text.reserve(m_length + 2);
    restart(format, code);
}

void Record::restart(const RecordFormat& format, const QString& code)
{
    m_length = format.length();
    m_text.truncate(0); // unlike clear(), keeps the memory
    // A format with an address starts the record with the address "00" in front of the code.
    if (format.withAddress)
        m_text += QLatin1String("00");
    m_text += code;
}

Record::Record(int length, const QString& fullCode) : m_text(fullCode), m_length(length)
{
    m_text.reserve(m_length + 2);
}

QString Record::overlongMessage() const
{
    return QStringLiteral("the record %1... is %2 characters long, more than the %3 a record may have")
        .arg(m_text.left(8))
        .arg(m_text.size())
        .arg(m_length);
}

bool Record::writeTo(RecordStream& out) const
{
    // An overlong record is neither written nor counted, so the caller can report
    // overlongMessage().
    if (isOverlong())
        return false;
    out.writeRecord(m_text, m_length);
    out.countRecord();
    return !out.failed();
}

} // namespace ruvo
