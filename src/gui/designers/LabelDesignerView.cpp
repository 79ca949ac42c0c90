/*
 * Assembles the label designer: a field list, LabelFieldPanel, LabelDataGroup and a LabelCanvas in
 * a scroll area, all sharing one LabelDocument. DesignerFrame supplies the toolbar and the back,
 * save and undo actions. Loading waits for the first show, and m_loading stops the list's signals
 * from writing back while it fills. Edits flow from check boxes, the panel, canvas drags and
 * nudges into the document. Its fieldChanged and headerChanged signals bring the list, panel,
 * title and canvas up to date again.
 */
#include "LabelDesignerView.h"

#include "DesignerFrame.h"
#include "LabelCanvas.h"
#include "LabelDataGroup.h"
#include "LabelFieldPanel.h"
#include "LabelPrint.h"
#include "base/ProposedFile.h"
#include "frame/AppContext.h"
#include "gui/frame/ViewHost.h"
#include "gui/widgets/FieldBehaviour.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ToolButton.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// Each list item carries its field number under this role, so the row order does not have to match
// the numbering.
constexpr int FieldRole = Qt::UserRole + 1;

QString entryText(int number, const QString& name)
{
    // The number is padded to three digits: 7 and "Name" give "007 Name".
    return QStringLiteral("%1 %2").arg(number, 3, 10, QLatin1Char('0')).arg(name);
}

} // namespace

