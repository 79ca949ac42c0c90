/*
 * Builds the toolbar the designers share and asks about unsaved changes. The constructor makes an
 * empty, fixed toolbar named after the view's title; the designer then calls addBackAndSave,
 * addUndoRedo, addHelp and addButton in the order its entries should appear, and each keeps the
 * action it creates for the getters. Every caption comes from the number-to-text function given at
 * construction. settleChanges reads the document's changed state and the user's answer.
 */
#include "DesignerFrame.h"

#include "designers/DesignerDocument.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ToolButton.h"
#include "gui/widgets/UndoActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMessageBox>
#include <QStyle>
#include <QToolBar>
#include <QUndoStack>

namespace ruvo {

namespace {

// The texts of the shared entries and of the question.
enum : int
{
    QuestionCaption = 1001,
    QuestionText = 1004,
    SaveText = 1013,
    HelpText = 1018,
    BackTip = 1020,
    SaveTip = 1023,
    BackText = 1031,
    UndoText = 5100,
    RedoText = 5101,
};

} // namespace

DesignerFrame::DesignerFrame(QWidget* view, DesignerDocument& document, TextOf text)
    : QObject(view), m_view(view), m_document(document), m_text(std::move(text))
{
    m_toolBar = new QToolBar(view);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setAccessibleName(view->windowTitle());
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
}

QAction* DesignerFrame::addButton(const char* key, const QIcon& icon, const QString& text,
                                  const QString& toolTip, const QKeySequence& shortcut)
{
    QAction* action = addToolButton(m_toolBar, key, icon, text);
    if (!toolTip.isEmpty())
        action->setToolTip(toolTip);
    // With a shortcut the action is also added to the view with WidgetWithChildrenShortcut, so the
    // key works while the focus is anywhere inside the view but not in other windows.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_view->addAction(action);
    }
    return action;
}

void DesignerFrame::addBackAndSave()
{
    m_back = addButton("exit", icon(QStringLiteral("back")), m_text(BackText), m_text(BackTip));
    // Save answers the platform's standard save key; Back has no shortcut.
    m_save = addButton("save", icon(QStringLiteral("save")), m_text(SaveText), m_text(SaveTip),
                       QKeySequence::Save);
}

void DesignerFrame::addUndoRedo(QToolBar* bar)
{
    if (!bar)
        bar = m_toolBar;
    const auto add = [bar](const char* key, const QIcon& picture, const QString& text) {
        return addToolButton(bar, key, picture, text);
    };
    // Undo and Redo take the style's arrow icons rather than the icon set used for the other
    // entries.
    m_undo = add("undo", m_view->style()->standardIcon(QStyle::SP_ArrowBack), m_text(UndoText));
    m_redo = add("redo", m_view->style()->standardIcon(QStyle::SP_ArrowForward), m_text(RedoText));
    QUndoStack* stack = m_document.undoStack();
    bindUndoActions(m_view, m_undo, m_redo, stack);
    // The buttons keep their captions; what they would take back or do
    // again shows as their tool tip, so the toolbar does not jump.
    connect(stack, &QUndoStack::undoTextChanged, m_undo, &QAction::setToolTip);
    connect(stack, &QUndoStack::redoTextChanged, m_redo, &QAction::setToolTip);
}

void DesignerFrame::addHelp()
{
    m_help = addButton("help", icon(QStringLiteral("help")), m_text(HelpText));
}

bool DesignerFrame::settleChanges(Leaving leaving, const std::function<bool()>& save)
{
    // With no changes nothing is asked and the designer may go.
    if (!m_document.isChanged())
        return true;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    // Cancel is offered only at the program's end; Back asks only yes or no.
    if (leaving == Leaving::ProgramEnd)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, m_text(QuestionCaption), m_text(QuestionText), buttons, m_view);
    box.setDefaultButton(QMessageBox::Yes);
    const int answer = box.exec();
    // Yes lets the designer go only when save succeeds; any other answer, or a failed save,
    // returns false so it stays.
    return answer == QMessageBox::No || (answer == QMessageBox::Yes && save());
}

} // namespace ruvo
