/*
 * Drives the editor's start and then acts as the switchboard between the main window's entries and
 * the views they open. begin shows the splash and claims the instance. A timer then calls
 * showMainWindow, which builds the main window, wires its menu openers and waits for its signals
 * to open the console as the first view. Later views get help callbacks and, on saving or closing,
 * refresh the console through QPointer guards, so a console deleted in the meantime is skipped.
 * m_console keeps the first console, which restore, cleanup, import and price lists refresh.
 */
#include "EditorStart.h"

#include "AboutDialog.h"
#include "ActionRegistry.h"
#include "HelpViewer.h"
#include "MainWindow.h"
#include "MessageBoxSink.h"
#include "SettingsView.h"
#include "SplashWindow.h"
#include "frame/AppContext.h"
#include "frame/StartSequence.h"
#include "gui/designers/KeyboardDesigner.h"
#include "gui/designers/LabelDesignerView.h"
#include "gui/designers/LogoView.h"
#include "gui/maintenance/ImportView.h"
#include "gui/maintenance/LabelFileActions.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/masterdata/RecordEditorView.h"
#include "gui/printer/TransferView.h"
#include "gui/maintenance/BackupDialog.h"
#include "gui/maintenance/CleanupView.h"
#include "gui/maintenance/ResourceEditorView.h"
#include "gui/maintenance/PriceListDialog.h"
#include "gui/maintenance/RestoreDialog.h"
#include "gui/maintenance/SchemaUpdateDialog.h"
#include "maintenance/DatabaseRestore.h"
#include "gui/reports/GridReportView.h"
#include "gui/reports/HtmlReportView.h"
#include "masterdata/ConsoleMenu.h"
#include "masterdata/TableNames.h"
#include "gui/widgets/GridView.h"
#include "maintenance/PrinterDataImport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace ruvo {

EditorStart::EditorStart(AppContext& context, StartSequence& start) : m_context(context), m_start(start) {}

EditorStart::~EditorStart() = default;

// The wait cursor is restored on both paths before any dialog or return. On refusal the warning is
// modal and parented to the splash, and the main window is never built.
bool EditorStart::begin()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_splash = std::make_unique<SplashWindow>(m_start.splashCaption());
    m_splash->show();
    if (!m_start.claimInstance()) {
        QApplication::restoreOverrideCursor();
        QApplication::beep();
        const UserMessage refusal = m_start.refusal();
        QMessageBox box(QMessageBox::Warning, refusal.caption, refusal.text, QMessageBox::Ok, m_splash.get());
        box.setObjectName(QStringLiteral("refusal"));
        box.exec();
        return false;
    }
    QApplication::restoreOverrideCursor();
    // The splash stays up for at least m_splashDelay milliseconds (1000 unless changed) before the
    // main window replaces it.
    QTimer::singleShot(m_splashDelay, this, &EditorStart::showMainWindow);
    return true;
}

void EditorStart::showMainWindow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_main = std::make_unique<MainWindow>(m_context, m_start);
    // From here on, messages sent through the context appear as message boxes over the main
    // window.
    m_context.setMessageSink(messageBoxSink(m_main.get()));
    // Openers are attached before the window shows, so no menu entry can be chosen while it is
    // still unwired.
    connectEntries();
    connect(m_main.get(), &MainWindow::firstRun, this, [this] { openSettings(true); });
    connect(m_main.get(), &MainWindow::readyForFirstView, this, &EditorStart::openFirstView);
    // The console opens only after the schema update dialog has closed, whatever it returned.
    connect(m_main.get(), &MainWindow::schemaUpdateNeeded, this, [this] {
        SchemaUpdateDialog(m_context, m_main.get()).exec();
        openFirstView();
    });
    // The splash is destroyed only once the main window exists, so one window is always visible.
    m_splash.reset();
    m_main->show();
    QApplication::restoreOverrideCursor();
    Q_EMIT mainWindowShown();
}

void EditorStart::openFirstView()
{
    // Scheduled changes are applied before the console is built, and reported only after it is
    // shown.
    const PendingChanges::Result scheduled = m_start.applyScheduledChanges();
    ConsoleView* console = createConsole();
    // The send callback holds the console through a QPointer, so openTransfer gets null if the
    // console is gone and then falls back to m_console.
    console->setSend([this, console = QPointer<ConsoleView>(console)] { openTransfer(false, console); });
    console->setReport([this] { openGridReport(); });
    connect(console, &ConsoleView::reportRequested, this, &EditorStart::openReport);
    connect(console, &ConsoleView::openRequested, this,
            [this, console](const ConsoleOpening& opening) { openFromConsole(opening, console); });
    auto* labels = new LabelFileActions(m_context, *m_main, console);
    connect(console, &ConsoleView::labelExportRequested, labels, &LabelFileActions::exportLabel);
    connect(console, &ConsoleView::labelImportRequested, labels, &LabelFileActions::importLabel);
    m_console = console;
    m_main->showView(console);
    reportScheduledChanges(scheduled);
}

