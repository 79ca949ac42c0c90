/*
 * Draws a label format in a widget and turns pointer and key input into requests about its fields.
 * Positions are kept in twips. pixelsPerInch combines the screen's resolution with the zoom to
 * convert in both directions, with Margin pixels around the label. The label is painted once into
 * a cached pixmap that redraw throws away, so document changes, selection and zoom repaint it,
 * while a drag only paints the ghost over the cache. A press selects the field under the pointer.
 * Dragging a present field moves the ghost and reports the dot position LabelGeometry derives from
 * it, and release emits the drop.
 */
#include "LabelCanvas.h"

#include "base/Twips.h"
#include "designers/LabelDocument.h"
#include "designers/LabelGeometry.h"
#include "gui/widgets/ScreenResolution.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace ruvo {

LabelCanvas::LabelCanvas(LabelDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_painter(document)
{
    setObjectName(QStringLiteral("preview"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // A field change only repaints. Header changes and loads can change the label's frame, so the
    // size hint is refreshed and the widget resized before repainting.
    connect(&document, &LabelDocument::fieldChanged, this, &LabelCanvas::redraw);
    connect(&document, &LabelDocument::headerChanged, this, [this] {
        updateGeometry();
        adjustSize();
        redraw();
    });
    connect(&document, &LabelDocument::loaded, this, [this] {
        // The painter's pictures are cleared before the first repaint of the newly loaded
        // document.
        m_painter.clearPictures();
        updateGeometry();
        adjustSize();
        redraw();
    });
}

double LabelCanvas::pixelsPerInch() const
{
    return ScreenResolution::dotsPerInch(this) * m_zoom;
}

void LabelCanvas::redraw()
{
    m_label = QPixmap();
    update();
}

void LabelCanvas::setSelected(int number)
{
    m_selected = number;
    redraw();
}

void LabelCanvas::setZoom(double zoom)
{
    // Zoom stays between 0.1 and 16. A value fuzzily equal to the current one changes nothing and
    // emits no zoomChanged, so zoomIn at 16 is silent.
    zoom = std::clamp(zoom, 0.1, 16.0);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    updateGeometry();
    adjustSize();
    redraw();
    Q_EMIT zoomChanged(m_zoom);
}

double LabelCanvas::fitZoom(const QSize& size) const
{
    const QRect frame = m_painter.frame();
    // An empty frame gives the neutral zoom 1.0 instead of dividing by a zero size.
    if (frame.isEmpty())
        return 1.0;
    const double perTwip = ScreenResolution::dotsPerInch(this) / Twips::PerInch;
    // Example: a label of 300 by 100 pixels at zoom 1 in a 624 by 424 area leaves 600 by 400 after
    // the margins, so zx is 2 and zy is 4. The smaller, 2, is taken so the whole label fits. The
    // result is floored at 0.1, like setZoom.
    const double zx = (size.width() - 2.0 * Margin) / (frame.width() * perTwip);
    const double zy = (size.height() - 2.0 * Margin) / (frame.height() * perTwip);
    return std::max(0.1, std::min(zx, zy));
}

QSize LabelCanvas::sizeHint() const
{
    const QRect frame = Twips::rectToPixels(m_painter.frame(), pixelsPerInch());
    // The hint grows with the zoom, which is why setZoom calls updateGeometry and adjustSize.
    return frame.size() + QSize(2 * Margin + 1, 2 * Margin + 1);
}

QPoint LabelCanvas::toWidget(const QPoint& twips) const
{
    return QPoint(Twips(twips.x()).toPixels(pixelsPerInch()), Twips(twips.y()).toPixels(pixelsPerInch())) +
           QPoint(Margin, Margin);
}

QPoint LabelCanvas::toTwips(const QPoint& pixel) const
{
    // Whole twips, the remainder dropped, as a position in the label is taken.
    const QPoint inLabel = pixel - QPoint(Margin, Margin);
    // floor instead of int truncation keeps points left of or above the margin negative. For
    // example -0.4 twips becomes -1, not 0, so it falls outside the label.
    return {int(std::floor(Twips::fromPixels(inLabel.x(), pixelsPerInch()).value())),
            int(std::floor(Twips::fromPixels(inLabel.y(), pixelsPerInch()).value()))};
}

QRect LabelCanvas::elementRect(int number) const
{
    // Uses the same mapping as toWidget, applied to the element's whole rectangle. The tooltip
    // uses it as the area in which the tip stays.
    return Twips::rectToPixels(m_painter.elementOf(number), pixelsPerInch()).translated(Margin, Margin);
}

void LabelCanvas::paintEvent(QPaintEvent*)
{
    // The label is drawn once per change; a drag only moves the ghost over it.
    const qreal ratio = devicePixelRatioF();
    // The cache is rebuilt when redraw has cleared it, or when the widget's size or device pixel
    // ratio no longer matches. It is allocated in device pixels and tagged with the ratio so it
    // draws sharp at logical size.
    if (m_label.isNull() || m_label.size() != size() * ratio) {
        m_label = QPixmap(size() * ratio);
        m_label.setDevicePixelRatio(ratio);
        m_label.fill(palette().color(QPalette::Dark));
        QPainter painter(&m_label);
        painter.setRenderHint(QPainter::Antialiasing);
        transformToLabel(painter);
        // The selection reaches the painter only when the selected field is present; otherwise 0
        // is passed.
        m_painter.paint(painter, m_document.field(m_selected).present ? m_selected : 0);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_label);
    // While dragging, the ghost is drawn in label coordinates over the cached pixmap on every
    // paint.
    if (m_dragging) {
        transformToLabel(painter);
        paintGhost(painter);
    }
}

void LabelCanvas::transformToLabel(QPainter& painter) const
{
    painter.translate(Margin, Margin);
    // One twip becomes pixelsPerInch / PerInch pixels, so painting in twips lands where toWidget
    // maps the same point.
    const double scale = pixelsPerInch() / Twips::PerInch;
    painter.scale(scale, scale);
}

void LabelCanvas::paintGhost(QPainter& painter) const
{
    painter.save();
    painter.fillRect(m_ghost, QColor(255, 255, 210));
    // A pen width of 0 is Qt's cosmetic one-pixel pen, so the dashed outline stays thin at every
    // zoom.
    QPen pen(Qt::darkGray, 0, Qt::DashLine);
    painter.setPen(pen);
    painter.drawRect(m_ghost);
    const bool logo = m_document.kind(m_selected) == LabelFieldKind::Logo;
    QFont font(QStringLiteral("Arial"));
    // The text height is three quarters of the ghost's height, with the height capped at 230
    // twips. A 400-twip ghost gets 230 * 3 / 4 = 172. The floor of 1 keeps a flat ghost's pixel
    // size valid.
    font.setPixelSize(std::max(1, std::min(m_ghost.height(), 230) * 3 / 4));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(m_ghost, Qt::AlignCenter | Qt::TextWordWrap,
                     logo ? QStringLiteral("Logo") : m_document.sample(m_selected));
    painter.restore();
}

QPoint LabelCanvas::ghostPosition() const
{
    const int s = m_document.scale();
    // The ghost's top-left corner and height, the field's kind, data and sample, and the
    // document's scale go through LabelGeometry::Disp_pos. Its result is what dragMoved and
    // dragDropped report as dots.
    return LabelGeometry::Disp_pos(m_document.kind(m_selected), m_document.field(m_selected),
                                   m_document.sample(m_selected), s, m_ghost.topLeft(), m_ghost.height());
}

void LabelCanvas::mousePressEvent(QMouseEvent* event)
{
    // Only the left button selects or drags; other buttons go to QWidget.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const QPoint point = toTwips(event->position().toPoint());
    const int number = m_painter.fieldAt(point);
    // A press on the background selects nothing and changes nothing.
    if (number == 0)
        return;
    // fieldPressed fires only on a change of selection, and no redraw happens here. The view
    // answers by making the list row current, which comes back through setSelected and repaints.
    if (number != m_selected) {
        m_selected = number;
        Q_EMIT fieldPressed(number);
    }
    // A field that is not present has no element to drag, so the press only selects it.
    if (!m_document.field(number).present)
        return;
    m_ghost = m_painter.elementOf(number);
    // The grab offset keeps the pointer at the same spot on the ghost for the whole drag.
    m_grabOffset = point - m_ghost.topLeft();
    m_dragging = true;
    update();
}

void LabelCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = toTwips(event->position().toPoint());
    // Without a drag, the move cursor shows only over the selected, present field.
    if (!m_dragging) {
        const bool overSelected =
            m_selected != 0 && m_painter.fieldAt(point) == m_selected && m_document.field(m_selected).present;
        setCursor(overSelected ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    m_ghost.moveTopLeft(point - m_grabOffset);
    update();
    Q_EMIT dragMoved(ghostPosition());
}

void LabelCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    // The drop position comes from the same geometry as dragMoved. start is the field's stored
    // position in dots.
    const QPoint dropped = ghostPosition();
    const QPoint start = QPoint(m_document.field(m_selected).x, m_document.field(m_selected).y);
    // Repaints without the ghost, since m_dragging is already false.
    update();
    // A click without a move is no drag.
    if (m_ghost != m_painter.elementOf(m_selected) || dropped != start)
        Q_EMIT dragDropped(dropped);
}

void LabelCanvas::keyPressEvent(QKeyEvent* event)
{
    // Shift moves eight dots per arrow press, otherwise one. The canvas only emits nudged and
    // leaves the moving to the receiver.
    const int step = event->modifiers() & Qt::ShiftModifier ? 8 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        Q_EMIT nudged(-step, 0);
        break;
    case Qt::Key_Right:
        Q_EMIT nudged(step, 0);
        break;
    case Qt::Key_Up:
        Q_EMIT nudged(0, -step);
        break;
    case Qt::Key_Down:
        Q_EMIT nudged(0, step);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool LabelCanvas::event(QEvent* event)
{
    // The tooltip names the field under the pointer from the catalogue. elementRect lets Qt hide
    // the tip once the pointer leaves that element. The event is consumed in every case, so the
    // background or a field without a definition hides any tip.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int number = m_painter.fieldAt(toTwips(help->pos()));
        const LabelFieldDefinition* def = number ? m_document.catalogue().definition(number) : nullptr;
        if (def)
            QToolTip::showText(help->globalPos(), def->name, this, elementRect(number));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace ruvo
