/*
 * Hosts the program's views in a stacked client area under a menu bar and a status bar, and drives
 * the start and the end of the program. The constructor loads the start data, builds menus whose
 * entries stay disabled until setOpener gives them a handler, and places the window from the saved
 * position. The first show asks StartSequence which step follows and emits the matching signal.
 * Views are pushed onto and removed from the stack through the ViewHost methods, and the last one
 * added is the one in front. Closing first asks the views through EndGuard; CloseApplication then
 * saves the position, closes the databases and discards the views, and m_closed makes that happen
 * only once.
 */
#include "MainWindow.h"

#include "ActionRegistry.h"
#include "EndGuard.h"
#include "base/OptionBits.h"
#include "base/SettingsFile.h"
#include "base/Twips.h"
#include "base/Version.h"
#include "frame/AppContext.h"
#include "frame/StartSequence.h"
#include "frame/WindowPlacement.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ScreenResolution.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

namespace ruvo {

namespace {

// The entries that are disabled while a view has taken over the main window.
const char* const topFormMenus[] = {"mnuextras", "mnuhelp", "mnuresedit"};

} // namespace

// The registry looks up its captions through the context's text lookup. The lambda holds context
// by reference, so the context must outlive the registry.
MainWindow::MainWindow(AppContext& context, StartSequence& start, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_start(start),
      m_actions(new ActionRegistry([&context](int number) { return context.LoadText(number); }, this)),
      m_client(new QStackedWidget(this)), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowIcon(programIcon());
    m_start.loadMainWindow();
    setWindowTitle(m_start.mainCaption());
    setAccessibleName(windowTitle());

    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->setAccessibleName(windowTitle());
    m_client->setMouseTracking(true);
    // This filter lets eventFilter clear the status hint. Mouse tracking is needed so that moves
    // without a pressed button reach the filter at all.
    m_client->installEventFilter(this);
    setCentralWidget(m_client);
    buildMenus();
    buildStatusBar();
    placeWindow();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    for (QMenu* menu : m_actions->menuBarMenus())
        menuBar()->addMenu(menu);
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    menuBar()->setAccessibleName(QStringLiteral("Menu"));
    // The resource editor shows only to those who translate the texts.
    m_actions->menu(QStringLiteral("mnuresedit"))
        ->menuAction()
        ->setVisible(m_context.settings().HasOption(Option::ResourceEditor));

    // Exit goes through close(), so it passes the same closeEvent checks as the window's own close
    // button.
    connect(m_actions->action(QStringLiteral("mnuende")), &QAction::triggered, this, &QWidget::close);
    // F1 works also while a view has taken over the menus.
    addAction(m_actions->action(QStringLiteral("mnuinhalt")));
    // An empty name opens the home folder itself; see openFolder.
    connect(m_actions->action(QStringLiteral("mnudirprogram")), &QAction::triggered, this,
            [this] { openFolder({}); });
    connect(m_actions->action(QStringLiteral("mnudirbackup")), &QAction::triggered, this,
            [this] { openFolder(QStringLiteral("Backup")); });
    connect(m_actions->action(QStringLiteral("mnudiroffice")), &QAction::triggered, this,
            [this] { openFolder(QStringLiteral("Office")); });

    // Everything a later view opens stays disabled until that view is there.
    for (const char* name : {"mnuoptions", "mnuprogbackup", "mnubackup", "mnurestore", "mnucleanup",
                             "mnuimport", "mnuexport", "mnuinhalt", "mnuinfo", "mnureseitstart"})
        m_actions->action(QLatin1String(name))->setEnabled(false);
}

void MainWindow::setOpener(const QString& actionName, std::function<void()> open)
{
    // An unknown action name returns before anything is stored, so the opener is dropped.
    QAction* action = m_actions->action(actionName);
    if (!action)
        return;
    m_openers.insert(actionName, std::move(open));
    // A customer works with the shared settings and backups of the installation.
    const bool customerLocked = m_start.customerMode() && (actionName == QLatin1String("mnuoptions") ||
                                                           actionName == QLatin1String("mnubackup") ||
                                                           actionName == QLatin1String("mnurestore"));
    // This also re-enables an entry that buildMenus disabled. In customer mode, options, backup
    // and restore stay disabled even when they have an opener.
    action->setEnabled(!customerLocked);
    connect(action, &QAction::triggered, this, [this, actionName] {
        // The handler is looked up by name when the action fires, so the opener stored last for a
        // name is the one that runs; an empty function converts to false and does nothing.
        if (const auto open = m_openers.value(actionName))
            open();
    });
}

void MainWindow::buildStatusBar()
{
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setAccessibleName(QStringLiteral("Status"));
    // Stretch 1 lets the hint label take whatever width the permanent panels leave.
    statusBar()->addWidget(m_status, 1);
    // The second and third panel: the data in use and the program's version.
    // On a server that is the server's entry and schema, not a file of the data folder.
    const DatabaseHandle& handle = m_context.databases().master();
    // Without a valid data path the panel stays empty, and its accessible name falls back to "-".
    const QString master = m_context.settings().dataPathValid ? handle.location() : QString();
    auto* data = new QLabel(master, this);
    data->setObjectName(QStringLiteral("statusData"));
    data->setAccessibleName(master.isEmpty() ? QStringLiteral("-") : data->text());
    auto* version = new QLabel(QStringLiteral("RUVO %1").arg(QLatin1String(VersionText)), this);
    version->setObjectName(QStringLiteral("statusVersion"));
    version->setAccessibleName(version->text());
    statusBar()->addPermanentWidget(data);
    statusBar()->addPermanentWidget(version);
    statusBar()->installEventFilter(this);
    statusBar()->setMouseTracking(true);
}

void MainWindow::placeWindow()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window keeps Qt's default geometry.
    if (!screen)
        return;
    const double dpi = ScreenResolution::dotsPerInch(screen);
    // Size_Form works in twips: the work area goes from pixels to twips at the screen's dpi, and
    // the result comes back at the same dpi. For example, a work area 1920 pixels wide at 96 dpi
    // is 1920 × 1440 / 96 = 28800 twips.
    const QRectF workArea = Twips::rectFromPixels(screen->availableGeometry(), dpi);
    setGeometry(Twips::rectToPixels(Size_Form(m_context.settings().position, workArea), dpi));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // showEvent also fires after a restore from minimised; m_shown limits the start step to the
    // first show.
    if (m_shown)
        return;
    m_shown = true;
    // The first tick, once the window is painted.
    QTimer::singleShot(500, this, [this] {
        // Exactly one of the three signals is emitted, chosen by StartSequence.
        switch (m_start.afterMainWindowShown()) {
        case StartSequence::Next::FirstView:
            Q_EMIT readyForFirstView();
            break;
        case StartSequence::Next::SchemaUpdate:
            Q_EMIT schemaUpdateNeeded();
            break;
        case StartSequence::Next::FirstRunSettings:
            Q_EMIT firstRun();
            break;
        }
    });
}

