#pragma once

#include "LogoCanvas.h"

#include <QToolBar>
#include <functional>

class QAction;
class QActionGroup;
class QCheckBox;
class QSpinBox;

namespace ruvo {

class LogoDocument;

// The built-in pixel editor's tools: pencil, eraser, line, rectangle, fill,
// invert, undo and redo, the canvas size in multiples of 8, the printed view
// and the zoom. Every change goes to the document as one undo step.
class LogoPixelTools : public QToolBar
{
    Q_OBJECT

public:
    using TextOf = std::function<QString(int)>;

    LogoPixelTools(LogoDocument& document, LogoCanvas* canvas, const TextOf& text, QWidget* parent = nullptr);

    // The second row: canvas size, printed view, zoom.
    QToolBar* sizeBar() const { return m_sizeBar; }
    // The size boxes follow the picture.
    void showSize();
    QAction* tool(const QString& name) const;

private:
    QAction* addTool(const char* name, const QString& label, LogoCanvas::Tool tool);
    void applySize();

    LogoDocument& m_document;
    LogoCanvas* m_canvas;
    QActionGroup* m_tools;
    QToolBar* m_sizeBar;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QCheckBox* m_printed;
    QSpinBox* m_zoom;
};

} // namespace ruvo
