/*
 * Wires a view's undo and redo actions to a QUndoStack. keysOf merges the platform's key bindings
 * with fixed extra keys, and bind attaches them to the view. The four connections then make each
 * action run its stack step and follow the stack's enabled state.
 */
#include "UndoActions.h"

#include <QAction>
#include <QKeySequence>
#include <QUndoStack>
#include <QWidget>

namespace ruvo {

namespace {

// The platform's keys first, so menus show those; then the ones every designer answers.
QList<QKeySequence> keysOf(QKeySequence::StandardKey standard, const QList<QKeySequence>& always)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    for (const QKeySequence& key : always) {
        // Keys already present are skipped so no shortcut is listed twice; where the platform's
        // Undo already is Ctrl+Z, the list stays as keyBindings returned it.
        if (!keys.contains(key))
            keys << key;
    }
    return keys;
}

void bind(QWidget* view, QAction* action, const QList<QKeySequence>& keys)
{
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(action);
}

} // namespace

void bindUndoActions(QWidget* view, QAction* undo, QAction* redo, QUndoStack* stack)
{
    bind(view, undo, keysOf(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}));
    bind(view, redo,
         keysOf(QKeySequence::Redo,
                {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    // The state is set once from the stack as it is now, because canUndoChanged and canRedoChanged
    // only report later changes.
    undo->setEnabled(stack->canUndo());
    redo->setEnabled(stack->canRedo());
    QObject::connect(undo, &QAction::triggered, stack, &QUndoStack::undo);
    QObject::connect(redo, &QAction::triggered, stack, &QUndoStack::redo);
    QObject::connect(stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    QObject::connect(stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
}

} // namespace ruvo
