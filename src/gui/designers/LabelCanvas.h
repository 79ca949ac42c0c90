#pragma once

#include "designers/LabelPainter.h"

#include <QPixmap>
#include <QWidget>

namespace ruvo {

class LabelDocument;

// The preview of a label format: the label drawn as LabelPainter draws it,
// zoomed without touching any stored value. A press on a field selects it;
// a drag of the selected printed field moves a ghost and reports its
// position in dots as it goes; arrow keys ask to move it by a dot (eight
// with Shift).
class LabelCanvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Margin = 12; // pixels around the label

    LabelCanvas(LabelDocument& document, QWidget* parent = nullptr);

    void setSelected(int number);
    int selected() const { return m_selected; }

    // 1.0 draws a dot as the document's twips per dot at the screen's resolution.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn() { setZoom(m_zoom * 1.25); }
    void zoomOut() { setZoom(m_zoom / 1.25); }
    // The zoom at which the whole label fits into size (pixels).
    double fitZoom(const QSize& size) const;

    // Where a point of the label (twips) lies on the widget, and back.
    QPoint toWidget(const QPoint& twips) const;
    QPoint toTwips(const QPoint& pixel) const;
    // The widget rectangle of a field's element.
    QRect elementRect(int number) const;

    bool isDragging() const { return m_dragging; }
    const LabelPainter& painter() const { return m_painter; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void fieldPressed(int number);
    // While dragging: the position the ghost stands for, in dots.
    void dragMoved(const QPoint& dots);
    void dragDropped(const QPoint& dots);
    void nudged(int dx, int dy);
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    double pixelsPerInch() const;
    void redraw();
    void transformToLabel(QPainter& painter) const;
    QPoint ghostPosition() const;
    void paintGhost(QPainter& painter) const;

    LabelDocument& m_document;
    LabelPainter m_painter;
    int m_selected = 0;
    double m_zoom = 1.0;
    bool m_dragging = false;
    QPoint m_grabOffset; // twips from the element's corner to the pointer
    QRect m_ghost;       // twips
    QPixmap m_label;     // the label as last drawn
};

} // namespace ruvo
