#pragma once

#include "ConsoleTreeView.h"
#include "gui/widgets/GridPreview.h"
#include "masterdata/ConsoleMenu.h"
#include "masterdata/ConsoleOpening.h"
#include "masterdata/EditorRequest.h"
#include "masterdata/RecordSave.h"
#include "masterdata/TableChanges.h"
#include "masterdata/TableDescriptor.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QTimer;
class QToolBar;

class QSplitter;

namespace ruvo {

class AppContext;
class ConsoleCopyPanel;
class FieldBehaviour;
class GridView;
class ViewHost;

// The data console ("frmConsole"): the tree of master tables on the left,
// the grid of the chosen table on the right, the grid's menu, copying and
// deleting rows and the preview. The rules are the engine's Console*; this
// shows them and asks.
class ConsoleView : public QWidget
{
    Q_OBJECT

public:
    // Shows the entries of the grid menu named (besides change and cancel)
    // at a position and gives back the code of the choice.
    using GridMenu = std::function<int(const QStringList& entries, const QPoint& globalPosition)>;
    // Prints the grid's rows as shown (grouped or sorted, its columns as
    // wide and in the order shown) under the band's text.
    using Preview = std::function<void(const GridPreview::Content& content)>;

    // What the tree's items hold besides their caption.
    using NodeRole = ConsoleTreeView::NodeRole;
    static constexpr NodeRole KeyRole = ConsoleTreeView::KeyRole;
    static constexpr NodeRole TagRole = ConsoleTreeView::TagRole;
    static constexpr NodeRole IconRole = ConsoleTreeView::IconRole;
    static constexpr NodeRole ShownIconRole = ConsoleTreeView::ShownIconRole;

    ConsoleView(AppContext& context, ViewHost& host, QWidget* parent = nullptr);
    ~ConsoleView() override;

    void setGridMenu(GridMenu menu) { m_gridMenu = std::move(menu); }
    void setPreview(Preview preview) { m_preview = std::move(preview); }
    void setExit(std::function<void()> exit) { m_exit = std::move(exit); }
    void setHelp(std::function<void()> help) { m_help = std::move(help); }
    // The transfer and the grid report views open through these; their
    // buttons stay disabled until one is given.
    void setSend(std::function<void()> send);
    void setReport(std::function<void()> report);
    // Opens a folder in the file manager (the tree's folder nodes).
    void setOpenFolder(std::function<void(const QString&)> open) { m_openFolder = std::move(open); }
    // The pause after the last key before a search, and before the tree loads.
    void setSearchDelay(int milliseconds);
    void setStartDelay(int milliseconds) { m_startDelay = milliseconds; }

    // Operations other views call after they saved.
    void LoadTree();
    // Lets go of the rows the grid shows, so the databases can be closed
    // under it (a restore); the user chooses a table again afterwards.
    void releaseGrid();
    void LoadGrid(const QString& table, const BoundQuery& condition, int database);
    void ShowSearch(const QString& text);
    // Makes the first row from startRow + 1 on (from the first when 0) whose
    // column holds the search text current.
    bool Search(int startRow, int column, int searchType = 0);
    void setSearchText(const QString& text) { m_searchText = text; }
    // Shows a table again after the record editor saved one of its rows
    // and makes that row current.
    void showSaved(const QString& table, const RecordSave::ConsoleRefresh& refresh,
                   const QString& searchText);

    // Another job (a send, an import) wrote these tables: a grid showing one
    // of them reads its rows again, in the same order, on the same row.
    void reloadTables(const TableChanges& changes);

    QString gridTable() const;
    int gridDatabase() const;
    QString band() const;
    EditorRequest::Mode editorMode() const { return m_mode; }
    const EditorRequest& editorRequest() const { return m_request; }
    GridView* grid() const { return m_grid; }
    QTreeWidget* tree() const { return m_tree; }

Q_SIGNALS:
    // A row is to be opened in the record editor or a designer.
    void openRequested(const ruvo::ConsoleOpening& opening);
    // An HTML report with this request. The grid menu offers its entries
    // only while this signal has a receiver.
    void reportRequested(const QString& request);
    void labelExportRequested(int format);
    void labelImportRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Widens the tree so its names show, once they are known.
    void fitTree();
    int treeWidthForNames() const;
    void build();
    void onNodeClicked(QTreeWidgetItem* item);
    void onSearchEdited();
    void onSearchTimer();
    void gridMenu(const QPoint& globalPosition);
    ConsoleMenu::Views presentViews() const;
    void execute(int code);
    void openCurrent();
    void deleteCurrent();
    void copyCurrent();
    void copyLabel();
    void copyRecord();
    void hideCopyPanels();
    void preview();
    void onF2();
    void setSearchVisible(bool visible);
    QWidget* focusTarget() const;
    QVariant currentValue(int column) const;
    QString text(int number) const;
    void showMessage(int caption, int textNumber, int icon);

    AppContext& m_context;
    ViewHost& m_host;
    FieldBehaviour* m_behaviour;
    QToolBar* m_toolBar;
    QAction* m_send;
    QAction* m_report;
    QSplitter* m_body;
    ConsoleTreeView* m_tree;
    QLabel* m_band;
    QLabel* m_searchLabel;
    QLineEdit* m_searchBox;
    GridView* m_grid = nullptr;
    QTimer* m_searchTimer;
    // The control that had the focus when a window opened over the console,
    // to go back to when the console comes to the front again.
    QPointer<QWidget> m_lastFocus;

    ConsoleCopyPanel* m_copyPanel;

    GridMenu m_gridMenu;
    Preview m_preview;
    std::function<void()> m_exit;
    std::function<void()> m_help;
    std::function<void()> m_sendView;
    std::function<void()> m_reportView;
    std::function<void(const QString&)> m_openFolder;

    QString m_gridTag;
    QString m_searchText;
    EditorRequest m_request;
    EditorRequest::Mode m_mode = EditorRequest::Mode::None;
    int m_startDelay = 100;
    bool m_started = false;
};

} // namespace ruvo
