/*
 * Builds two hidden frames, one above the other. One copies a label to a target number picked from
 * a list; the other copies a record to a typed number. Both frames are made by addPanel.
 * showLabelCopy and showRecordCopy first hide both, then fill and show one, so at most one frame
 * is visible. Each Copy button emits its own request signal, and the owner then reads the source
 * and target getters; Cancel hides both frames.
 */
#include "ConsoleCopyPanel.h"

#include "gui/widgets/FieldBehaviour.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruvo {

ConsoleCopyPanel::ConsoleCopyPanel(TextSource text, FieldBehaviour* behaviour, QWidget* parent)
    : QWidget(parent), m_text(std::move(text))
{
    // addPanel adds each frame to layout(), so this layout must exist before either panel is
    // built.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The label panel's captions never change, so only the record panel keeps its labels as
    // members.
    QLabel* labelTitle = nullptr;
    QLabel* labelFrom = nullptr;
    QLabel* labelTo = nullptr;
    m_labelTo = new QComboBox;
    m_labelPanel = addPanel("fraCopyLabel", labelTitle, labelFrom, m_labelFrom, labelTo, m_labelTo,
                            &ConsoleCopyPanel::labelCopyRequested);
    m_recordTo = new QLineEdit;
    // The record target accepts only the keys the DigitsOnly filter of the given FieldBehaviour
    // lets through.
    behaviour->attach(m_recordTo, QStringLiteral("0"), FieldBehaviour::KeyFilter::DigitsOnly);
    m_recordPanel = addPanel("fraCopy", m_recordTitle, m_recordFromLabel, m_recordFrom, m_recordToLabel,
                             m_recordTo, &ConsoleCopyPanel::recordCopyRequested);
    // Pressing Return in the record target requests the copy, as the Copy button does.
    connect(m_recordTo, &QLineEdit::returnPressed, this, &ConsoleCopyPanel::recordCopyRequested);
}

// title, fromLabel, from and toLabel are out-parameters that receive the new widgets. to is
// created by the caller and reparented into the frame. copyRequested is the signal the Copy button
// emits.
QFrame* ConsoleCopyPanel::addPanel(const char* name, QLabel*& title, QLabel*& fromLabel, QLineEdit*& from,
                                   QLabel*& toLabel, QWidget* to, void (ConsoleCopyPanel::*copyRequested)())
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QLatin1String(name));
    frame->setAccessibleName(m_text(1409));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(frame);
    title = new QLabel(m_text(1409), frame);
    title->setObjectName(QLatin1String(name) + QStringLiteral("Title"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    fromLabel = new QLabel(m_text(1410), frame);
    from = new QLineEdit(frame);
    from->setObjectName(QLatin1String(name) + QStringLiteral("From"));
    from->setAccessibleName(m_text(1410));
    from->setReadOnly(true);
    from->setMaximumWidth(80);
    fromLabel->setBuddy(from);
    toLabel = new QLabel(m_text(1411), frame);
    to->setParent(frame);
    to->setObjectName(QLatin1String(name) + QStringLiteral("To"));
    to->setAccessibleName(m_text(1411));
    to->setMaximumWidth(100);
    toLabel->setBuddy(to);
    auto* cancel = new QPushButton(m_text(1010), frame);
    cancel->setObjectName(QLatin1String(name) + QStringLiteral("Cancel"));
    cancel->setAccessibleName(m_text(1010).remove(u'&'));
    connect(cancel, &QPushButton::clicked, this, &ConsoleCopyPanel::hidePanels);
    auto* ok = new QPushButton(m_text(1219), frame);
    ok->setObjectName(QLatin1String(name) + QStringLiteral("Copy"));
    ok->setAccessibleName(m_text(1219));
    connect(ok, &QPushButton::clicked, this, copyRequested);
    for (QWidget* w : {static_cast<QWidget*>(title), static_cast<QWidget*>(fromLabel),
                       static_cast<QWidget*>(from), static_cast<QWidget*>(toLabel), to})
        row->addWidget(w);
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(ok);
    // Each frame stays hidden until a show method is called.
    frame->hide();
    layout()->addWidget(frame);
    return frame;
}

void ConsoleCopyPanel::showLabelCopy(const QString& source, const QList<int>& targets)
{
    hidePanels();
    m_labelFrom->setText(source);
    m_labelTo->clear();
    for (int target : targets)
        m_labelTo->addItem(QString::number(target), target);
    // With no targets the list stays empty, and labelTarget then gives 0.
    m_labelTo->setCurrentIndex(0);
    m_labelPanel->show();
    m_labelTo->setFocus();
}

void ConsoleCopyPanel::showRecordCopy(const QString& source, int title, int from, int to)
{
    hidePanels();
    // The record panel's captions are set from the text numbers passed in on each call, so one
    // frame serves different record copies.
    m_recordTitle->setText(m_text(title));
    m_recordFromLabel->setText(m_text(from));
    m_recordToLabel->setText(m_text(to));
    m_recordPanel->setAccessibleName(m_text(title));
    m_recordFrom->setAccessibleName(m_text(from));
    m_recordTo->setAccessibleName(m_text(to));
    m_recordFrom->setText(source);
    // The target is cleared on each call, so no earlier number is reused.
    m_recordTo->clear();
    m_recordPanel->show();
    m_recordTo->setFocus();
}

void ConsoleCopyPanel::hidePanels()
{
    m_labelPanel->hide();
    m_recordPanel->hide();
}

void ConsoleCopyPanel::focusRecordTarget()
{
    m_recordTo->setFocus();
}

QString ConsoleCopyPanel::labelSource() const
{
    return m_labelFrom->text();
}

int ConsoleCopyPanel::labelTarget() const
{
    // Returns the target number stored as item data, not the displayed text.
    return m_labelTo->currentData().toInt();
}

QString ConsoleCopyPanel::recordSource() const
{
    return m_recordFrom->text();
}

QString ConsoleCopyPanel::recordTarget() const
{
    return m_recordTo->text();
}

} // namespace ruvo
