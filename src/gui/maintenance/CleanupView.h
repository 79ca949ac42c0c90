#pragma once

#include <QWidget>
#include <functional>

class QToolBar;
class QTreeWidget;

namespace ruvo {

class AppContext;
class ViewHost;

// The cleanup of master tables ("frmCleanup"): the tables the system table
// offers, ticked by the user, cleared by MasterCleanup without a further
// question under a red warning.
class CleanupView : public QWidget
{
    Q_OBJECT

public:
    CleanupView(AppContext& context, ViewHost& host, QWidget* parent = nullptr);

    void setHelp(std::function<void(const QString&)> help) { m_help = std::move(help); }
    QTreeWidget* tables() const { return m_tables; }
    QToolBar* toolBar() const { return m_toolBar; }
    QStringList tickedTables() const;

Q_SIGNALS:
    // The master tables may have changed: the console rebuilds its tree.
    void closed();

private:
    QString text(int number) const;
    void cleanUp();
    void close();

    AppContext& m_context;
    ViewHost& m_host;
    QToolBar* m_toolBar;
    QTreeWidget* m_tables;
    std::function<void(const QString&)> m_help;
};

} // namespace ruvo
