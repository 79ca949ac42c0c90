/*
 * Shows one key as a label with its two lines on its face colour and passes requests on by key
 * number: the right mouse button, Delete or Backspace asks for clearing, while Return, Enter or
 * Space asks for assigning. A focused key gets a highlight frame.
 */
#include "KeyboardKey.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ruvo {

namespace {

constexpr double FontPoints = 8.25; // the key's lines at its designed size

} // namespace

KeyboardKey::KeyboardKey(int number, QWidget* parent) : QLabel(parent), m_number(number)
{
    setObjectName(QStringLiteral("key%1").arg(number));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    QFont keyFont(QStringLiteral("Arial"));
    keyFont.setPointSizeF(FontPoints);
    setFont(keyFont);
}

void KeyboardKey::setScale(double scale)
{
    QFont keyFont = font();
    // The font scales from the designed 8.25 points, so a scale of 2 gives 16.5 points.
    keyFont.setPointSizeF(FontPoints * scale);
    setFont(keyFont);
}

void KeyboardKey::showFace(const KeyboardFace& face)
{
    m_face = face;
    setText(face.line1 + u'\n' + face.line2);
    setToolTip(face.toolTip);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, face.colour);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    // Trimming keeps a key with one empty line from getting a stray space in its accessible name.
    const QString shown = (face.line1 + u' ' + face.line2).trimmed();
    setAccessibleName(shown);
    setAccessibleDescription(face.toolTip);
}

void KeyboardKey::mousePressEvent(QMouseEvent* event)
{
    // The right button clears without taking the focus.
    if (event->button() == Qt::RightButton) {
        Q_EMIT clearRequested(m_number);
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    QLabel::mousePressEvent(event);
}

void KeyboardKey::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        Q_EMIT clearRequested(m_number);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT assignRequested(m_number);
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void KeyboardKey::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    // A 2-pixel frame in the highlight colour, drawn inside the box frame, marks the focused key.
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

} // namespace ruvo
