#pragma once

#include "maintenance/PendingChanges.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace ruvo {

class AppContext;
struct ConsoleOpening;
class ConsoleView;
class MainWindow;
class SplashWindow;
class StartSequence;

// Shows the editor's start as the start sequence orders it: the splash, the
// refusal of a second editor, the main window and what it opens first; and
// connects the main window's entries to the views they open.
class EditorStart : public QObject
{
    Q_OBJECT

public:
    EditorStart(AppContext& context, StartSequence& start);
    ~EditorStart() override;

    // False when another editor of this home folder runs (after saying so).
    bool begin();
    MainWindow* mainWindow() const { return m_main.get(); }
    // A first run saved its settings: the program is to start again.
    bool restartRequested() const { return m_restart; }

    // The splash's delay; tests shorten it.
    void setSplashDelay(int milliseconds) { m_splashDelay = milliseconds; }

Q_SIGNALS:
    void mainWindowShown();

private:
    void showMainWindow();
    // The console as the working view once the databases are ready.
    void openFirstView();
    void reportScheduledChanges(const PendingChanges::Result& result);
    ConsoleView* createConsole();
    void connectEntries();
    void openSettings(bool firstRun);
    void openTransfer(bool fileExport, ConsoleView* console);
    void openLogo(const ConsoleOpening& opening, ConsoleView* console);
    void openImport();
    void openGridReport();
    void openReport(const QString& request);
    void openRestore();
    void openResourceEditor();
    void openFromConsole(const ConsoleOpening& opening, ConsoleView* console);
    void openRecordEditor(const ConsoleOpening& opening, ConsoleView* console);
    void openLabelDesigner(int format, ConsoleView* console);
    void openKeyboardDesigner(const ConsoleOpening& opening, ConsoleView* console);

    AppContext& m_context;
    StartSequence& m_start;
    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<MainWindow> m_main;
    int m_splashDelay = 1000;
    bool m_restart = false;
    QPointer<ConsoleView> m_console; // the first view, behind every other
    // The report request the console sent last.
    QString m_lastReport;
};

} // namespace ruvo
