#include "PrinterLineReader.h"

namespace ruvo {

namespace {

constexpr qint64 ChunkSize = 64 * 1024;

} // namespace

PrinterLineReader::PrinterLineReader(QIODevice& device, const CodePage& ansi, const CodePage& unaddressed)
    : m_device(device), m_ansi(ansi), m_unaddressed(unaddressed.isValid() ? unaddressed : ansi),
      m_size(device.isSequential() ? 0 : device.size())
{}

bool PrinterLineReader::next()
{
    if (!readRaw())
        return false;
    ++m_lineNumber;
    decode();
    normalize();
    return true;
}

void PrinterLineReader::take(const char* data, qsizetype length)
{
    const qsizetype room = MaxLine - m_raw.size();
    if (length > room) {
        m_overlong = true;
        length = room;
    }
    if (length > 0)
        m_raw.append(data, length);
}

bool PrinterLineReader::readRaw()
{
    m_raw.truncate(0); // keeps the memory for the next record
    m_overlong = false;
    if (m_atEnd)
        return false;
    bool any = false;
    while (true) {
        const qsizetype end = m_buffer.indexOf("\r\n", m_at);
        if (end >= 0) {
            take(m_buffer.constData() + m_at, end - m_at);
            m_consumed += end + 2 - m_at;
            m_at = end + 2;
            return true;
        }
        // A CR at the end of the buffer may be the first half of a line end.
        const qsizetype available = m_buffer.size() - m_at;
        const qsizetype keep = available > 0 && m_buffer.endsWith('\r') ? 1 : 0;
        take(m_buffer.constData() + m_at, available - keep);
        m_consumed += available - keep;
        any = any || available > 0;
        m_buffer = m_buffer.right(keep);
        m_at = 0;
        const QByteArray more = m_device.read(ChunkSize);
        if (more.isEmpty()) {
            m_atEnd = true;
            if (keep) {
                take("\r", 1);
                m_consumed += 1;
            }
            m_buffer.clear();
            m_brokenOff = any;
            return any;
        }
        m_buffer += more;
    }
}

// Decodes the record into the line buffer, two places left free in front
// for the address, so neither decoding nor the address costs new memory.
void PrinterLineReader::decode()
{
    const qsizetype size = m_raw.size();
    m_line.resize(size + 2);
    char16_t* out = reinterpret_cast<char16_t*>(m_line.data());
    const auto* in = reinterpret_cast<const uchar*>(m_raw.constData());
    out[0] = out[1] = u'0';
    const CodePage& page = m_raw.startsWith("00") ? m_ansi : m_unaddressed;
    bool stray = false;
    for (qsizetype i = 0; i < size; ++i) {
        stray |= (in[i] == 0) | (in[i] == '\r');
        out[i + 2] = page.isValid() ? page.toUnicode(in[i]).unicode() : char16_t(in[i]);
    }
    m_strayControl = stray;
}

qsizetype PrinterLineReader::strayControlAt() const
{
    if (!m_strayControl)
        return 0;
    for (qsizetype i = 0; i < m_line.size(); ++i) {
        if (m_line[i] == QChar(0) || m_line[i] == u'\r')
            return i + 1;
    }
    return 0;
}

void PrinterLineReader::normalize()
{
    // The record as read starts at 2; it keeps the address in front when it has one of its own.
    if (QStringView(m_line).mid(2, 2) == QLatin1String("00")) {
        m_line.remove(0, 2);
        if (QStringView(m_line).mid(2, 4) == QLatin1String("L000"))
            m_logoSlot = m_line.mid(6, 2);
        return;
    }
    const QStringView code = QStringView(m_line).mid(2, 5);
    if (code.startsWith(QLatin1String("2800"))) {
        m_line.replace(2, 2, QStringLiteral("LS"));
    } else if (code == QLatin1String("X100M")) {
        m_line.replace(2, 2, QStringLiteral("L2"));
    } else if (code.startsWith(QLatin1String("L000"))) {
        m_logoSlot = m_line.mid(6, 2);
    } else if (code.startsWith(QLatin1String("4T00")) && m_logoSlot.size() == 2) {
        m_line.replace(2, 4, QStringLiteral("LD00") + m_logoSlot);
    }
}

} // namespace ruvo
