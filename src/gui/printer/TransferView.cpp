/*
 * A printer transfer screen built from a toolbar, an ActionListWidget, a progress bar and three
 * overlay frames, with a TransferService opened at construction. Whether the service opened
 * decides whether actions, stores and the Send action become available. onSend takes the list's
 * choice. Requests and RS232 or Ethernet sends run in the service and report through
 * progressChanged and finished into the CommunicationFrame. File and LBS exports go through
 * startExport, exportProgress and exportFinished, and an LBS export then waits for LbsFrame's
 * confirm or cancel. setBusy locks the choice during a job, and giveBack releases it, clearing the
 * choice only when the job's outcome allows.
 */
#include "TransferView.h"

#include "ActionListWidget.h"
#include "CommunicationFrame.h"
#include "LbsFrame.h"
#include "PrinterKeyboard.h"
#include "base/OptionBits.h"
#include "base/ProposedFile.h"
#include "base/Twips.h"
#include "frame/AppContext.h"
#include "gui/frame/ViewHost.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ScreenResolution.h"
#include "gui/widgets/ToolButton.h"
#include "services/TransferOutcomeText.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ruvo {

namespace {

using Status = TransferOutcome::Status;

} // namespace

TransferView::TransferView(AppContext& context, ViewHost& host, bool fileExport, QWidget* parent)
    : QWidget(parent), m_context(context), m_host(host), m_service(context), m_fileExport(fileExport)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setProperty("helpTopic", QStringLiteral("send"));
    setWindowTitle(text(fileExport ? 1229 : 1540));
    setAccessibleName(windowTitle());
    // These defaults can be replaced through setFileChooser and setQuestion; the default question
    // preselects No.
    m_chooseFile = &FileDialog::save;
    m_ask = [](QWidget* parent, const QString& caption, const QString& question) {
        return QMessageBox::question(parent, caption, question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    build();

    // The record count of the written job becomes the line total that onProgress and onFinished
    // show; 0 stands for an unknown total.
    connect(&m_service, &TransferService::written, this,
            [this](const TransferResult& result) { m_linesToSend = int(result.records); });
    connect(&m_service, &TransferService::progressChanged, this, &TransferView::onProgress);
    connect(&m_service, &TransferService::finished, this, &TransferView::onFinished);
    connect(&m_service, &TransferService::exportProgress, this, &TransferView::onExportProgress);
    connect(&m_service, &TransferService::exportFinished, this, &TransferView::onExportFinished);

    m_host.SetTopForm(1);
    m_host.ShowStatus(QString());
    QString error;
    // If the service fails to open, LoadActions loads nothing, loadStores hides the store list and
    // CheckForChanged keeps Send disabled, while the error stays in the status bar.
    m_serviceReady = m_service.open(error);
    if (!m_serviceReady)
        m_host.ShowStatus(error);
    // setMode also runs LoadActions, so the action list matches the starting mode.
    setMode(fileExport ? SendMode::FileExport : m_service.standardMode());
    loadStores();
}

TransferView::~TransferView()
{
    // The communication program never outlives the view that started it.
    if (m_service.isRunning())
        m_service.abort();
    // An export cut short never reports its end: the wait cursor goes here.
    if (m_service.isExporting())
        QApplication::restoreOverrideCursor();
}

const ActionList& TransferView::actionList() const
{
    return m_lists->list();
}

QTreeWidget* TransferView::actions() const
{
    return m_lists->actions();
}

QTreeWidget* TransferView::stores() const
{
    return m_lists->stores();
}

QString TransferView::text(int number) const
{
    return m_context.LoadText(number);
}

QAction* TransferView::addButton(const char* key, const QString& iconKey, int number)
{
    return addToolButton(m_toolBar, key, icon(iconKey), text(number));
}

void TransferView::build()
{
    // Child frames look up their texts through the same context as the view.
    const auto textOf = [this](int number) { return text(number); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setAccessibleName(windowTitle());
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
    m_exit = addButton("exit", QStringLiteral("back"), 1053);
    m_send = addButton("send", QStringLiteral("send"), 1232);
    m_helpButton = addButton("help", QStringLiteral("help"), 1116);
    m_keyboardButton = addButton("keyboard", QStringLiteral("kb"), 3803);
    // The exclusive group keeps at most one mode checked; showModeButtons sets the checked state
    // explicitly as well.
    m_modes = new QActionGroup(this);
    m_modes->setExclusive(true);
    m_rs = addButton("rs", QStringLiteral("leer"), 3804);
    m_lbsButton = addButton("lbs", QStringLiteral("leer"), 3805);
    m_ip = addButton("ip", QStringLiteral("leer"), 3806);
    for (QAction* mode : {m_rs, m_lbsButton, m_ip}) {
        mode->setCheckable(true);
        m_modes->addAction(mode);
    }
    // Send stays disabled until CheckForChanged finds a changed choice.
    m_send->setEnabled(false);
    connect(m_exit, &QAction::triggered, this, &TransferView::onExit);
    connect(m_send, &QAction::triggered, this, &TransferView::onSend);
    connect(m_helpButton, &QAction::triggered, this, [this] {
        if (m_help)
            m_help(QStringLiteral("send"));
    });
    connect(m_keyboardButton, &QAction::triggered, this, [this] { m_keyboard->PaintKB(); });
    connect(m_rs, &QAction::triggered, this, [this] { setMode(SendMode::Rs232); });
    connect(m_lbsButton, &QAction::triggered, this, [this] { setMode(SendMode::Lbs); });
    connect(m_ip, &QAction::triggered, this, [this] { setMode(SendMode::Ethernet); });
    outer->addWidget(m_toolBar);

    m_lists = new ActionListWidget(textOf, this);
    connect(m_lists, &ActionListWidget::choiceChanged, this, &TransferView::CheckForChanged);
    outer->addWidget(m_lists, 1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setAccessibleName(text(3815));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    outer->addWidget(m_progress);

    m_communication = new CommunicationFrame(textOf, this);
    m_communication->hide();
    connect(m_communication, &CommunicationFrame::cancelRequested, this, &TransferView::onCancel);
    m_lbs = new LbsFrame(textOf, this);
    m_lbs->hide();
    connect(m_lbs, &LbsFrame::confirmed, this, &TransferView::onLbsConfirmed);
    connect(m_lbs, &LbsFrame::cancelled, this, &TransferView::onLbsCancelled);
    m_keyboard = new PrinterKeyboard(textOf, this);
    // The typed keys are kept so that later onSend calls can pass them along with the list's
    // choice.
    connect(m_keyboard, &PrinterKeyboard::sendRequested, this, [this](const QList<int>& keys) {
        m_lastKeys = keys;
        sendActions({QStringLiteral("KBS")}, keys);
    });
}

void TransferView::setMode(SendMode mode)
{
    // m_mode is set first because showModeButtons and LoadActions both read it.
    m_mode = mode;
    showModeButtons();
    LoadActions();
}

void TransferView::showModeButtons()
{
    const bool modes = !m_fileExport;
    for (QAction* action : {m_rs, m_lbsButton, m_ip})
        action->setVisible(modes);
    // The active mode shows its interface, the others an empty picture.
    const struct
    {
        QAction* action;
        SendMode mode;
        const char* picture;
    } buttons[] = {{m_rs, SendMode::Rs232, "rs232"},
                   {m_lbsButton, SendMode::Lbs, "rs232"},
                   {m_ip, SendMode::Ethernet, "ip"}};
    for (const auto& b : buttons) {
        const bool active = b.mode == m_mode;
        b.action->setChecked(active);
        // LBS shows the same interface picture as RS232.
        b.action->setIcon(icon(active ? QLatin1String(b.picture) : QStringLiteral("leer")));
    }
    // The keyboard button appears only outside file export with its option set, and works only
    // outside LBS mode while no job runs.
    m_keyboardButton->setVisible(modes && m_context.settings().HasOption(Option::KeyboardButton));
    m_keyboardButton->setEnabled(m_mode != SendMode::Lbs && !m_busy);
}

void TransferView::LoadActions()
{
    DbError error;
    QList<ActionEntry> entries;
    // With no ready service the list is cleared rather than loaded.
    if (m_serviceReady) {
        entries = ActionList::LoadActions(
            m_context.databases().system().db(), m_mode, qint64(m_context.settings().flags),
            [this](int number) { return text(number); }, &error);
        // A load error goes to the status bar with the system database's location and the error's
        // description, and any entries returned are still shown.
        if (error.isError())
            m_host.ShowStatus(m_context.messages()(
                3102, {m_context.databases().system().location(), error.description}));
    }
    // The second argument passes on whether the service reports more than one printer.
    m_lists->setActions(entries, m_serviceReady && m_service.multiPrinter());
    CheckForChanged();
}

void TransferView::loadStores()
{
    // Stores are shown and loaded only for a ready multi-printer service; otherwise the list stays
    // hidden and empty.
    const bool multi = m_serviceReady && m_service.multiPrinter();
    m_lists->stores()->setVisible(multi);
    if (!multi)
        return;
    QString error;
    const QList<TransferService::Store> stores = m_service.stores(error);
    // An error is reported, but whatever stores came back are still set.
    if (!error.isEmpty())
        m_host.ShowStatus(error);
    m_lists->setStores(stores);
    CheckForChanged();
}

void TransferView::CheckForChanged()
{
    // Send needs an idle view, a ready service and a list that reports a change.
    m_send->setEnabled(!m_busy && m_serviceReady && m_lists->list().CheckForChanged());
}

void TransferView::ClearList()
{
    m_lists->ClearList();
    CheckForChanged();
}

void TransferView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SizeForm();
}

void TransferView::SizeForm()
{
    // The list width is a third of the view minus 400 twips, but never under 160 pixels. With a
    // width of 420, 140 minus the margin falls below 160, so 160 is used.
    m_lists->setListWidth(std::max(160, width() / 3 - ScreenResolution::pixels(this, Twips(400))));
    const auto centre = [this](QWidget* frame, QSize size) {
        // Bounding to the view keeps each overlay frame inside it.
        size = size.boundedTo(this->size());
        frame->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                           size.height());
    };
    // The frame is half the view, at least 360 by 240 pixels: a 1000 by 400 view gives 500 by 240.
    const QSize communication(std::max(360, width() / 2), std::max(240, height() / 2));
    centre(m_communication, communication);
    // After a run its lines stay beside the lists, which the next choice needs.
    if (!m_communication->isRunning()) {
        // listsRight becomes the right edge, in view coordinates, of whichever lists are visible.
        int listsRight = 0;
        for (const QWidget* list : {static_cast<QWidget*>(actions()), static_cast<QWidget*>(stores())}) {
            if (list->isVisible())
                listsRight = std::max(listsRight, list->mapTo(this, QPoint(list->width(), 0)).x());
        }
        const int margin = 16;
        const int room = width() - listsRight - 2 * margin;
        // The frame moves beside the lists only if at least 300 pixels remain; it keeps its
        // centred top and height. With width 1200 and listsRight 500, room is 668, so the frame
        // goes to x 516 and is 500 wide in a 1000-high view's case of half width 600.
        if (room >= 300)
            m_communication->setGeometry(listsRight + margin, m_communication->y(),
                                         std::min(room, communication.width()), m_communication->height());
    }
    centre(m_lbs, QSize(380, 220));
    // Only a visible keyboard is re-centred; its size is set by PaintKB.
    if (m_keyboard->isVisible())
        m_keyboard->move((width() - m_keyboard->width()) / 2, (height() - m_keyboard->height()) / 2);
}

void TransferView::setBusy(bool busy)
{
    m_busy = busy;
    m_lists->setEnabled(!busy);
    for (QAction* mode : {m_rs, m_lbsButton, m_ip})
        mode->setEnabled(!busy);
    m_keyboardButton->setEnabled(!busy && m_mode != SendMode::Lbs);
    // Exit stays enabled while busy, so onExit can ask to cancel a running job.
    m_exit->setEnabled(true);
    CheckForChanged();
}

void TransferView::onSend()
{
    // This guard ignores a second trigger while a job runs or Send is off.
    if (m_busy || !m_send->isEnabled())
        return;
    // Send is disabled at once; each path below re-enables it through setBusy or CheckForChanged.
    m_send->setEnabled(false);
    m_host.ShowStatus(QString());
    // The choice is told whether keys were typed before.
    const ActionList::Choice choice = m_lists->list().choice(!m_lastKeys.isEmpty());
    if (!choice.request.isEmpty()) {
        setBusy(true);
        // A request starts with an unknown line total and is sent in the current mode to the
        // chosen store.
        m_linesToSend = 0;
        startTransfer(text(2199));
        m_service.startRequest(choice.request, m_mode, m_lists->storeNumber());
        return;
    }
    if (choice.actions.isEmpty()) {
        // With nothing chosen there is no job; Send simply returns to its computed state.
        CheckForChanged();
        return;
    }
    sendActions(choice.actions, m_lastKeys);
}

void TransferView::sendActions(const QStringList& actions, const QList<int>& typedKeys)
{
    TransferRequest request;
    request.actions = actions;
    request.mode = m_mode;
    request.typedKeys = typedKeys;
    setBusy(true);
    // The bar is reset to an empty 0..1 range before any job starts.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    switch (m_mode) {
    case SendMode::FileExport:
        exportToFile(request);
        return;
    case SendMode::Lbs:
        exportLbs(request);
        return;
    case SendMode::Rs232:
    case SendMode::Ethernet:
        // The total is zero, meaning unknown, until written reports the record count. RS232 and
        // Ethernet results come back through onFinished, exports through onExportFinished.
        m_linesToSend = 0;
        startTransfer(text(2192));
        m_service.send(request, m_lists->storeNumber());
        return;
    }
}

