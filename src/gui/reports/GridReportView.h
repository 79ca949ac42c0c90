#pragma once

#include "gui/widgets/GridPreview.h"

#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QToolBar;

namespace ruvo {

class AppContext;
class GridView;
class ViewHost;

// The sales totals of the printer's readings in the console's kind of grid:
// a choice of table, the days for the stored readings, a preview and the
// way on to the printed reports. SalesReport holds the rules.
class GridReportView : public QWidget
{
    Q_OBJECT

public:
    using Preview = std::function<void(const GridPreview::Content& content)>;

    GridReportView(AppContext& context, ViewHost& host, QWidget* parent = nullptr);

    // Replaces the preview window, for tests.
    void setPreview(Preview preview) { m_preview = std::move(preview); }
    void setPrintReports(std::function<void()> open);
    void setHelp(std::function<void(const QString&)> help) { m_help = std::move(help); }

    QComboBox* choice() const { return m_choice; }
    QDateEdit* fromDate() const { return m_from; }
    QDateEdit* toDate() const { return m_to; }
    GridView* grid() const { return m_grid; }
    QToolBar* toolBar() const { return m_toolBar; }
    bool dateRangeShown() const { return m_dateShown; }

    // Loads the chosen table into the grid, as "Anzeigen" does.
    bool load();

Q_SIGNALS:
    void closed();

private:
    QString text(int number) const;
    void build();
    void onChoice();
    void showDateRange(bool shown);
    void preview();
    void close();

    AppContext& m_context;
    ViewHost& m_host;
    QToolBar* m_toolBar = nullptr;
    QAction* m_print = nullptr;
    QComboBox* m_choice = nullptr;
    QLabel* m_fromLabel = nullptr;
    QLabel* m_toLabel = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    GridView* m_grid = nullptr;
    bool m_dateShown = true;
    Preview m_preview;
    std::function<void()> m_printReports;
    std::function<void(const QString&)> m_help;
};

} // namespace ruvo
