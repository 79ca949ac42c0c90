#include "LocalizeForm.h"

#include "base/TextOps.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>

namespace ruvo {

namespace {

class Localizer
{
public:
    explicit Localizer(const std::function<QString(int)>& text) : m_text(text) {}

    // The text of the number that value starts with, or value itself.
    QString operator()(const QString& value) const
    {
        // Menu captions carry their access key in front of the number.
        QString plain = value;
        plain.remove(u'&');
        const double number = leadingNumber(plain);
        // Text numbers are 16-bit; anything beyond is no text number.
        if (number == 0 || number < -32768 || number > 32767)
            return value;
        return m_text(qRound(number));
    }

    template <typename Get, typename Set> void replace(Get get, Set set) const
    {
        const QString before = get();
        const QString after = (*this)(before);
        if (after != before)
            set(after);
    }

    void widget(QWidget* w) const
    {
        replace([w] { return w->toolTip(); }, [w](const QString& t) { w->setToolTip(t); });
    }

    void action(QAction* a) const
    {
        replace([a] { return a->text(); }, [a](const QString& t) { a->setText(t); });
        // An action's tool tip follows its text unless it was given one.
        replace([a] { return a->toolTip(); }, [a](const QString& t) { a->setToolTip(t); });
    }

private:
    const std::function<QString(int)>& m_text;
};

// The parts a composite control is built of (the editor of a spin box or a
// date picker, the year button of a calendar) show values, not captions.
bool insideCompositeControl(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QAbstractItemView*>(p))
            return true;
    }
    return false;
}

void localizeControl(QWidget* w, const Localizer& localize)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        localize.replace([label] { return label->text(); }, [label](const QString& t) { label->setText(t); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        localize.replace([button] { return button->text(); },
                         [button](const QString& t) { button->setText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        localize.replace([group] { return group->title(); },
                         [group](const QString& t) { group->setTitle(t); });
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        localize.replace([line] { return line->text(); }, [line](const QString& t) { line->setText(t); });
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        localize.replace([rich] { return rich->toPlainText(); },
                         [rich](const QString& t) { rich->setPlainText(t); });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        localize.replace([plain] { return plain->toPlainText(); },
                         [plain](const QString& t) { plain->setPlainText(t); });
    } else if (auto* menu = qobject_cast<QMenu*>(w)) {
        localize.replace([menu] { return menu->title(); }, [menu](const QString& t) { menu->setTitle(t); });
    } else if (auto* toolBar = qobject_cast<QToolBar*>(w)) {
        localize.replace([toolBar] { return toolBar->windowTitle(); },
                         [toolBar](const QString& t) { toolBar->setWindowTitle(t); });
    }
    localize.widget(w);
    // Screen readers announce the same words the user reads.
    localize.replace([w] { return w->accessibleName(); }, [w](const QString& t) { w->setAccessibleName(t); });
}

} // namespace

void LocalizeForm(QWidget* window, const std::function<QString(int)>& text)
{
    if (!window || !text)
        return;
    const Localizer localize(text);
    localize.replace([window] { return window->windowTitle(); },
                     [window](const QString& t) { window->setWindowTitle(t); });
    localize.widget(window);
    localize.replace([window] { return window->accessibleName(); },
                     [window](const QString& t) { window->setAccessibleName(t); });

    // Actions first: a tool button that shows an action takes its text from it.
    QList<QAction*> actions = window->actions();
    for (QAction* action : window->findChildren<QAction*>())
        if (!actions.contains(action))
            actions << action;
    for (QWidget* child : window->findChildren<QWidget*>())
        for (QAction* action : child->actions())
            if (!actions.contains(action))
                actions << action;
    for (QAction* action : actions)
        localize.action(action);

    for (QWidget* child : window->findChildren<QWidget*>())
        if (!insideCompositeControl(child, window))
            localizeControl(child, localize);
}

} // namespace ruvo