void TransferView::onExportProgress(qint64 done, qint64 total)
{
    // The bar switches to a per-mille scale; an unknown total of 0 leaves it as it is. For
    // example, 3 of 8 done gives 375, and done is capped at 1000.
    if (total > 0) {
        m_progress->setRange(0, 1000);
        m_progress->setValue(int(std::min<qint64>(1000, done * 1000 / total)));
    }
}

void TransferView::exportToFile(TransferRequest request)
{
    // "Name (*.dat) | *.dat": the dialog takes the part before the bar.
    const QString filter = text(4716).section(u'|', 0, 0).trimmed();
    const QString proposed =
        ProposedFile::path(m_context.home(), ProposedFile::Kind::PrinterData, QStringLiteral("RUVO"));
    // An empty name, or no chooser at all, releases the busy state and exports nothing.
    const QString chosen = m_chooseFile ? m_chooseFile(this, text(4718), proposed, filter) : QString();
    if (chosen.isEmpty()) {
        setBusy(false);
        return;
    }
    QString error;
    request.path = m_service.targetPath(SendMode::FileExport, chosen, error);
    // If targetPath rejects the choice, its error goes to the status bar and the view is released.
    if (request.path.isEmpty()) {
        m_host.ShowStatus(error);
        setBusy(false);
        return;
    }
    // report names this file in the file-export outcome.
    m_exportPath = request.path;
    // onExportFinished or the destructor restores this cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_service.startExport(request);
}

