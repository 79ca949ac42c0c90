/*
 * A confirmation panel with a wrapped, centred message above Cancel and OK buttons, whose clicks
 * are passed on as the cancelled and confirmed signals. reset puts up the instruction text with
 * both buttons enabled. showDelivered swaps in the delivered text with both buttons disabled, so
 * no second click can arrive while the caller finishes.
 */
#include "LbsFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruvo {

LbsFrame::LbsFrame(const TextOf& text, QWidget* parent) : QGroupBox(parent), m_textOf(text)
{
    setObjectName(QStringLiteral("lbsFrame"));
    setTitle(text(3818));
    setAccessibleName(title().trimmed());
    setAutoFillBackground(true);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblLbs"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);

    m_cancel = new QPushButton(text(1010), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // The caption can carry an ampersand mnemonic marker; stripping it keeps the marker out of
    // what a screen reader announces.
    m_cancel->setAccessibleName(m_cancel->text().remove(u'&'));
    m_ok = new QPushButton(text(3819), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setAccessibleName(m_ok->text());
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &LbsFrame::confirmed);
    connect(m_cancel, &QPushButton::clicked, this, &LbsFrame::cancelled);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message, 1);
    layout->addLayout(buttons);
    // Ending with reset gives a new frame the same text and enabled buttons as one that is reused.
    reset();
}

void LbsFrame::reset()
{
    // The text lookup has turned the table's "^L" marks into line breaks.
    m_message->setText(m_textOf(4705));
    // The accessible name follows the message text on every change, so assistive tools read the
    // current text.
    m_message->setAccessibleName(m_message->text());
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
}

void LbsFrame::showDelivered()
{
    m_message->setText(m_textOf(2440));
    m_message->setAccessibleName(m_message->text());
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
}

} // namespace ruvo
