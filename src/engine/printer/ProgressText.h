#pragma once

#include <QString>

namespace ruvo {

// The progress texts of a transfer as the communication frame shows them.
class ProgressText
{
public:
    enum Mode
    {
        AppendLine = 0,   // the text and a line end
        Replace = 1,      // the text and a line end replace everything
        Show = 2,         // nothing changes; the frame is shown
        Append = 3,       // the text without a line end
        ReplaceLast5 = 4, // the last five characters give way to the text
    };

    void ShowMsg(const QString& text, int mode);
    // Ends a line left open by texts shown without a line end, so the next
    // text starts on a line of its own.
    void startLine();
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace ruvo