void TransferView::exportLbs(TransferRequest request)
{
    QString error;
    request.path = m_service.targetPath(SendMode::Lbs, {}, error);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_service.startExport(request);
}

void TransferView::onExportFinished(const TransferOutcome& outcome)
{
    // The cursor is restored first, whichever branch follows.
    QApplication::restoreOverrideCursor();
    m_progress->setValue(0);
    if (m_mode == SendMode::FileExport) {
        // A file export releases the view but keeps the choice.
        report(outcome);
        setBusy(false);
        Q_EMIT transferEnded(outcome);
        return;
    }
    if (outcome.status == Status::Done) {
        // The scale fetches the file itself; the marks go when the user says it has.
        m_lbsResult = outcome.result;
        // The view stays busy until the user confirms or cancels in the LBS frame.
        m_lbs->reset();
        SizeForm();
        m_lbs->show();
        m_lbs->raise();
        m_lbs->okButton()->setFocus();
        return;
    }
    report(outcome);
    // A failed LBS export clears the choice only when there was nothing to send.
    giveBack(outcome.status == Status::NothingToSend);
    Q_EMIT transferEnded(outcome);
}

void TransferView::onLbsConfirmed()
{
    // confirmDelivery runs synchronously here, under the wait cursor, with the frame's buttons
    // disabled.
    m_lbs->showDelivered();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TransferOutcome outcome = m_service.confirmDelivery(m_lbsResult);
    QApplication::restoreOverrideCursor();
    // The kept result is used once and then cleared.
    m_lbsResult = {};
    report(outcome);
    m_lbs->hide();
    // A confirmed delivery clears the choice.
    giveBack(true);
    Q_EMIT transferEnded(outcome);
}

