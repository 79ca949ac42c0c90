#pragma once

#include <QImage>
#include <QWidget>

namespace ruvo {

// The logo's picture at its real size or enlarged, and the drawing surface of
// the built-in pixel editor. A stroke works on a copy and is handed over
// whole when the mouse is released, so each stroke is one undo step.
class LogoCanvas : public QWidget
{
    Q_OBJECT

public:
    enum class Tool
    {
        None,
        Pencil,
        Eraser,
        Line,
        Rectangle,
        Fill
    };

    explicit LogoCanvas(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    // An empty area of this size stands for a logo without picture.
    void setEmptyArea(QSize size);
    void setTool(Tool tool) { m_tool = tool; }
    Tool tool() const { return m_tool; }
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }
    // Shows what the printer prints instead of the picture's own colours.
    void setPrintedView(bool printed);

    // The picture position under a point of the widget.
    QPoint toPicture(QPoint widgetPoint) const;

Q_SIGNALS:
    void strokeFinished(const QImage& result);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateSize();
    void applyTool(QPoint to);
    QRgb colourFor(Qt::MouseButtons buttons) const;

    QImage m_image;
    QImage m_before; // the picture when the stroke began
    QImage m_shown;  // what is painted: the picture, or its printed view
    QSize m_emptyArea;
    Tool m_tool = Tool::None;
    int m_zoom = 1;
    bool m_printed = false;
    bool m_drawing = false;
    QPoint m_start;
    QPoint m_last;
    QRgb m_colour = 0;
};

} // namespace ruvo
