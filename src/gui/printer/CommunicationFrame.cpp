/*
 * Group box showing a transfer's progress: a read-only log, a progress bar counting delivered
 * lines, and one button that emits cancelRequested. The caller pushes the log with setText, the
 * counts with setLines and the state with setRunning, which swaps the button caption between two
 * texts. m_textOf is kept for that relabelling.
 */
#include "CommunicationFrame.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ruvo {

CommunicationFrame::CommunicationFrame(const TextOf& text, QWidget* parent)
    : QGroupBox(parent), m_textOf(text)
{
    setObjectName(QStringLiteral("communicationFrame"));
    setTitle(text(3817));
    setAccessibleName(title());
    setAutoFillBackground(true);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtProgress"));
    m_text->setAccessibleName(text(3815));
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_lines = new QProgressBar(this);
    m_lines->setObjectName(QStringLiteral("linesDelivered"));
    m_lines->setAccessibleName(text(3814));
    m_lines->setRange(0, 1);
    m_lines->setValue(0);

    m_cancel = new QPushButton(text(1010), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // The accessible name drops the & mnemonic markers from the caption.
    m_cancel->setAccessibleName(m_cancel->text().remove(u'&'));
    connect(m_cancel, &QPushButton::clicked, this, &CommunicationFrame::cancelRequested);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_lines);
    layout->addLayout(buttons);
}

void CommunicationFrame::setText(const QString& text)
{
    QString shown = text;
    // Line endings are normalized first so the comparison below matches the widget's text;
    // otherwise every call would reset the log.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Unchanged text leaves the widget alone, so the user's scroll position is kept.
    if (m_text->toPlainText() == shown)
        return;
    m_text->setPlainText(shown);
    m_text->moveCursor(QTextCursor::End);
    // After new text, the view jumps to the end so the newest line is visible.
    m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
}

void CommunicationFrame::setRunning(bool running)
{
    m_running = running;
    m_cancel->setText(m_textOf(running ? 1010 : 3821));
    m_cancel->setAccessibleName(m_cancel->text().remove(u'&'));
    // The button stays enabled in both states; it emits cancelRequested either way.
    m_cancel->setEnabled(true);
}

QString CommunicationFrame::text() const
{
    return m_text->toPlainText();
}

void CommunicationFrame::setLines(int delivered, int total)
{
    if (total <= 0) {
        // The progress bar's value is left untouched here.
        m_lines->setRange(0, 0); // busy: nobody knows how many
        return;
    }
    m_lines->setRange(0, total);
    // Delivered is clamped into range, so 120 of 100 shows "100 / 100", and 40 of 100 shows "40 /
    // 100".
    m_lines->setValue(std::clamp(delivered, 0, total));
    m_lines->setFormat(QStringLiteral("%v / %m"));
}

} // namespace ruvo
