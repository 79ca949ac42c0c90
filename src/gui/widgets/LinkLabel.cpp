/*
 * Makes a label act as a link. Entering and leaving set the hover state, which changes the colour
 * and underline through the label's own palette and font. A left-button release inside the label,
 * or Space or Enter, calls open, which emits activated and then passes the URL to the desktop.
 */
#include "LinkLabel.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ruvo {

LinkLabel::LinkLabel(const QString& text, const QUrl& target, QWidget* parent)
    : QLabel(text, parent), m_target(target)
{
    setCursor(Qt::PointingHandCursor);
    // Reachable by keyboard too: Tab to it, Space or Enter opens it.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(text);
    setAccessibleDescription(target.toString());
    setToolTip(target.toString());
    setHovered(false);
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event)
{
    setHovered(false);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only when it is still inside the label, so dragging off before letting go
    // does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open();
        // These keys are used up here and are not passed on to the label.
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::setHovered(bool hovered)
{
    m_hovered = hovered;
    // The palette is copied, changed and set again, so only this label changes colour.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, hovered ? QColor(Qt::red) : QColor(Qt::blue));
    setPalette(colours);
    QFont look = font();
    look.setUnderline(hovered);
    setFont(look);
}

void LinkLabel::open()
{
    // The signal goes out before the URL is opened, so listeners see it whatever the desktop does
    // next.
    emit activated(m_target);
    QDesktopServices::openUrl(m_target);
}

} // namespace ruvo
