/*
 * Encodes text into a buffer and hands it to the device in pieces of about 256 KiB, plus once more
 * at flush(). Once any error is kept, every write is ignored.
 */
#include "RecordStream.h"

namespace ruvo {

namespace {

constexpr qsizetype FlushSize = 256 * 1024;

} // namespace

RecordStream::RecordStream(QIODevice* device, const CodePage& ansi) : m_device(device), m_ansi(ansi)
{
    m_buffer.reserve(FlushSize + 1024);
}

void RecordStream::write(QStringView text)
{
    if (failed())
        return;
    m_replaced += m_ansi.appendEncoded(text, m_buffer);
    // This counts characters, not encoded bytes.
    m_bytes += text.size();
    if (m_buffer.size() >= FlushSize)
        flush();
}

void RecordStream::writeRecord(QStringView text, int length)
{
    if (failed())
        return;
    m_replaced += m_ansi.appendEncoded(text, m_buffer);
    const qsizetype fill = length - text.size();
    if (fill > 0)
        m_buffer.append(fill, '0');
    m_buffer.append("\r\n", 2);
    // With length 20 and a 12-character text, 8 zeros and CRLF follow, and 22 is counted. An
    // overlong text counts its own size instead.
    m_bytes += std::max<qsizetype>(length, text.size()) + 2;
    if (m_buffer.size() >= FlushSize)
        flush();
}

bool RecordStream::flush()
{
    if (failed() || m_buffer.isEmpty())
        return !failed();
    // A short write marks the device as failed. The buffer is emptied either way, so nothing is
    // written twice.
    if (m_device->write(m_buffer) != m_buffer.size()) {
        m_deviceFailed = true;
        fail(m_device->errorString());
    }
    m_buffer.truncate(0); // unlike clear(), keeps the memory
    return !failed();
}

void RecordStream::fail(const QString& message)
{
    if (m_error.isEmpty())
        m_error = message;
}

bool RecordStream::progress(qint64 done, qint64 total)
{
    // A callback that returns false fails the stream, so every later write is skipped.
    if (m_progress && !m_progress(done, total))
        fail(QStringLiteral("cancelled"));
    return !failed();
}

} // namespace ruvo
