#include "RecordStream.h"

#include "SendMode.h"

namespace ruvo {

RecordFormat RecordFormat::forMode(SendMode mode, const OemConverter* oemConverter, bool fileExportOem)
{
    switch (mode) {
    case SendMode::Rs232:
    case SendMode::Ethernet:
        return {true, nullptr};
    case SendMode::Lbs:
        return {false, oemConverter};
    case SendMode::FileExport:
        return {false, fileExportOem ? oemConverter : nullptr};
    }
    return {};
}

RecordStream::RecordStream(QIODevice* device, const CodePage& ansi) : m_device(device), m_ansi(ansi) {}

void RecordStream::write(const QString& text)
{
    if (failed())
        return;
    m_buffer = m_ansi.encode(text);
    if (m_device->write(m_buffer) != m_buffer.size()) {
        fail(QStringLiteral("The transfer file cannot be written: %1").arg(m_device->errorString()));
        return;
    }
    m_bytes += m_buffer.size();
}

void RecordStream::fail(const QString& message)
{
    if (m_error.isEmpty())
        m_error = message;
}

bool RecordStream::progress(qint64 done, qint64 total)
{
    if (m_progress && !m_progress(done, total))
        fail(QStringLiteral("cancelled"));
    return !failed();
}

} // namespace ruvo
