#pragma once

#include "frame/AppContext.h"
#include "frame/StartSequence.h"
#include "gui/frame/EditorStart.h"
#include "gui/frame/MainWindow.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/widgets/GridView.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// The editor started as a user starts it, for tests that walk from the data
// console into a window and back.
class RunningEditor
{
public:
    explicit RunningEditor(ruvo::AppContext& context) : m_start(context), m_editor(context, m_start)
    {
        m_editor.setSplashDelay(0);
    }

    // Starts the editor; true once its main window is shown.
    bool begin()
    {
        QSignalSpy shown(&m_editor, &ruvo::EditorStart::mainWindowShown);
        return m_editor.begin() && shown.wait(5000);
    }

    ruvo::MainWindow* window() const { return m_editor.mainWindow(); }

    // The view in front once it is a View; nullptr when none comes.
    template <class View> View* front(int timeout = 5000) const
    {
        if (!QTest::qWaitFor([this] { return qobject_cast<View*>(window()->frontView()) != nullptr; }, timeout))
            return nullptr;
        return qobject_cast<View*>(window()->frontView());
    }

private:
    ruvo::StartSequence m_start;
    ruvo::EditorStart m_editor;
};

namespace ConsoleRoad {

// The console's tree entry of a table, once the tree has it.
inline QTreeWidgetItem* tableEntry(ruvo::ConsoleView* console, const QString& table)
{
    QTreeWidgetItem* entry = nullptr;
    const bool found = QTest::qWaitFor(
        [&] {
            for (QTreeWidgetItemIterator it(console->tree()); *it && !entry; ++it) {
                if ((*it)->data(0, ruvo::ConsoleView::KeyRole).toString() == table)
                    entry = *it;
            }
            return entry != nullptr;
        },
        5000);
    return found ? entry : nullptr;
}

// Clicks a table's entry in the console's tree; true when its grid shows.
inline bool showTable(ruvo::ConsoleView* console, const QString& table)
{
    QTreeWidgetItem* entry = tableEntry(console, table);
    if (!entry)
        return false;
    QTreeWidget* tree = console->tree();
    tree->scrollToItem(entry);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(entry).center());
    return console->gridTable() == table;
}

// The grid row whose first column holds key, made current and scrolled to.
inline QModelIndex selectRow(ruvo::GridView* grid, const QString& key)
{
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QModelIndex index = grid->rowIndex(row);
        if (grid->valueAt(index, 0).toString() == key) {
            grid->activeView()->setCurrentIndex(index);
            grid->activeView()->scrollTo(index);
            return index;
        }
    }
    return {};
}

// Double-clicks the row of key as a mouse does, the press of the first
// click coming first; false when the grid has no such row.
inline bool openRow(ruvo::ConsoleView* console, const QString& key)
{
    const QModelIndex index = selectRow(console->grid(), key);
    if (!index.isValid())
        return false;
    QAbstractItemView* view = console->grid()->activeView();
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    return true;
}

} // namespace ConsoleRoad