void EditorStart::reportScheduledChanges(const PendingChanges::Result& result)
{
    const PendingChanges::Notice notice = PendingChanges::startNotice(result, m_context.messages());
    // An empty notice reports nothing. A warning goes to the message sink under text 3712, and
    // anything else appears only in the status bar.
    if (notice.text.isEmpty())
        return;
    if (notice.warning)
        m_context.messageSink()({UserMessage::Icon::Warning, m_context.LoadText(3712), notice.text});
    else
        m_main->ShowStatus(notice.text);
}

ConsoleView* EditorStart::createConsole()
{
    // The console as the main window shows it first: its grid menu and help are the main window's.
    auto* console = new ConsoleView(m_context, *m_main);
    MainWindow& main = *m_main;
    // Before the grid popup opens, each table entry is made visible only if the console listed it.
    // The action code is preset to ConsoleMenu::Cancel, so closing the popup without a choice
    // reports cancel.
    console->setGridMenu([&main](const QStringList& entries, const QPoint& position) {
        for (const QString& name : ConsoleMenu::tableEntries())
            main.actions().action(name)->setVisible(entries.contains(name));
        main.setActionCode(ConsoleMenu::Cancel);
        return main.showPopup(MainWindow::Popup::Grid, position);
    });
    console->setHelp([this, &main] { ShowHelpTopic(&main, m_context, QStringLiteral("console")); });
    return console;
}

void EditorStart::connectEntries()
{
    MainWindow* main = m_main.get();
    main->setOpener(QStringLiteral("mnuoptions"), [this] { openSettings(false); });
    main->setOpener(QStringLiteral("mnuexport"), [this] { openTransfer(true, nullptr); });
    main->setOpener(QStringLiteral("mnuimport"), [this] { openImport(); });
    main->setOpener(QStringLiteral("mnubackup"), [this] {
        // The backup goes to a dated folder under the home folder. 1218 is the same text number as
        // the mnubackup caption, and 1224 below matches mnuprogbackup.
        BackupDialog backup(m_context, DatabaseBackup::datedFolder(m_context.home()), 1218, m_main.get());
        backup.exec();
    });
    main->setOpener(QStringLiteral("mnurestore"), [this] { openRestore(); });
    main->setOpener(QStringLiteral("mnupricelist"), [this] {
        PriceListDialog prices(m_context, m_main.get());
        prices.exec();
        // The console reloads only table D05, and only when the dialog reports that it wrote.
        if (prices.wrote() && m_console)
            m_console->reloadTables(TableChanges({QStringLiteral("D05")}));
    });
    main->setOpener(QStringLiteral("mnureseitstart"), [this] { openResourceEditor(); });
    main->setOpener(QStringLiteral("mnucleanup"), [this] {
        auto* view = new CleanupView(m_context, *m_main);
        view->setHelp([this](const QString& topic) { ShowHelpTopic(m_main.get(), m_context, topic); });
        // Tables may have been emptied: the console's tree is read again.
        connect(view, &CleanupView::closed, this, [this] {
            if (m_console)
                m_console->LoadTree();
        });
        m_main->showView(view);
    });
    main->setOpener(QStringLiteral("mnuprogbackup"), [this] {
        // Cancelling the folder choice yields an empty string, which ends the entry without a
        // dialog.
        const QString chosen = QFileDialog::getExistingDirectory(m_main.get(), m_context.LoadText(1501).trimmed());
        if (chosen.isEmpty())
            return;
        BackupDialog backup(m_context, DatabaseBackup::programFolder(chosen, m_context.customerFolder()), 1224,
                            m_main.get());
        backup.exec();
    });
    main->setOpener(QStringLiteral("mnuinfo"), [this] {
        AboutDialog about(m_context, m_main.get());
        about.exec();
    });
    // F1 and the help entry open the page of the view in front.
    main->setOpener(QStringLiteral("mnuinhalt"), [this] {
        const QWidget* front = m_main->frontView();
        // With no front view, or one without a helpTopic property, the index page opens.
        const QString topic = front ? front->property("helpTopic").toString() : QString();
        ShowHelpTopic(m_main.get(), m_context, topic.isEmpty() ? QStringLiteral("index") : topic);
    });
}

