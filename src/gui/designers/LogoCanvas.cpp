/*
 * Shows the logo picture enlarged by a whole-number zoom and edits it with the mouse. A press
 * keeps the picture in m_before and a move applies the tool. The release emits strokeFinished
 * once, only if the picture changed; a fill is applied and emitted on the press itself. m_shown is
 * the painted copy, rebuilt from m_image after each change and shown in the printer's view when
 * that is on.
 */
#include "LogoCanvas.h"

#include "designers/LogoConversion.h"
#include "designers/LogoDrawing.h"

#include <QMouseEvent>
#include <QPainter>

namespace ruvo {

LogoCanvas::LogoCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picLogo"));
    // paintEvent fills the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Drawing takes the focus, so Ctrl+Z after a stroke undoes the stroke.
    setFocusPolicy(Qt::ClickFocus);
    updateSize();
}

void LogoCanvas::setImage(const QImage& image)
{
    m_image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
    m_shown = m_printed ? LogoConversion::printed(m_image) : m_image;
    m_drawing = false;
    updateSize();
    update();
}

void LogoCanvas::setEmptyArea(QSize size)
{
    m_emptyArea = size;
    updateSize();
}

void LogoCanvas::setZoom(int zoom)
{
    m_zoom = std::clamp(zoom, 1, 16);
    updateSize();
    update();
}

void LogoCanvas::setPrintedView(bool printed)
{
    m_printed = printed;
    setImage(m_image);
}

void LogoCanvas::updateSize()
{
    const QSize size = m_image.isNull() ? m_emptyArea : m_image.size();
    // A 100 × 40 picture at zoom 4 makes the widget 400 × 160. With no picture and no empty area
    // it is 1 × 1.
    setFixedSize(size.isEmpty() ? QSize(1, 1) : size * m_zoom);
}

QPoint LogoCanvas::toPicture(QPoint widgetPoint) const
{
    // Integer division picks the picture pixel under the point: at zoom 4, widget point (13, 7) is
    // pixel (3, 1).
    return QPoint(widgetPoint.x() / m_zoom, widgetPoint.y() / m_zoom);
}

void LogoCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_shown.isNull())
        painter.drawImage(QRect(QPoint(0, 0), m_shown.size() * m_zoom), m_shown);
    painter.setPen(QPen(Qt::lightGray, 0, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QRgb LogoCanvas::colourFor(Qt::MouseButtons buttons) const
{
    // The right button draws white, as the eraser does.
    const bool white = m_tool == Tool::Eraser || buttons.testFlag(Qt::RightButton);
    return white ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
}

void LogoCanvas::mousePressEvent(QMouseEvent* event)
{
    if (m_tool == Tool::None || m_image.isNull())
        return;
    m_before = m_image;
    m_colour = colourFor(event->buttons());
    m_start = m_last = toPicture(event->position().toPoint());
    if (m_tool == Tool::Fill) {
        LogoDrawing::floodFill(m_image, m_start, m_colour);
        setImage(m_image);
        Q_EMIT strokeFinished(m_image);
        return;
    }
    m_drawing = true;
    applyTool(m_start);
}

void LogoCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drawing)
        applyTool(toPicture(event->position().toPoint()));
}

void LogoCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drawing)
        return;
    applyTool(toPicture(event->position().toPoint()));
    m_drawing = false;
    // A click that changed nothing makes no undo step.
    if (m_image != m_before)
        Q_EMIT strokeFinished(m_image);
}

void LogoCanvas::applyTool(QPoint to)
{
    switch (m_tool) {
    case Tool::Pencil:
    case Tool::Eraser:
        // Pencil and eraser join the last point to this one, so fast moves leave no gaps. The
        // eraser is 4 pixels wide.
        LogoDrawing::drawLine(m_image, m_last, to, m_colour, m_tool == Tool::Eraser ? 4 : 1);
        break;
    case Tool::Line:
        // Line and rectangle start again from the stroke's first picture on every move, so only
        // the latest shape remains.
        m_image = m_before;
        LogoDrawing::drawLine(m_image, m_start, to, m_colour);
        break;
    case Tool::Rectangle:
        m_image = m_before;
        LogoDrawing::drawRectangle(m_image, m_start, to, m_colour);
        break;
    default:
        return;
    }
    m_last = to;
    m_shown = m_printed ? LogoConversion::printed(m_image) : m_image;
    update();
}

} // namespace ruvo
