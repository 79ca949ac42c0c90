/*
 * The logo editor window. build lays out the DesignerFrame toolbar, a form for number, name, file
 * and size, the pixel tools with their size bar and a scrolled canvas, and the constructor then
 * loads the logo from the master database. Document signals refresh the fields and canvas through
 * showDocument, and paint session signals switch a painting state in which only leaving stays
 * enabled. Opening files and choosing how to import go through replaceable function members, whose
 * defaults use QFileDialog and LogoImportDialog. Every way out ends in leave, which runs once,
 * ends the paint program, resets the host and emits closed.
 */
#include "LogoView.h"

#include "DesignerFrame.h"
#include "LogoCanvas.h"
#include "LogoImportDialog.h"
#include "LogoPaintSession.h"
#include "LogoPixelTools.h"
#include "base/ProposedFile.h"
#include "frame/AppContext.h"
#include "gui/frame/ViewHost.h"
#include "gui/widgets/FieldBehaviour.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ToolButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace ruvo {

// The document is created for the requested number and filled from the database further down.
LogoView::LogoView(AppContext& context, ViewHost& host, int number, bool isNew, QWidget* parent)
    : QWidget(parent), m_context(context), m_host(host), m_document(number), m_isNew(isNew)
{
    setObjectName(QStringLiteral("frmLogo"));
    setProperty("helpTopic", QStringLiteral("logo"));
    setWindowTitle(text(4597));
    setAccessibleName(windowTitle());
    // Default chooser; setFileChooser can replace it.
    m_chooseFile = [](QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                      bool save) {
        return save ? QFileDialog::getSaveFileName(parent, title, proposed, filter)
                    : QFileDialog::getOpenFileName(parent, title, proposed, filter);
    };
    // Default import chooser: the dialog's choice is copied into the caller's struct only on
    // Accepted.
    m_chooseImport = [this](QWidget* parent, const QImage& picture, ImportChoice& choice) {
        LogoImportDialog dialog(
            picture, [this](int n) { return text(n); }, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        choice.keepOriginal = dialog.keepOriginal();
        choice.result = dialog.result();
        return true;
    };
    // The session's QObject parent is this view, so it is deleted together with it.
    m_paint = new LogoPaintSession(m_context, m_document, this);
    build();
    // Connected after build, since the handlers use widgets that build creates.
    connect(&m_document, &LogoDocument::pictureChanged, this, &LogoView::showDocument);
    connect(&m_document, &LogoDocument::nameChanged, this, [this] {
        // The comparison avoids resetting the line edit while the user's own typing is what
        // changed the name.
        if (m_name->text() != m_document.name())
            m_name->setText(m_document.name());
    });
    connect(m_paint, &LogoPaintSession::started, this, [this](const QString& program) {
        setPainting(true);
        m_host.ShowStatus(m_context.messages()(5220, {program}));
    });
    connect(m_paint, &LogoPaintSession::progress, this, [this](int done, int total) {
        m_progress->setRange(0, total);
        m_progress->setValue(done);
    });
    // A taken picture also gets the image.bmp copy in the home folder.
    connect(m_paint, &LogoPaintSession::ended, this, [this](bool taken) {
        setPainting(false);
        showDocument();
        if (taken)
            writeImageCopy();
    });

    // The host is told this form is on top; leave sets it back to 0.
    m_host.SetTopForm(1);
    DbError error;
    // The logo is loaded only when the master database opens; otherwise its last error is kept to
    // be shown in the status line.
    if (m_context.databases().openMaster())
        m_document.Load_DBImage(m_context.databases().master().db(), &error);
    else
        error = m_context.databases().master().lastError();
    // A negative number leaves the field empty.
    m_number->setText(number >= 0 ? QString::number(number) : QString());
    m_name->setText(m_document.name());
    showDocument();
    // The status line shows a database error first, then the text for an unreadable stored
    // picture, else nothing.
    m_host.ShowStatus(error.isError()                        ? error.description
                      : m_document.storedPictureUnreadable() ? text(5226)
                                                             : QString());
    (m_isNew ? m_number : m_name)->setFocus();
}

LogoView::~LogoView()
{
    // The paint program never outlives the editor that started it.
    m_paint->end();
}

bool LogoView::isWaitingForPaint() const
{
    return m_paint->isRunning();
}

QString LogoView::text(int number) const
{
    return m_context.LoadText(number);
}

QString LogoView::homeFile(const QString& name) const
{
    return QDir(m_context.home()).filePath(name);
}

QToolBar* LogoView::toolBar() const
{
    return m_frame->toolBar();
}

QAction* LogoView::addButton(const char* key, const QString& iconKey, int number)
{
    return m_frame->addButton(key, icon(iconKey), text(number));
}

void LogoView::build()
{
    // Top to bottom: the frame's toolbar, the form, the pixel tools, their size bar, then the
    // scroll area, which alone takes extra height.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new DesignerFrame(this, m_document, [this](int number) { return text(number); });
    m_frame->addBackAndSave();
    m_exit = m_frame->backAction();
    m_save = m_frame->saveAction();
    m_delete = addButton("delete", QStringLiteral("delete"), 1014);
    m_edit = addButton("edit", QStringLiteral("edit"), 1015);
    m_search = addButton("search", QStringLiteral("open"), 1124);
    m_export = addButton("export", QStringLiteral("export"), 1436);
    m_frame->addHelp();
    connect(m_frame->helpAction(), &QAction::triggered, this, [this] {
        // The help handler is optional and stays unset until setHelp is called.
        if (m_help)
            m_help();
    });
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbar"));
    m_progress->setAccessibleName(text(1015));
    m_progress->setMaximumWidth(200);
    // The progress bar sits in the toolbar and is hidden until setPainting shows it.
    m_progressAction = m_frame->toolBar()->addWidget(m_progress);
    m_progressAction->setVisible(false);
    outer->addWidget(m_frame->toolBar());
    connect(m_exit, &QAction::triggered, this, &LogoView::onExit);
    connect(m_save, &QAction::triggered, this, &LogoView::onSave);
    connect(m_delete, &QAction::triggered, this, &LogoView::onDelete);
    connect(m_edit, &QAction::triggered, this, &LogoView::EditLogo);
    connect(m_search, &QAction::triggered, this, &LogoView::onSearch);
    connect(m_export, &QAction::triggered, this, &LogoView::onExport);

    auto* form = new QFormLayout;
    form->setContentsMargins(12, 8, 12, 8);
    // Highlight on focus and Enter to move on, as in every form of the program.
    auto* behaviour = new FieldBehaviour(m_context.settings(), this);
    // Each field is a line edit added as a form row with the same caption as its accessible name
    // and given the shared field behaviour; the default filter is EnterToTab.
    const auto box = [this, form,
                      behaviour](const char* name, int caption, bool locked,
                                 FieldBehaviour::KeyFilter filter = FieldBehaviour::KeyFilter::EnterToTab) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setAccessibleName(text(caption));
        edit->setReadOnly(locked);
        form->addRow(text(caption), edit);
        behaviour->attach(edit, {}, filter);
        return edit;
    };
    // The number is read-only for an existing logo and only digits can be typed into it.
    m_number = box("txtNumber", 4605, !m_isNew, FieldBehaviour::KeyFilter::DigitsOnly);
    m_number->setMaxLength(2);
    m_number->setMaximumWidth(60);
    // Up to two digits, and empty is allowed, so 0 to 99 or no number.
    m_number->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), this));
    m_name = box("txtName", 1561, false);
    m_name->setMaxLength(LogoDocument::MaxNameLength);
    m_name->setMaximumWidth(300);
    m_file = box("txtFile", 4720, true);
    m_height = box("txtHeight", 2053, true);
    m_height->setMaximumWidth(80);
    m_width = box("txtWidth", 2052, true);
    m_width->setMaximumWidth(80);
    outer->addLayout(form);
    // textEdited fires only on user edits, so setText from nameChanged does not call setName
    // again.
    connect(m_name, &QLineEdit::textEdited, &m_document, &LogoDocument::setName);
    connect(m_name, &QLineEdit::editingFinished, &m_document, &LogoDocument::endEditRun);
    // textChanged also fires on setText in the constructor, so the document gets the shown number;
    // an empty field becomes NoNumber.
    connect(m_number, &QLineEdit::textChanged, this, [this](const QString& typed) {
        m_document.setNumber(typed.isEmpty() ? LogoDocument::NoNumber : typed.toInt());
    });

    m_canvas = new LogoCanvas(this);
    m_canvas->setAccessibleName(text(5241));
    m_canvas->setEmptyArea(QSize(LogoDocument::EmptyArea, LogoDocument::EmptyArea));
    // Each finished stroke becomes one undo step with the pixel tools' label.
    connect(m_canvas, &LogoCanvas::strokeFinished, this,
            [this](const QImage& image) { m_document.replacePicture(image, text(5240)); });
    m_tools = new LogoPixelTools(
        m_document, m_canvas, [this](int n) { return text(n); }, this);
    outer->addWidget(m_tools);
    outer->addWidget(m_tools->sizeBar());
    // Undo and redo go into the pixel tools' toolbar, after its separator.
    m_frame->addUndoRedo(m_tools);
    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("picView"));
    m_area->setAccessibleName(text(5241));
    m_area->setWidget(m_canvas);
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setBackgroundRole(QPalette::Dark);
    outer->addWidget(m_area, 1);
}

