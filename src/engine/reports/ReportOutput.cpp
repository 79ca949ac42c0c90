/*
 * Encodes report text into one byte buffer, through the ANSI code page or as Latin-1 with numeric
 * references, and hands the buffer to the device once it reaches FlushSize. Once a device write
 * comes up short, m_failed stays set, and later flushes drop the buffer and return false. Callers
 * therefore watch failed() during a run and check flush() at the end.
 */
#include "ReportOutput.h"

#include "base/TextOps.h"

namespace ruvo {

namespace {
constexpr qsizetype FlushSize = 256 * 1024;
}

ReportOutput::ReportOutput(QIODevice& device, const CodePage& page) : m_device(&device), m_page(page)
{
    // The 4096 bytes beyond FlushSize give room for the text that pushes the buffer past the limit
    // without growing it in the usual case.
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
    // Most text is Latin-1 throughout: it goes in one piece, and only a
    // character beyond it takes the slow way of a reference.
    const qsizetype start = bytes.size();
    // The buffer grows by one byte per UTF-16 unit, which is the exact size when every unit is
    // Latin-1.
    bytes.resize(start + text.size());
    char* out = bytes.data() + start;
    const char16_t* in = text.utf16();
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        if (in[i] >= 0x100)
            break;
        out[i] = char(in[i]);
    }
    if (i == text.size())
        return;
    // At the first unit from U+0100 on, the buffer is cut back to the bytes already written and
    // the rest is appended one unit at a time.
    bytes.resize(start + i);
    for (; i < text.size(); ++i) {
        const char16_t c = in[i];
        if (c < 0x100) {
            bytes.append(char(c));
            continue;
        }
        char32_t code = c;
        // A valid surrogate pair becomes one reference, so U+1F600 is written as "&#128512;"; a
        // lone surrogate is written as its own unit's number.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(in[i + 1])) {
            code = QChar::surrogateToUcs4(c, in[i + 1]);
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
    // With a valid page, the page counts the characters it cannot map, and they add up in
    // m_replaced.
    if (m_page.isValid())
        m_replaced += m_page.appendEncoded(text, m_buffer);
    else
        appendLatin1(text, m_buffer);
    // The flush comes only after the whole text is in, so the buffer can exceed FlushSize by up to
    // that text's length.
    if (m_buffer.size() >= FlushSize)
        flush();
}

void ReportOutput::line(QStringView text)
{
    write(text);
    // The CR LF comes after write's flush check, so it stays in the buffer until the next write or
    // flush.
    m_buffer.append("\r\n");
}

bool ReportOutput::flush()
{
    if (m_failed)
        return false;
    // A short write fails the whole output, and the buffer is cleared either way, so those bytes
    // are never retried.
    if (!m_buffer.isEmpty() && m_device->write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_buffer.clear();
    return !m_failed;
}

QString ReportOutput::escape(const QString& text)
{
    // Nearly every value needs nothing: it is passed on without a copy.
    bool plain = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // CR, the quote and the apostrophe count as needing work too; a text with none of these
        // six characters is returned as it stands.
        if (u == u'&' || u == u'<' || u == u'>' || u == u'"' || u == u'\'' || u == u'\r') {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;
    QString escaped = HtmlText(text);
    // Only the double quote is replaced here; the other characters are left to HtmlText.
    escaped.replace(u'"', QLatin1String("&quot;"));
    return escaped;
}

// The bytes skip encoding and follow the same flush threshold as encoded text.
void ReportOutput::writeBytes(const QByteArray& bytes)
{
    m_buffer.append(bytes);
    if (m_buffer.size() >= FlushSize)
        flush();
}

} // namespace ruvo