void TransferView::onLbsCancelled()
{
    // The scale may not have fetched the file: every mark stays.
    m_service.discardMarks(m_lbsResult);
    m_lbs->hide();
    TransferOutcome outcome;
    // Cancelling builds its own Cancelled outcome that carries the kept result.
    outcome.status = Status::Cancelled;
    outcome.message = m_context.messages()(3124);
    outcome.result = m_lbsResult;
    m_lbsResult = {};
    report(outcome);
    // The choice stays, so the same export can be started again.
    giveBack(false);
    Q_EMIT transferEnded(outcome);
}

void TransferView::startTransfer(const QString& firstText)
{
    // The prefix is kept so that each progress text is shown below it, replacing the previous one.
    m_progressPrefix = firstText + u'\n';
    m_communication->setText(m_progressPrefix);
    m_communication->setLines(0, m_linesToSend);
    // The frame is marked running before SizeForm, so it is centred rather than placed beside the
    // lists.
    m_communication->setRunning(true);
    SizeForm();
    m_communication->show();
    m_communication->raise();
    m_communication->cancelButton()->setFocus();
}

void TransferView::onProgress(const QString& progress)
{
    m_communication->setText(m_progressPrefix + progress);
    const int delivered = m_service.linesDelivered();
    m_communication->setLines(delivered, m_linesToSend);
    // The bar moves only once the total is known; delivered is capped, so 12 of 10 shows as 10.
    if (m_linesToSend > 0) {
        m_progress->setRange(0, m_linesToSend);
        m_progress->setValue(std::min(delivered, m_linesToSend));
    }
}

