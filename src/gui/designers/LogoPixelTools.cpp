/*
 * Builds the built-in pixel editor's two toolbars: this one with the exclusive drawing tools and
 * invert, and a second size bar with width and height boxes, an apply action, the printed view
 * switch and the zoom. Tool actions only set the canvas tool, while invert and apply hand a whole
 * new picture to the document through replacePicture with a label, giving one undo step each.
 * showSize reads the sizes back from the document's paint start picture, and both size paths keep
 * them at multiples of 8 with a minimum of 8.
 */
#include "LogoPixelTools.h"

#include "LogoCanvas.h"
#include "designers/LogoDocument.h"
#include "designers/LogoDrawing.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

namespace ruvo {

namespace {

// The step of 8 only governs the arrows; typed values can be any number in the range, which is why
// applySize rounds again.
QSpinBox* sizeBox(QWidget* parent, const char* name, const QString& accessible, int maximum)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessible);
    box->setRange(8, maximum);
    box->setSingleStep(8);
    return box;
}

} // namespace

LogoPixelTools::LogoPixelTools(LogoDocument& document, LogoCanvas* canvas, const TextOf& text,
                               QWidget* parent)
    : QToolBar(parent), m_document(document), m_canvas(canvas)
{
    setObjectName(QStringLiteral("pixelTools"));
    setAccessibleName(text(5240));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Exclusive, so checking one tool unchecks the one before.
    m_tools = new QActionGroup(this);
    m_tools->setExclusive(true);
    addTool("pencil", QStringLiteral("✎ ") + text(5230), LogoCanvas::Tool::Pencil);
    addTool("eraser", QStringLiteral("⌫ ") + text(5231), LogoCanvas::Tool::Eraser);
    addTool("line", QStringLiteral("╲ ") + text(5232), LogoCanvas::Tool::Line);
    addTool("rectangle", QStringLiteral("▭ ") + text(5233), LogoCanvas::Tool::Rectangle);
    addTool("fill", QStringLiteral("▨ ") + text(5234), LogoCanvas::Tool::Fill);
    addSeparator();
    // Undo and redo follow here, added by the designer's frame.
    QAction* invert = addAction(text(5235));
    invert->setObjectName(QStringLiteral("invert"));
    // Action and button share one object name, so either can be found by name.
    widgetForAction(invert)->setObjectName(QStringLiteral("invert"));
    widgetForAction(invert)->setAccessibleName(invert->text());
    // The label is taken once, when the connection is made, and names the undo step.
    connect(invert, &QAction::triggered, this, [this, label = invert->text()] {
        // Without a stored picture there is nothing to invert and no undo step is made.
        if (!m_document.hasPicture())
            return;
        // Inverts a copy of the stored picture; the document only changes through replacePicture.
        QImage image = m_document.picture().image;
        LogoDrawing::invert(image);
        m_document.replacePicture(image, label);
    });
    // The canvas size, the printed view and the zoom make a second row, so
    // the tools never hide behind the toolbar's overflow.
    m_sizeBar = new QToolBar(parent);
    m_sizeBar->setObjectName(QStringLiteral("canvasTools"));
    m_sizeBar->setAccessibleName(text(5238));
    m_sizeBar->setMovable(false);
    m_sizeBar->addWidget(new QLabel(QLatin1Char(' ') + text(5238) + QLatin1Char(' '), m_sizeBar));
    // Width is capped by LogoConversion::MaxWidth, height by 4096.
    m_width = sizeBox(m_sizeBar, "spnCanvasWidth", text(2052), LogoConversion::MaxWidth);
    m_height = sizeBox(m_sizeBar, "spnCanvasHeight", text(2053), 4096);
    m_sizeBar->addWidget(m_width);
    m_sizeBar->addWidget(new QLabel(QStringLiteral(" × "), m_sizeBar));
    m_sizeBar->addWidget(m_height);
    QAction* apply = m_sizeBar->addAction(text(5242));
    apply->setObjectName(QStringLiteral("applySize"));
    m_sizeBar->widgetForAction(apply)->setObjectName(QStringLiteral("applySize"));
    m_sizeBar->widgetForAction(apply)->setAccessibleName(apply->text());
    connect(apply, &QAction::triggered, this, &LogoPixelTools::applySize);
    m_sizeBar->addSeparator();
    m_printed = new QCheckBox(text(5239), m_sizeBar);
    m_printed->setObjectName(QStringLiteral("chkPrinted"));
    m_printed->setAccessibleName(m_printed->text());
    m_sizeBar->addWidget(m_printed);
    // The checkbox drives the canvas directly; the document is not touched.
    connect(m_printed, &QCheckBox::toggled, m_canvas, &LogoCanvas::setPrintedView);
    m_sizeBar->addWidget(new QLabel(QLatin1Char(' ') + text(5225) + QLatin1Char(' '), m_sizeBar));
    m_zoom = new QSpinBox(m_sizeBar);
    m_zoom->setObjectName(QStringLiteral("spnZoom"));
    m_zoom->setAccessibleName(text(5225));
    // Zoom runs from 1 to 16 times.
    m_zoom->setRange(1, 16);
    m_zoom->setSuffix(QStringLiteral("×"));
    m_sizeBar->addWidget(m_zoom);
    connect(m_zoom, &QSpinBox::valueChanged, m_canvas, &LogoCanvas::setZoom);
    // Fills the size boxes from the document at construction.
    showSize();
}

QAction* LogoPixelTools::addTool(const char* name, const QString& label, LogoCanvas::Tool tool)
{
    QAction* action = addAction(label);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    action->setData(int(tool));
    m_tools->addAction(action);
    QWidget* widget = widgetForAction(action);
    widget->setObjectName(QLatin1String(name));
    // Drops the symbol and the space before it, so the accessible name is the translated text
    // alone.
    widget->setAccessibleName(label.mid(2));
    connect(action, &QAction::toggled, this, [this, action](bool on) {
        // The tool is kept in the action's data as an int; unchecking sets None, so no tool draws.
        m_canvas->setTool(on ? LogoCanvas::Tool(action->data().toInt()) : LogoCanvas::Tool::None);
    });
    return action;
}

QAction* LogoPixelTools::tool(const QString& name) const
{
    // Looks the action up by object name, such as "pencil"; it is null for an unknown name, and
    // LogoView uses the result without a check.
    return findChild<QAction*>(name);
}

void LogoPixelTools::showSize()
{
    const QImage start = m_document.paintStart();
    m_width->setValue(LogoConversion::snappedWidth(start.width()));
    // Height is rounded up to a multiple of 8: 13 gives (13 + 7) / 8 * 8 = 16, and 0 gives 0,
    // raised to 8.
    m_height->setValue(std::max(8, (start.height() + 7) / 8 * 8));
}

void LogoPixelTools::applySize()
{
    // Here the height is rounded down instead: 13 gives 8, 20 gives 16; below 8 it is raised to 8.
    // The boxes are then set to the values actually used.
    const QSize size(LogoConversion::snappedWidth(m_width->value()), std::max(8, m_height->value() / 8 * 8));
    m_width->setValue(size.width());
    m_height->setValue(size.height());
    // A stored picture already of this size makes no undo step.
    if (m_document.hasPicture() && m_document.picture().image.size() == size)
        return;
    // The new picture is the paint start picture resized, stored under the fixed label "size".
    m_document.replacePicture(LogoDrawing::resized(m_document.paintStart(), size), QStringLiteral("size"));
}

} // namespace ruvo