LabelDesignerView::LabelDesignerView(AppContext& context, ViewHost& host, int format, QWidget* parent)
    : QWidget(parent), m_context(context), m_host(host), m_format(format),
      m_behaviour(std::make_unique<FieldBehaviour>(context.settings()))
{
    setObjectName(QStringLiteral("frmLabel"));
    setProperty("helpTopic", QStringLiteral("label"));
    setWindowTitle(text(1117));
    setAccessibleName(windowTitle());
    // The question box and the file chooser are held as callables, defaulting to a Yes/No box with
    // Yes preselected and FileDialog::save. save and exportPdf reach them only through these
    // members and treat an empty one as a refusal.
    m_ask = [](QWidget* parent, const QString& caption, const QString& question) {
        return QMessageBox::question(parent, caption, question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    };
    m_chooseFile = &FileDialog::save;
    build();
    connect(&m_document, &LabelDocument::fieldChanged, this, &LabelDesignerView::onFieldChanged);
    connect(&m_document, &LabelDocument::headerChanged, this, &LabelDesignerView::ShowLabelInfo);
    // Paired with SetTopForm(0) in leave.
    m_host.SetTopForm(1);
}

LabelDesignerView::~LabelDesignerView() = default;

QString LabelDesignerView::text(int number) const
{
    return m_context.LoadText(number);
}

QToolBar* LabelDesignerView::toolBar() const
{
    return m_frame->toolBar();
}

QAction* LabelDesignerView::addButton(const char* key, const QIcon& icon, int number,
                                      const QKeySequence& shortcut)
{
    return m_frame->addButton(key, icon, text(number), {}, shortcut);
}

void LabelDesignerView::buildToolBar()
{
    // The frame must exist before any addButton call, which delegates to it.
    m_frame = new DesignerFrame(this, m_document, [this](int number) { return text(number); });
    QToolBar* bar = m_frame->toolBar();
    m_frame->addBackAndSave();
    connect(m_frame->backAction(), &QAction::triggered, this, &LabelDesignerView::onBack);
    connect(m_frame->saveAction(), &QAction::triggered, this, &LabelDesignerView::onSave);
    bar->addSeparator();
    m_frame->addUndoRedo();
    bar->addSeparator();

    // The zoom buttons fit the label to the viewport, reset to 1.0, and step by the canvas's
    // factor. Only in and out carry the standard zoom shortcuts.
    QAction* fit = addButton("zoomFit", style()->standardIcon(QStyle::SP_TitleBarMaxButton), 5102);
    QAction* full = addButton("zoom100", style()->standardIcon(QStyle::SP_TitleBarNormalButton), 5103);
    QAction* in = addButton("zoomIn", style()->standardIcon(QStyle::SP_ArrowUp), 5104, QKeySequence::ZoomIn);
    QAction* out =
        addButton("zoomOut", style()->standardIcon(QStyle::SP_ArrowDown), 5105, QKeySequence::ZoomOut);
    connect(fit, &QAction::triggered, this, &LabelDesignerView::fitZoom);
    connect(full, &QAction::triggered, this, [this] { m_canvas->setZoom(1.0); });
    connect(in, &QAction::triggered, this, [this] { m_canvas->zoomIn(); });
    connect(out, &QAction::triggered, this, [this] { m_canvas->zoomOut(); });
    bar->addSeparator();

    QAction* preview = addButton("printPreview", icon(QStringLiteral("preview")), 3755);
    QAction* pdf = addButton("pdf", icon(QStringLiteral("export")), 5106);
    connect(preview, &QAction::triggered, this, &LabelDesignerView::printPreview);
    connect(pdf, &QAction::triggered, this, &LabelDesignerView::exportPdf);
    m_frame->addHelp();
    // Help does nothing unless m_help has been set.
    connect(m_frame->helpAction(), &QAction::triggered, this, [this] {
        if (m_help)
            m_help(QStringLiteral("label"));
    });
}

void LabelDesignerView::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    buildToolBar();
    outer->addWidget(m_frame->toolBar());

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto* listBox = new QGroupBox(text(1459), this);
    listBox->setObjectName(QStringLiteral("fraFields"));
    auto* listLayout = new QVBoxLayout(listBox);
    m_list = new QListWidget(listBox);
    m_list->setObjectName(QStringLiteral("lstFields"));
    m_list->setAccessibleName(text(1459));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    listLayout->addWidget(m_list);
    body->addWidget(listBox);
    // Changes of the current row are ignored while loading; LoadAll shows the first field itself
    // once filling is done.
    connect(m_list, &QListWidget::currentItemChanged, this, [this] {
        if (!m_loading)
            Disp_Parameter();
    });
    connect(m_list, &QListWidget::itemChanged, this, &LabelDesignerView::onItemChanged);

    auto* middle = new QVBoxLayout;
    m_panel = new LabelFieldPanel([this](int n) { return text(n); }, *m_behaviour, this);
    middle->addWidget(m_panel);
    m_labelData = new LabelDataGroup(
        m_document, [this](int n) { return text(n); }, *m_behaviour, this);
    middle->addWidget(m_labelData);
    middle->addStretch(1);
    body->addLayout(middle);
    connect(m_panel, &LabelFieldPanel::edited, this, &LabelDesignerView::onPanelEdited);
    connect(m_panel, &LabelFieldPanel::boxLeft, &m_document, &LabelDocument::endEditRun);

    m_canvas = new LabelCanvas(m_document, this);
    m_canvas->setAccessibleName(text(5112));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("previewArea"));
    m_scroll->setAccessibleName(text(5112));
    m_scroll->setWidget(m_canvas);
    // A label smaller than the area stands in its middle at every zoom.
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    body->addWidget(m_scroll, 1);
    // A press on the canvas makes the list row current. That triggers currentItemChanged,
    // Disp_Parameter and, in turn, the canvas's setSelected. Drag positions go straight to the
    // panel.
    connect(m_canvas, &LabelCanvas::fieldPressed, this, &LabelDesignerView::selectField);
    connect(m_canvas, &LabelCanvas::dragMoved, m_panel, &LabelFieldPanel::showPosition);
    connect(m_canvas, &LabelCanvas::dragDropped, this, &LabelDesignerView::onDropped);
    connect(m_canvas, &LabelCanvas::nudged, this, &LabelDesignerView::onNudged);
}

void LabelDesignerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show starts loading; later shows do nothing.
    if (m_started)
        return;
    m_started = true;
    // The window shows before the work begins.
    QTimer::singleShot(m_startDelay, this, &LabelDesignerView::LoadAll);
}