void EditorStart::openTransfer(bool fileExport, ConsoleView* console)
{
    auto* view = new TransferView(m_context, *m_main, fileExport);
    view->setHelp([this](const QString& topic) { ShowHelpTopic(m_main.get(), m_context, topic); });
    // Sent rows lost their change marks: the console's grid shows them so at
    // once, and the tree anew when the view closes.
    const QPointer<ConsoleView> shown(console ? console : m_console.data());
    connect(view, &TransferView::transferEnded, this, [shown](const TransferOutcome& outcome) {
        if (shown)
            shown->reloadTables(outcome.changedTables());
    });
    connect(view, &TransferView::closed, this, [shown] {
        if (shown)
            shown->LoadTree();
    });
    m_main->showView(view);
}

void EditorStart::openGridReport()
{
    auto* view = new GridReportView(m_context, *m_main);
    view->setHelp([this](const QString& topic) { ShowHelpTopic(m_main.get(), m_context, topic); });
    // Printing from here goes on with the list the console last asked for,
    // the article list when it asked for none.
    view->setPrintReports([this] {
        // Before the console has requested any report, the article list request is built afresh
        // with the current texts.
        openReport(m_lastReport.isEmpty()
                       ? ConsoleMenu::reportRequest(Tables::Articles,
                                                    [this](int n) { return m_context.LoadText(n); })
                       : m_lastReport);
    });
    m_main->showView(view);
}

void EditorStart::openReport(const QString& request)
{
    // Stored first, so a later print from the grid report repeats this exact request.
    m_lastReport = request;
    auto* view = new HtmlReportView(m_context, *m_main, request);
    view->setHelp([this](const QString& topic) { ShowHelpTopic(m_main.get(), m_context, topic); });
    m_main->showView(view);
}

