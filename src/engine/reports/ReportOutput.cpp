#include "ReportOutput.h"

#include "base/TextOps.h"

namespace ruvo {

namespace {
constexpr qsizetype FlushSize = 256 * 1024;
}

ReportOutput::ReportOutput(QIODevice& device, const CodePage& page) : m_device(&device), m_page(page)
{
    m_buffer.reserve(FlushSize + 4096);
}

ReportOutput ReportOutput::html(QIODevice& device)
{
    return ReportOutput(device, CodePage());
}

ReportOutput ReportOutput::ansi(QIODevice& device, const CodePage& page)
{
    return ReportOutput(device, page);
}

void ReportOutput::appendLatin1(QStringView text, QByteArray& bytes)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x100) {
            bytes.append(char(c));
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            ++i;
        }
        bytes.append("&#");
        bytes.append(QByteArray::number(quint32(code)));
        bytes.append(';');
    }
}

QByteArray ReportOutput::latin1WithReferences(QStringView text)
{
    QByteArray bytes;
    appendLatin1(text, bytes);
    return bytes;
}

void ReportOutput::write(QStringView text)
{
    if (m_page.isValid())
        m_replaced += m_page.appendEncoded(text, m_buffer);
    else
        appendLatin1(text, m_buffer);
    if (m_buffer.size() >= FlushSize)
        flush();
}

void ReportOutput::line(QStringView text)
{
    write(text);
    m_buffer.append("\r\n");
}

bool ReportOutput::flush()
{
    if (m_failed)
        return false;
    if (!m_buffer.isEmpty() && m_device->write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_buffer.clear();
    return !m_failed;
}

QString ReportOutput::escape(const QString& text)
{
    QString escaped = HtmlText(text);
    escaped.replace(u'"', QLatin1String("&quot;"));
    return escaped;
}

} // namespace ruvo