// The Popup value indexes names, so the enum's order Action, Grid, Resource must match the array.
int MainWindow::showPopup(Popup which, const QPoint& globalPosition)
{
    static const char* const names[] = {"mnuaction", "mnugrid", "mnures"};
    QMenu* menu = m_actions->menu(QLatin1String(names[int(which)]));
    if (QAction* chosen = menu->exec(globalPosition)) {
        const int code = ActionRegistry::actionCode(chosen);
        // A negative code leaves m_actionCode as it was.
        if (code >= 0)
            m_actionCode = code;
    }
    // A menu closed without a choice makes exec return null, and the previous code comes back
    // unchanged.
    return m_actionCode;
}

void MainWindow::showView(QWidget* view)
{
    // New views go to the end of the stack; closeView relies on the last index being the front.
    m_client->addWidget(view);
    m_client->setCurrentWidget(view);
    view->setFocus();
}

void MainWindow::closeView(QWidget* view)
{
    m_client->removeWidget(view);
    // Deletion is deferred, so a view can close itself from one of its own slots and finish that
    // slot first.
    view->deleteLater();
    // Once the last view is gone, widget(-1) is null and nothing gets the focus.
    if (QWidget* front = m_client->widget(m_client->count() - 1)) {
        m_client->setCurrentWidget(front);
        front->setFocus();
    }
}