void EditorStart::openRestore()
{
    // Two refusals come before any dialog: one from the databases themselves, and one when the
    // console is missing or not the front view.
    if (const QString refusal = m_context.databases().fileWorkRefusal(m_context.messages()); !refusal.isEmpty()) {
        QMessageBox::information(m_main.get(), m_context.LoadText(1001), refusal);
        return;
    }
    // Every other window holds rows or a document of the databases about to be replaced.
    if (!m_console || m_main->frontView() != m_console) {
        QMessageBox::information(m_main.get(), m_context.LoadText(1001), m_context.LoadText(3917));
        return;
    }
    RestoreDialog dialog(m_context, m_main.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The grid lets go of its rows before the files are replaced. Afterwards the databases, the
    // master and the console tree are reopened in that order.
    m_console->releaseGrid();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DatabaseRestore::Result result =
        DatabaseRestore::restore(m_context.databases(), m_context.home(), dialog.chosenFolder());
    m_context.OpenDatabases();
    m_context.databases().openMaster();
    m_console->LoadTree();
    // The cursor is restored before the result box, so the box does not appear under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    const QString text =
        DatabaseRestore::describe(result, QFileInfo(dialog.chosenFolder()).fileName(), m_context.messages())
            .join(u'\n');
    // Success shows the joined lines as information under text 1001; any failure shows them as a
    // warning under 1002.
    if (result.ok())
        QMessageBox::information(m_main.get(), m_context.LoadText(1001), text);
    else
        QMessageBox::warning(m_main.get(), m_context.LoadText(1002), text);
}

void EditorStart::openResourceEditor()
{
    auto* view = new ResourceEditorView(m_context, *m_main);
    // The text box's menu is the main window's resource popup.
    view->setCopyMenu([this](const QPoint& position) {
        // Code 0 is set before the popup opens, so a popup closed without a choice leaves 0.
        m_main->setActionCode(0);
        return m_main->showPopup(MainWindow::Popup::Resource, position);
    });
    // A view that fails to open is never shown: top form 0 is set and the view is deleted here.
    if (!view->open()) {
        m_main->SetTopForm(0);
        delete view;
        return;
    }
    m_main->showView(view);
}

void EditorStart::openImport()
{
    auto* view = new ImportView(m_context, *m_main);
    // The console's grid shows what an import rebuilt as soon as it is done.
    connect(view, &ImportView::importFinished, this, [this, view] {
        if (m_console)
            m_console->reloadTables(PrinterDataImport::changedTables(view->results()));
    });
    // Closing the window brings the data console back to the top, with what was imported.
    connect(view, &ImportView::closed, this, [this] {
        if (m_console)
            m_console->LoadTree();
    });
    m_main->showView(view);
}

void EditorStart::openFromConsole(const ConsoleOpening& opening, ConsoleView* console)
{
    // Each kind of row opens in its own window; the console set the request
    // and the mode before asking.
    switch (opening.target) {
    // Targets not listed fall to default and open nothing.
    case ConsoleOpening::Target::RecordEditor:
        openRecordEditor(opening, console);
        break;
    case ConsoleOpening::Target::LabelDesigner:
        openLabelDesigner(opening.request.key1().toInt(), console);
        break;
    case ConsoleOpening::Target::LogoEditor:
        openLogo(opening, console);
        break;
    case ConsoleOpening::Target::KeyboardDesigner:
        openKeyboardDesigner(opening, console);
        break;
    default:
        break;
    }
}

void EditorStart::openRecordEditor(const ConsoleOpening& opening, ConsoleView* console)
{
    auto* view = new RecordEditorView(m_context, *m_main, opening.request, opening.mode);
    // On failure the view's own error text is shown under caption 1002, then the view is dropped
    // just as in openResourceEditor.
    if (!view->open()) {
        m_context.showMessage({UserMessage::Icon::Error, m_context.LoadText(1002), view->error()});
        m_main->SetTopForm(0);
        delete view;
        return;
    }
    view->setHelp([this](const QString& topic) { ShowHelpTopic(m_main.get(), m_context, topic); });
    connect(view, &RecordEditorView::saved, this,
            [console = QPointer<ConsoleView>(console)](
                const QString& table, const RecordSave::ConsoleRefresh& refresh, const QString& searchText) {
                if (console)
                    console->showSaved(table, refresh, searchText);
            });
    m_main->showView(view);
}

void EditorStart::openLabelDesigner(int format, ConsoleView* console)
{
    auto* view = new LabelDesignerView(m_context, *m_main, format);
    view->setHelp([this](const QString& topic) { ShowHelpTopic(m_main.get(), m_context, topic); });
    // The console shows the formats again with the one just designed current.
    connect(view, &LabelDesignerView::closed, this, [console = QPointer<ConsoleView>(console)](int number) {
        if (!console)
            return;
        console->LoadGrid(Tables::LabelFormats, {}, 0);
        console->setSearchText(QString::number(number));
        console->Search(0, 0);
        console->grid()->setFocus();
    });
    m_main->showView(view);
}

void EditorStart::openLogo(const ConsoleOpening& opening, ConsoleView* console)
{
    // The new-record command carries no key: the editor starts on logo 0.
    const bool isNew = opening.mode == EditorRequest::Mode::New;
    // For example, a New request opens LogoView with number 0 and isNew true, while an edit whose
    // first key is "7" opens logo 7.
    const int number = isNew ? 0 : opening.request.key1().toInt();
    auto* view = new LogoView(m_context, *m_main, number, isNew);
    view->setHelp([this] { ShowHelpTopic(m_main.get(), m_context, QStringLiteral("logo")); });
    connect(view, &LogoView::closed, this, [console = QPointer<ConsoleView>(console)](int shown) {
        if (!console)
            return;
        console->LoadGrid(Tables::Logos, {}, 0);
        console->setSearchText(QString::number(shown));
        console->Search(0, 0);
        console->grid()->setFocus();
    });
    m_main->showView(view);
}

void EditorStart::openKeyboardDesigner(const ConsoleOpening& opening, ConsoleView* console)
{
    auto* view = new KeyboardDesigner(m_context, *m_main, opening.request, opening.mode);
    view->setHelp([this] { ShowHelpTopic(m_main.get(), m_context, QStringLiteral("keyboard")); });
    // The console shows the keyboards as saved, with the one just edited current.
    connect(view, &KeyboardDesigner::closed, this, [console = QPointer<ConsoleView>(console)](int keyboard) {
        if (!console)
            return;
        // Unlike labels and logos, the grid reloads from the console's current database, and the
        // search runs only for a keyboard number above 0.
        console->LoadGrid(Tables::Keyboards, {}, console->gridDatabase());
        if (keyboard > 0) {
            console->setSearchText(QString::number(keyboard));
            console->Search(0, 0);
        }
        console->grid()->setFocus();
    });
    m_main->showView(view);
}

void EditorStart::openSettings(bool firstRun)
{
    // Top form 1 is set before the view is created.
    m_main->SetTopForm(1);
    auto* view = new SettingsView(m_context, *m_main, firstRun);
    view->setHelp([this](const QString& topic) { ShowHelpTopic(m_main.get(), m_context, topic); });
    // The settings of a first run take effect in a new start of the program.
    connect(view, &SettingsView::saved, this, [this](bool first) { m_restart = m_restart || first; });
    m_main->showView(view);
}

} // namespace ruvo
