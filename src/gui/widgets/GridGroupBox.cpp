/*
 * Accepts drops of column drags from its own grid's header and turns them into groupRequested, and
 * lets its group button start a drag of its own. Every payload is matched by the grid identifier,
 * so a drag from another grid's header or box is refused. The press position and pressed flag kept
 * by the event filter decide when a press on the button turns into a drag rather than a click.
 */
#include "GridGroupBox.h"

#include "GridHeader.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>

namespace ruvo {

const QString GridGroupBox::GroupMimeType = QStringLiteral("application/x-ruvo-grid-group");

// The hint label is disabled so that it draws greyed. The button stays hidden until showGroup gets
// a caption, and its mouse events pass through eventFilter so that a drag can be detected.
GridGroupBox::GridGroupBox(quintptr grid, const QString& hint, QWidget* parent)
    : QFrame(parent), m_grid(grid), m_hint(new QLabel(hint, this)), m_button(new QToolButton(this))
{
    setObjectName(QStringLiteral("gridGroupBox"));
    setAccessibleName(hint);
    setFrameShape(QFrame::StyledPanel);
    setAcceptDrops(true);
    m_hint->setObjectName(QStringLiteral("gridGroupHint"));
    m_hint->setAccessibleName(hint);
    m_hint->setEnabled(false);
    m_button->setObjectName(QStringLiteral("gridGroupButton"));
    m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_button->setAccessibleName(hint);
    m_button->hide();
    m_button->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, &GridGroupBox::groupOrderToggled);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_button);
    layout->addWidget(m_hint);
    layout->addStretch();
}

void GridGroupBox::showGroup(const QString& caption, Qt::SortOrder order)
{
    // Only one of hint and button is visible at a time, chosen by whether the caption is empty.
    m_hint->setVisible(caption.isEmpty());
    m_button->setVisible(!caption.isEmpty());
    m_button->setText(caption);
    m_button->setAccessibleName(caption.isEmpty() ? m_hint->text() : caption);
    // Ascending order shows an up arrow; any other order shows a down arrow.
    m_button->setArrowType(order == Qt::AscendingOrder ? Qt::UpArrow : Qt::DownArrow);
}

QMimeData* GridGroupBox::groupMimeData(quintptr grid)
{
    auto* data = new QMimeData;
    // The payload is the grid identifier in decimal, which isGroupOf reads back and compares.
    data->setData(GroupMimeType, QByteArray::number(quint64(grid)));
    return data;
}

bool GridGroupBox::isGroupOf(const QMimeData* data, quintptr grid)
{
    // Null data, another format, or another grid's identifier each give false.
    return data && data->hasFormat(GroupMimeType) && data->data(GroupMimeType).toULongLong() == quint64(grid);
}

void GridGroupBox::dragEnterEvent(QDragEnterEvent* event)
{
    // The group dropped back into the box stays as it is.
    if (GridHeader::columnOf(event->mimeData(), m_grid) >= 0 || isGroupOf(event->mimeData(), m_grid))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridGroupBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (GridHeader::columnOf(event->mimeData(), m_grid) >= 0 || isGroupOf(event->mimeData(), m_grid))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridGroupBox::dropEvent(QDropEvent* event)
{
    // The box's own group dropped back onto it is accepted without any signal, so the grouping
    // stays as it is.
    if (isGroupOf(event->mimeData(), m_grid)) {
        event->acceptProposedAction();
        return;
    }
    const int column = GridHeader::columnOf(event->mimeData(), m_grid);
    if (column < 0) {
        event->ignore();
        return;
    }
    // Only a column from this grid's header gets here, and the signal carries its logical section.
    event->acceptProposedAction();
    Q_EMIT groupRequested(column);
}

bool GridGroupBox::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other watched object go straight to the base class.
    if (watched != m_button)
        return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // Press and later moves are both in the button's coordinates, so their difference measures
        // how far the mouse has travelled.
        m_pressPos = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_pressed = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_pressed = false;
    } else if (event->type() == QEvent::MouseMove && m_pressed) {
        const auto* move = static_cast<QMouseEvent*>(event);
        if ((move->position().toPoint() - m_pressPos).manhattanLength() >=
            QApplication::startDragDistance()) {
            // Clearing the flag keeps the same press from starting a second drag. The button is
            // drawn released before exec, which blocks until the drop.
            m_pressed = false;
            m_button->setDown(false);
            auto* drag = new QDrag(this);
            drag->setMimeData(groupMimeData(m_grid));
            drag->setPixmap(m_button->grab());
            drag->exec(Qt::MoveAction);
            // Returning true keeps this move from reaching the button itself.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace ruvo
