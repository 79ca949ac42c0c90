#pragma once

#include <QKeySequence>
#include <QObject>
#include <functional>

class QAction;
class QIcon;
class QToolBar;
class QWidget;

namespace ruvo {

class DesignerDocument;

// What the label, logo and keyboard designers share around their own
// controls: the toolbar with Back, Save, Undo, Redo and Help, the keys every
// designer answers, and the question about unsaved changes when the
// designer is left or the program ends. A designer adds its own entries
// between the shared ones, in its own order.
class DesignerFrame : public QObject
{
    Q_OBJECT

public:
    using TextOf = std::function<QString(int number)>;

    // How a designer is left: by its Back button, which goes or stays, or
    // by the end of the program, which the user may still call off.
    enum class Leaving
    {
        Back,
        ProgramEnd
    };

    DesignerFrame(QWidget* view, DesignerDocument& document, TextOf text);

    QToolBar* toolBar() const { return m_toolBar; }
    QAction* backAction() const { return m_back; }
    QAction* saveAction() const { return m_save; }
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    QAction* helpAction() const { return m_help; }

    // An entry of the designer's own; a shortcut reaches it wherever the
    // focus is inside the designer.
    QAction* addButton(const char* key, const QIcon& icon, const QString& text, const QString& toolTip = {},
                       const QKeySequence& shortcut = {});
    void addBackAndSave();
    // Undo and Redo on the document's steps, in bar (the frame's toolbar
    // when none is given): enabled while there is a step, naming it in
    // their tool tip, with Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z.
    void addUndoRedo(QToolBar* bar = nullptr);
    void addHelp();

    // Whether the changes let the designer go: there are none, or the user
    // answers the question: yes saves through save (and stays when that
    // fails), no gives them up, cancel (only at the program's end) stays.
    bool settleChanges(Leaving leaving, const std::function<bool()>& save);

private:
    QWidget* m_view;
    DesignerDocument& m_document;
    TextOf m_text;
    QToolBar* m_toolBar;
    QAction* m_back = nullptr;
    QAction* m_save = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_help = nullptr;
};

} // namespace ruvo
