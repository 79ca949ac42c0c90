#pragma once

class QAction;
class QUndoStack;
class QWidget;

namespace ruvo {

// Ties a designer's undo and redo entries to its undo stack: each does its
// step, is enabled while there is one, and answers the same keys in every
// designer whatever the platform's key scheme holds: Ctrl+Z takes back,
// Ctrl+Y and Ctrl+Shift+Z do again. The keys reach the entries wherever the
// focus is inside view.
void bindUndoActions(QWidget* view, QAction* undo, QAction* redo, QUndoStack* stack);

} // namespace ruvo