QWidget* MainWindow::frontView() const
{
    return m_client->currentWidget();
}

void MainWindow::SetTopForm(int mode)
{
    // 1 disables the menus in topFormMenus and 0 enables them again.
    if (mode != 0 && mode != 1)
        return;
    for (const char* name : topFormMenus)
        m_actions->menu(QLatin1String(name))->menuAction()->setEnabled(mode == 0);
}

void MainWindow::ShowStatus(const QString& text)
{
    // Comparing first means the label is not reset on every mouse move, since the event filter
    // keeps sending an empty text.
    if (m_status->text() != text)
        m_status->setText(text);
}

QString MainWindow::statusText() const
{
    return m_status->text();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse over the empty client area or the status bar clears the hint.
    if (event->type() == QEvent::MouseMove && (watched == m_client || watched == statusBar()))
        ShowStatus({});
    // The event is passed on, so the client area and the status bar still handle it themselves.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::openFolder(const QString& name)
{
    // For example, "Backup" opens the Backup folder under the home folder.
    const QString folder = name.isEmpty() ? m_context.home() : QDir(m_context.home()).filePath(name);
    // The folder is created first so the file manager has something to show; a failure to create
    // it is not checked.
    QDir().mkpath(folder);
    const QUrl url = QUrl::fromLocalFile(folder);
    const bool shown = m_folderOpener ? m_folderOpener(url) : QDesktopServices::openUrl(url);
    // Without a file manager the user would otherwise see nothing happen.
    if (!shown && m_context.messageSink())
        m_context.messageSink()({UserMessage::Icon::Warning, m_context.LoadText(1002),
                                 m_context.messages()(3603, {QDir::toNativeSeparators(folder)})});
}

void MainWindow::savePosition()
{
    // A minimised window keeps the position it had before.
    if (isMinimized() || !m_shown)
        return;
    SavePosition(m_context.settings(),
                 Twips::rectFromPixels(geometry(), ScreenResolution::dotsPerInch(this)));
}

void MainWindow::CloseForms()
{
    // Views are removed from the front backwards, newest first.
    while (m_client->count() > 0) {
        QWidget* view = m_client->widget(m_client->count() - 1);
        m_client->removeWidget(view);
        // The view that asked for the end may still be on the stack.
        view->hide();
        view->deleteLater();
    }
}

void MainWindow::closeApplication()
{
    // Closing the window runs the orderly end and ends the program with it.
    close();
}

void MainWindow::CloseApplication()
{
    // m_closed makes a second call do nothing, and it lets closeEvent skip the EndGuard question
    // once the end has begun.
    if (m_closed)
        return;
    m_closed = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowStatus(m_context.LoadText(1004));
    savePosition();
    // The databases close before the views are removed; the views themselves are deleted only
    // later through deleteLater.
    m_context.databases().closeAll();
    CloseForms();
    QApplication::restoreOverrideCursor();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QList<QWidget*> views;
    // Views are collected oldest first; allMayEnd asks from the last, so the view in front answers
    // first.
    for (int i = 0; i < m_client->count(); ++i)
        views << m_client->widget(i);
    if (!m_closed && !EndGuard::allMayEnd(views, this)) {
        // An ignored close event keeps the window and with it the program open.
        event->ignore();
        return;
    }
    CloseApplication();
    event->accept();
}

} // namespace ruvo