void LabelDesignerView::LoadAll()
{
    m_loading = true;
    m_labelData->setLoading(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Databases& databases = m_context.databases();
    DbError error;
    // If openMaster fails, load is skipped, so error stays unset and the cause comes from the
    // master database's last error.
    const bool ok = databases.openMaster() && m_document.load(
                                                  databases.master().db(), databases.system().db(), m_format,
                                                  [this](int n) { return text(n); }, error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        const QString cause =
            error.isError() ? error.description : databases.master().lastError().description;
        m_context.showMessage({UserMessage::Icon::Error, text(1002), text(5110) + u'\n' + cause});
        // A format read only in part must not be saved over the whole one.
        for (QWidget* part : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_panel),
                              static_cast<QWidget*>(m_labelData), static_cast<QWidget*>(m_canvas)})
            part->setEnabled(false);
        // Save is disabled as well, and onSave checks it before saving.
        m_frame->saveAction()->setEnabled(false);
    }
    // After a failed load the remaining steps still run, filling the disabled widgets with what
    // the document holds.
    m_panel->setChoices(m_document.catalogue());
    ShowLabelInfo();
    fillFieldList();
    m_loading = false;
    m_labelData->setLoading(false);
    m_list->setCurrentRow(0);
    // The explicit call covers an empty list, where setCurrentRow(0) selects nothing and emits no
    // change; selectedField then yields 0.
    Disp_Parameter();
    m_list->setFocus();
    Q_EMIT loaded();
}

void LabelDesignerView::fillFieldList()
{
    m_list->clear();
    for (const LabelFieldDefinition& def : m_document.catalogue().definitions()) {
        auto* item = new QListWidgetItem(entryText(def.number, def.name), m_list);
        item->setData(FieldRole, def.number);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Setting the check state emits itemChanged, which onItemChanged ignores while m_loading
        // is true.
        item->setCheckState(m_document.field(def.number).present ? Qt::Checked : Qt::Unchecked);
    }
    // Every name shows whole, beside its check box.
    m_list->setMinimumWidth(m_list->sizeHintForColumn(0) + m_list->verticalScrollBar()->sizeHint().width() +
                            2 * m_list->frameWidth());
}

int LabelDesignerView::selectedField() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // With no current row, field 0 is shown.
    return item ? item->data(FieldRole).toInt() : 0;
}

void LabelDesignerView::selectField(int number)
{
    // Finds the row by its stored number; an unknown number leaves the selection unchanged.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(FieldRole).toInt() == number) {
            m_list->setCurrentRow(row);
            m_list->scrollToItem(m_list->item(row));
            return;
        }
    }
}

void LabelDesignerView::Disp_Parameter()
{
    const int number = selectedField();
    // The panel and the canvas both follow the current list row.
    m_panel->showField(m_document.kind(number), m_document.field(number));
    m_canvas->setSelected(number);
}

void LabelDesignerView::ShowLabelInfo()
{
    const LabelHeader& header = m_document.header();
    m_labelData->showHeader();
    m_panel->setLimits(header.width, header.height);
    const QString caption = text(1117) + QStringLiteral(" - ") + header.name;
    setWindowTitle(caption);
    m_host.ShowStatus(caption);
    // Ends with Disp_Parameter, so the panel shows the field against the new width and height
    // limits.
    Disp_Parameter();
}

void LabelDesignerView::onItemChanged(QListWidgetItem* item)
{
    if (m_loading)
        return;
    const int number = item->data(FieldRole).toInt();
    const bool ticked = item->checkState() == Qt::Checked;
    if (ticked == m_document.field(number).present)
        return; // an undo set the box
    // The clicked row becomes current first, so the fieldChanged that follows tick or untick
    // refreshes the panel for that field.
    if (m_list->currentItem() != item)
        m_list->setCurrentItem(item);
    if (ticked)
        m_document.tick(number);
    else
        m_document.untick(number);
}

void LabelDesignerView::onPanelEdited(LabelEdit edit, int value)
{
    // The flag marks the change as coming from the panel, so onFieldChanged does not rewrite the
    // box being typed into.
    m_panelEditing = true;
    m_document.editField(selectedField(), edit, value);
    m_panelEditing = false;
}

void LabelDesignerView::onFieldChanged(int number)
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        if (item->data(FieldRole).toInt() != number)
            continue;
        const Qt::CheckState state = m_document.field(number).present ? Qt::Checked : Qt::Unchecked;
        // The box is set only when it differs. When that fires itemChanged, the state already
        // matches present, so onItemChanged returns at once.
        if (item->checkState() != state)
            item->setCheckState(state);
        break;
    }
    // The box being typed into keeps its text; anything else shows the field anew.
    if (number == selectedField() && !m_panelEditing)
        Disp_Parameter();
}