void TransferView::onFinished(const TransferOutcome& outcome)
{
    // Only an RS232 or Ethernet job of this view that is still marked busy is finished here.
    if (!m_busy || m_mode == SendMode::Lbs || m_mode == SendMode::FileExport)
        return; // exports report where they run
    m_communication->setLines(m_service.linesDelivered(), m_linesToSend);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    // The run's lines stay to be read, with how it ended below them, until
    // the next run, the frame's close button or the end of the view.
    m_communication->setText(m_communication->text().trimmed() + u'\n' + report(outcome) + u'\n');
    // Marked as ended before SizeForm, the frame may now move beside the lists.
    m_communication->setRunning(false);
    SizeForm();
    // Only Done, NothingToSend and Cancelled clear the choice; any other status keeps it for
    // another try.
    const bool ended = outcome.status == Status::Done || outcome.status == Status::NothingToSend ||
                       outcome.status == Status::Cancelled;
    giveBack(ended);
    m_communication->cancelButton()->setFocus();
    Q_EMIT transferEnded(outcome);
}

void TransferView::onCancel()
{
    // While a job runs, the button is disabled to block repeated cancels, and the frame waits for
    // finished. Otherwise the button just closes the frame.
    if (m_service.isRunning()) {
        m_communication->cancelButton()->setEnabled(false);
        m_service.cancel();
        return;
    }
    m_communication->hide();
}

void TransferView::giveBack(bool clearChoice)
{
    // The busy state is released first, so the lists are enabled again before the choice is
    // cleared.
    setBusy(false);
    if (clearChoice)
        ClearList();
    CheckForChanged();
}

QString TransferView::report(const TransferOutcome& outcome)
{
    const MessageText messages = m_context.messages();
    QString shown = TransferOutcomeText::ending(outcome, messages,
                                                m_mode == SendMode::FileExport ? m_exportPath : QString());
    // The job's own outcome comes first; a log that could not be written is said after it.
    if (!outcome.logError.isEmpty())
        shown += u' ' + TransferOutcomeText::logWarning(outcome, messages);
    m_host.ShowStatus(shown);
    // The shown text is returned so onFinished can append it to the frame.
    return shown;
}

bool TransferView::mayEndProgram(QWidget*)
{
    // An export is only a file: it stops and leaves none, the marks stay.
    if (m_service.isExporting())
        m_service.cancelExport();
    if (!m_service.isRunning())
        return true;
    // With no question function, or a No, the program may not end.
    if (!m_ask || !m_ask(this, windowTitle(), text(3812)))
        return false;
    // The program is ending: the communication program goes with it, the marks stay.
    m_service.abort();
    return true;
}

void TransferView::onExit()
{
    // m_closing keeps a second exit from running while this one closes the view.
    if (m_closing)
        return;
    // A send that runs is cancelled only when the user says so; the question
    // says what the cancel keeps.
    if (m_service.isRunning() && (!m_ask || !m_ask(this, windowTitle(), text(3820))))
        return;
    // The flag is set only after the question, so a No leaves the view fully usable.
    m_closing = true;
    if (m_service.isExporting())
        m_service.cancelExport();
    // Only a transfer of this view is told to end: the exchange folder may
    // serve another program's transfer.
    if (m_service.isRunning())
        m_service.abort();
    m_keyboard->hide();
    m_host.SetTopForm(0);
    // closed goes out before the host closes the view.
    Q_EMIT closed();
    m_host.closeView(this);
}

} // namespace ruvo
