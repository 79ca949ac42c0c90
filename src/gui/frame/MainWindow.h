#pragma once

#include "ViewHost.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class QLabel;
class QStackedWidget;

class QUrl;

namespace ruvo {

class ActionRegistry;
class AppContext;
class StartSequence;

// The frame that hosts every view of the editor: the menus, the popup menus
// the views borrow, the status bar, and the client area in which the views
// stand one in front of the other.
class MainWindow : public QMainWindow, public ViewHost
{
    Q_OBJECT

public:
    enum class Popup
    {
        Action,
        Grid,
        Resource
    };

    MainWindow(AppContext& context, StartSequence& start, QWidget* parent = nullptr);
    ~MainWindow() override;

    ActionRegistry& actions() { return *m_actions; }

    // What an entry of the menu bar opens; entries nobody opens stay disabled.
    void setOpener(const QString& actionName, std::function<void()> open);
    // How the folder entries show a folder; the desktop's file manager unless
    // set. False when nothing could show it.
    void setFolderOpener(std::function<bool(const QUrl&)> open) { m_folderOpener = std::move(open); }

    // Shows a popup menu at a position and returns ActionCode: what the chosen
    // entry sets, or the code as it was when the menu closed without a choice.
    int showPopup(Popup which, const QPoint& globalPosition);
    int actionCode() const { return m_actionCode; }
    void setActionCode(int code) { m_actionCode = code; }

    // ViewHost
    void showView(QWidget* view) override;
    void closeView(QWidget* view) override;
    void SetTopForm(int mode) override;
    void ShowStatus(const QString& text) override;
    void closeApplication() override;

    QString statusText() const;
    QWidget* frontView() const;

Q_SIGNALS:
    // The main window is shown and the databases are open: the first view follows.
    void readyForFirstView();
    // The master database has an older layout: its update comes before the first view.
    void schemaUpdateNeeded();
    // No usable data folder: the settings of a first run follow.
    void firstRun();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void placeWindow();
    void savePosition();
    void CloseForms();
    // Saves the position, closes the databases and the views; errors are ignored.
    void CloseApplication();
    void openFolder(const QString& name);

    AppContext& m_context;
    StartSequence& m_start;
    ActionRegistry* m_actions;
    QStackedWidget* m_client;
    QLabel* m_status;
    QHash<QString, std::function<void()>> m_openers;
    int m_actionCode = 0;
    bool m_shown = false;
    bool m_closed = false;
    std::function<bool(const QUrl&)> m_folderOpener;
};

} // namespace ruvo
