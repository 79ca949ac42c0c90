/*
 * Builds the progress text of a transfer; every line end it adds is CRLF.
 */
#include "ProgressText.h"

namespace ruvo {

void ProgressText::ShowMsg(const QString& text, int mode)
{
    static const QString lineEnd = QStringLiteral("\r\n");
    switch (mode) {
    case AppendLine:
        m_text += text + lineEnd;
        break;
    case Replace:
        m_text = text + lineEnd;
        break;
    case Append:
        m_text += text;
        break;
    case ReplaceLast5:
        // Never chops more than the text holds, so with "abc" all three go before the new text.
        m_text.chop(std::min<qsizetype>(5, m_text.size()));
        m_text += text;
        break;
    default:
        break;
    }
}

void ProgressText::startLine()
{
    if (!m_text.isEmpty() && !m_text.endsWith(u'\n'))
        m_text += QStringLiteral("\r\n");
}

} // namespace ruvo
