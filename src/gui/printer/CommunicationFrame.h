#pragma once

#include <QGroupBox>
#include <functional>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace ruvo {

// The frame that follows a transfer through the communication program: its
// progress texts, the lines delivered of those to send, and cancel.
class CommunicationFrame : public QGroupBox
{
    Q_OBJECT

public:
    using TextOf = std::function<QString(int)>;

    explicit CommunicationFrame(const TextOf& text, QWidget* parent = nullptr);

    // The progress texts as a whole; the caret goes to the end, so the
    // newest line is in view.
    void setText(const QString& text);
    QString text() const;
    // total 0: the number of lines is not known (a request).
    void setLines(int delivered, int total);
    // While a run goes on the button cancels it; afterwards the lines stay
    // to be read and the button closes the frame.
    void setRunning(bool running);
    bool isRunning() const { return m_running; }

    QPlainTextEdit* textBox() const { return m_text; }
    QProgressBar* lines() const { return m_lines; }
    QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void cancelRequested();

private:
    QPlainTextEdit* m_text;
    QProgressBar* m_lines;
    QPushButton* m_cancel;
    TextOf m_textOf;
    bool m_running = true;
};

} // namespace ruvo