void LabelDesignerView::onDropped(const QPoint& dots)
{
    m_panel->showPosition(dots);
    // The drop takes the position the boxes show.
    m_document.moveField(selectedField(), m_panel->position());
}

void LabelDesignerView::onNudged(int dx, int dy)
{
    const int number = selectedField();
    const LabelField& field = m_document.field(number);
    // A nudge on a field that is not present is ignored.
    if (!field.present)
        return;
    // The new position is the stored one plus the step. A field at (100, 40) with Shift+Left goes
    // to (92, 40); the panel shows it and the move takes it back from the panel, as a drop does.
    m_panel->showPosition(QPoint(field.x + dx, field.y + dy));
    m_document.moveField(number, m_panel->position());
}

bool LabelDesignerView::save()
{
    // Size boxes typed into but not yet left are taken first.
    m_labelData->takePending();
    const QSqlDatabase master = m_context.databases().master().db();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveOutcome outcome = m_document.Daten_sichern(master);
    QApplication::restoreOverrideCursor();
    // Another workstation saved this format meanwhile: the user decides.
    if (outcome.status == SaveOutcome::Status::ChangedElsewhere) {
        // If the user declines, or no m_ask is set, the save is abandoned and false returned.
        // Otherwise Daten_sichern runs again with the current time and true as its third argument.
        if (!m_ask || !m_ask(this, text(1001), text(3854)))
            return false;
        outcome = m_document.Daten_sichern(master, QDateTime::currentDateTime(), true);
    }
    // Only Failed shows a message; the caller gets outcome.ok() either way.
    if (outcome.status == SaveOutcome::Status::Failed)
        m_context.showMessage(
            {UserMessage::Icon::Error, text(1002), text(5109) + u'\n' + outcome.error.description});
    return outcome.ok();
}

void LabelDesignerView::onSave()
{
    // The view leaves only when saving is enabled and succeeds.
    if (m_frame->saveAction()->isEnabled() && save())
        leave();
}

void LabelDesignerView::onBack()
{
    m_labelData->takePending();
    // settleChanges gets save as a callback; if it returns false the view stays open.
    if (!m_frame->settleChanges(DesignerFrame::Leaving::Back, [this] { return save(); }))
        return;
    leave();
}

bool LabelDesignerView::mayEndProgram(QWidget*)
{
    m_labelData->takePending();
    return m_frame->settleChanges(DesignerFrame::Leaving::ProgramEnd, [this] { return save(); });
}

void LabelDesignerView::leave()
{
    m_host.SetTopForm(0);
    // closed carries the format number before the host closes the view.
    Q_EMIT closed(m_format);
    m_host.closeView(this);
}

void LabelDesignerView::fitZoom()
{
    // A pixel or two spare, so rounding brings up no scroll bar.
    m_canvas->setZoom(m_canvas->fitZoom(m_scroll->viewport()->size() - QSize(2, 2)));
}

void LabelDesignerView::printPreview()
{
    // The preview gets the same proposed PDF path and chooser as exportPdf.
    LabelPrint::preview(
        this, [this](int number) { return text(number); }, m_document, proposedPdf(), m_chooseFile);
}

QString LabelDesignerView::proposedPdf() const
{
    // The name is "Label" with the format number, then the label's name: format 3 named "Box"
    // gives "Label3 Box". ProposedFile places it as a design PDF under home.
    return ProposedFile::path(m_context.home(), ProposedFile::Kind::DesignPdf,
                              QStringLiteral("Label%1 %2").arg(m_format).arg(m_document.header().name));
}

bool LabelDesignerView::writePdf(const QString& path)
{
    return LabelPrint::writePdf(path, m_document);
}

void LabelDesignerView::exportPdf()
{
    const QString chosen =
        m_chooseFile ? m_chooseFile(this, text(5107), proposedPdf(), text(5108)) : QString();
    // An empty result, from a cancel or a missing chooser, writes nothing.
    if (chosen.isEmpty())
        return;
    // ".pdf" is added unless the name already ends with it in any case: "sheet" becomes
    // "sheet.pdf", while "sheet.PDF" is kept.
    const QString path = chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                             ? chosen
                             : chosen + QStringLiteral(".pdf");
    if (!writePdf(path))
        m_context.showMessage({UserMessage::Icon::Error, text(1002), text(5111)});
}

} // namespace ruvo