void LogoView::showDocument()
{
    // Everything is shown from the document again, including the size boxes of the pixel tools.
    m_canvas->setImage(m_document.picture().image);
    m_file->setText(QDir::toNativeSeparators(m_document.fileName()));
    m_height->setText(QString::number(m_document.height()));
    m_width->setText(QString::number(m_document.width()));
    m_tools->showSize();
    const bool picture = m_document.hasPicture();
    // Export needs a picture and no running paint program.
    m_export->setEnabled(picture && !m_paint->isRunning());
}

void LogoView::EnaCmd(bool on)
{
    // Calls come in pairs, false then true: override cursors stack, so each set must be followed
    // by one restore.
    m_host.ShowStatus(on ? QString() : text(5224));
    for (QAction* action : {m_exit, m_save, m_delete, m_edit})
        action->setEnabled(on);
    if (on)
        QApplication::restoreOverrideCursor();
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

int LogoView::ask(QMessageBox::Icon icon, int caption, const QString& message, bool question,
                  QMessageBox::StandardButton preset)
{
    // Without question only Ok is offered; the result is the button pressed.
    QMessageBox box(icon, text(caption), message,
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, this);
    if (preset != QMessageBox::NoButton)
        box.setDefaultButton(preset);
    return box.exec();
}

void LogoView::warn(int number)
{
    ask(QMessageBox::Warning, 1001, text(number));
}

void LogoView::showFault(const QString& file, LogoBitmap::Fault fault)
{
    ask(QMessageBox::Warning, 1002,
        m_context.messages()(5200, {QDir::toNativeSeparators(file), text(int(fault))}));
}

void LogoView::writeImageCopy()
{
    // Writes nothing when the document has no picture.
    if (m_document.hasPicture())
        m_document.writeScratch(homeFile(QStringLiteral("image.bmp")), m_document.picture().image);
}

void LogoView::onSearch()
{
    // The dialog opens in the user's home folder; a name of only spaces counts as cancelled.
    const QString chosen = m_chooseFile(this, text(1124), QDir::homePath(), text(5228), false).trimmed();
    if (chosen.isEmpty())
        return;
    EnaCmd(false);
    QByteArray bytes;
    QImage picture;
    // The bytes are decoded only when reading the file worked; either fault is shown with the file
    // name.
    LogoBitmap::Fault fault = LogoBitmap::readFile(chosen, bytes);
    if (fault == LogoBitmap::Fault::None)
        fault = LogoBitmap::read(bytes, picture);
    EnaCmd(true);
    if (fault != LogoBitmap::Fault::None) {
        showFault(chosen, fault);
        return;
    }
    ImportChoice choice;
    // Cancelling leaves the document untouched.
    if (!m_chooseImport(this, picture, choice))
        return;
    EnaCmd(false);
    // Keeping the original reloads the file through Load_BMP, whose fault is checked below; the
    // converted branch leaves fault at None.
    if (choice.keepOriginal)
        fault = m_document.Load_BMP(chosen);
    else
        m_document.importPicture(choice.result, chosen);
    EnaCmd(true);
    if (fault != LogoBitmap::Fault::None)
        showFault(chosen, fault);
    else
        writeImageCopy();
}

void LogoView::onExport()
{
    if (!m_document.hasPicture())
        return;
    // The proposed path comes from the home folder and the document's export name.
    const QString proposed =
        ProposedFile::path(m_context.home(), ProposedFile::Kind::LogoBitmap, m_document.exportName());
    const QString target = m_chooseFile(this, text(1436), proposed, text(5229), true);
    if (target.isEmpty())
        return;
    QString reason;
    // The reason from exportTo fills the second placeholder of message 5207.
    if (!m_document.exportTo(target, &reason)) {
        ask(QMessageBox::Warning, 1002,
            m_context.messages()(5207, {QDir::toNativeSeparators(target), reason}));
    }
}

void LogoView::EditLogo()
{
    // start has already shown any failure; on Started the session's signals drive the rest.
    switch (m_paint->start()) {
    case LogoPaintSession::Start::NoProgram: {
        ask(QMessageBox::Information, 1001, text(5221));
        // The built-in editor takes over, on a white area when there is no picture.
        m_tools->tool(QStringLiteral("pencil"))->setChecked(true);
        if (!m_document.hasPicture())
            m_document.replacePicture(m_document.paintStart(), text(5240));
        return;
    }
    case LogoPaintSession::Start::Failed:
        return;
    case LogoPaintSession::Start::Started:
        break;
    }
}

void LogoView::setPainting(bool painting)
{
    // Only leaving stays possible while the program has the picture.
    for (QAction* action : {m_save, m_delete, m_edit, m_search})
        action->setEnabled(!painting);
    m_export->setEnabled(!painting && m_document.hasPicture());
    m_tools->setEnabled(!painting);
    m_tools->sizeBar()->setEnabled(!painting);
    // A range of 0 to 0 shows a busy bar until the first progress signal sets a real range.
    m_progress->setRange(0, 0);
    m_progressAction->setVisible(painting);
    if (!painting)
        m_host.ShowStatus(QString());
}

bool LogoView::save()
{
    // saveCheck gives a text number, 0 when saving may go on; focus then moves to the field whose
    // own check gives the same number.
    const int refusal = m_document.saveCheck();
    if (refusal != 0) {
        warn(refusal);
        if (refusal == LogoDocument::numberCheck(m_document.number())) {
            activateWindow();
            m_number->setFocus();
        } else if (refusal == LogoDocument::nameCheck(m_document.name())) {
            activateWindow();
            m_name->setFocus();
        }
        return false;
    }
    const QSqlDatabase master = m_context.databases().master().db();
    EnaCmd(false);
    // The first save does not overwrite; after a Yes the second call passes true to overwrite the
    // other change.
    SaveOutcome result = m_document.save(master);
    EnaCmd(true);
    // Another workstation saved this logo meanwhile: the user decides.
    if (result.status == SaveOutcome::Status::ChangedElsewhere) {
        if (ask(QMessageBox::Question, 1001, text(3854), true) != QMessageBox::Yes)
            return false;
        EnaCmd(false);
        result = m_document.save(master, true);
        EnaCmd(true);
    }
    // Covers both the first save and the overwriting one.
    if (result.error.isError()) {
        ask(QMessageBox::Warning, 1002,
            m_context.messages()(5214, {QString::number(m_document.number()), result.error.description}));
        return false;
    }
    // A saved picture also refreshes the image.bmp copy.
    writeImageCopy();
    return true;
}

void LogoView::onSave()
{
    if (save())
        leave();
}

void LogoView::onDelete()
{
    // Refused before the question: only a logo of the user's own has a picture to delete.
    if (const int refusal = LogoDocument::numberCheck(m_document.number()); refusal != 0) {
        // Shown without any question or database access.
        warn(refusal);
        return;
    }
    // No is the default button, so Enter does not delete.
    if (ask(QMessageBox::Question, 1001, text(1046), true, QMessageBox::No) != QMessageBox::Yes)
        return;
    EnaCmd(false);
    const LogoDocument::SaveResult result = m_document.deleteLogo(m_context.databases().master().db());
    EnaCmd(true);
    // A refusal from deleteLogo is shown as its own text; a database error shows its description.
    if (result.refusal != 0) {
        warn(result.refusal);
        return;
    }
    if (result.error.isError()) {
        ask(QMessageBox::Warning, 1002, result.error.description);
        return;
    }
    leave();
}

void LogoView::onExit()
{
    // Once closing, nothing more happens; a running paint program is first offered to be ended.
    if (m_closing || !m_paint->askToEnd())
        return;
    // Unsaved changes are settled through the frame, which may call save; a false result keeps the
    // editor open.
    if (!m_frame->settleChanges(DesignerFrame::Leaving::Back, [this] { return save(); }))
        return;
    leave();
}

void LogoView::leave()
{
    // Runs once, even if several ways out reach it.
    if (m_closing)
        return;
    m_closing = true;
    m_paint->end();
    m_host.SetTopForm(0);
    m_host.ShowStatus(QString());
    // The number is sent before the host closes the view.
    Q_EMIT closed(m_document.number());
    m_host.closeView(this);
}

bool LogoView::mayEndProgram(QWidget*)
{
    // Already closing means no more questions.
    return m_closing || askBeforeEnd();
}

bool LogoView::askBeforeEnd()
{
    // A paint program that is kept running stops the program from ending.
    if (m_paint->isRunning() && !m_paint->askToEnd())
        return false;
    return m_frame->settleChanges(DesignerFrame::Leaving::ProgramEnd, [this] { return save(); });
}

} // namespace ruvo
