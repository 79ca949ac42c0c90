/*
 * Builds and runs the keyboard designer window for one keyboard held in a KeyboardDocument. The
 * constructor creates the document on the master database, lays out the toolbar, header, scrolling
 * key area and article tab, then shows either the form for a new keyboard or an existing keyboard.
 * Edits go through the document, and the designer follows its signals: it refills the article
 * list, switches to the level undo or redo touched, and mirrors the name into the header. m_level
 * is the level on show and goes with every drop and shown key number. Saving a new keyboard
 * creates it and reloads it as an existing one; leaving or ending the program settles unsaved
 * changes through the frame before close() tells the host.
 */
#include "KeyboardDesigner.h"

#include "DesignerFrame.h"
#include "KeyboardArticleList.h"
#include "KeyboardHeader.h"
#include "KeyboardKey.h"
#include "KeyboardKeyArea.h"
#include "KeyboardPrint.h"
#include "base/ProposedFile.h"
#include "base/Twips.h"
#include "designers/KeyboardDocument.h"
#include "designers/KeyboardSheet.h"
#include "frame/AppContext.h"
#include "gui/frame/ViewHost.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ScreenResolution.h"
#include "gui/widgets/ToolButton.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace ruvo {

namespace {

constexpr int LevelText = 1580; // "Tastatur 1" .. "Tastatur 5"
constexpr int DragHintText = 1566;
constexpr int ClearHintText = 1567;
constexpr int LevelPageText = 5319; // "Ebene %1"

} // namespace

// The document must exist before build(), because the frame and the key area take it by reference,
// and build() must run before LoadKBType or LoadKeyboard, which use the header, scroll area and
// level buttons.
KeyboardDesigner::KeyboardDesigner(AppContext& context, ViewHost& host, const EditorRequest& request,
                                   EditorRequest::Mode mode, QWidget* parent)
    : QWidget(parent), m_context(context), m_host(host), m_new(mode == EditorRequest::Mode::New)
{
    setObjectName(QStringLiteral("frmKeyboard"));
    setProperty("helpTopic", QStringLiteral("keyboard"));
    setWindowTitle(text(1413));
    setAccessibleName(windowTitle());
    // KeyboardDocument is created on the master database, so that database is opened here if it is
    // not open yet.
    Databases& databases = m_context.databases();
    if (!databases.master().isOpen())
        databases.openMaster();
    m_document =
        new KeyboardDocument(databases.master().db(), databases.system().db(), m_context.messages(), this);
    // The default question is a modal warning box; any answer but Yes, closing the box included,
    // counts as no. setQuestion and setFileChooser can replace this and the file chooser after
    // construction.
    m_ask = [](QWidget* parent, const QString& caption, const QString& question) {
        QMessageBox box(QMessageBox::Warning, caption, question, QMessageBox::Yes | QMessageBox::No, parent);
        return box.exec() == QMessageBox::Yes;
    };
    m_chooseFile = &FileDialog::save;
    build();

    // Paired with SetTopForm(0) in close().
    m_host.SetTopForm(1);
    m_host.ShowStatus({});
    // For an existing keyboard the number comes from key1 of the request; text that is not a
    // number gives 0.
    if (m_new)
        LoadKBType();
    else
        LoadKeyboard(request.key1().toInt());
}

KeyboardDesigner::~KeyboardDesigner() = default;

QString KeyboardDesigner::text(int number) const
{
    return m_context.LoadText(number);
}

QComboBox* KeyboardDesigner::typeChoice() const
{
    return m_header->typeChoice();
}

QLineEdit* KeyboardDesigner::nameBox() const
{
    return m_header->nameBox();
}

QLineEdit* KeyboardDesigner::keyNumberBox() const
{
    return m_header->keyNumberBox();
}

QToolBar* KeyboardDesigner::toolBar() const
{
    return m_frame->toolBar();
}

QAction* KeyboardDesigner::action(const QString& name) const
{
    // Finds the action among the toolbar's children by object name; null when none has that name.
    return m_frame->toolBar()->findChild<QAction*>(name);
}

QAction* KeyboardDesigner::addButton(const char* key, const QIcon& picture, int number, int toolTip)
{
    // A tool tip number of 0 gives an empty tool tip.
    return m_frame->addButton(key, picture, text(number), toolTip ? text(toolTip) : QString());
}

void KeyboardDesigner::buildToolBar()
{
    // Every level button is created here but stays hidden until LoadKeyboard shows those the
    // keyboard's type has, and the exclusive group keeps exactly one checked.
    m_frame = new DesignerFrame(this, *m_document, [this](int number) { return text(number); });
    QToolBar* bar = m_frame->toolBar();
    m_frame->addBackAndSave();
    connect(m_frame->backAction(), &QAction::triggered, this, &KeyboardDesigner::onExit);
    connect(m_frame->saveAction(), &QAction::triggered, this, &KeyboardDesigner::onSave);
    bar->addSeparator();
    m_levels = new QActionGroup(this);
    m_levels->setExclusive(true);
    for (int level = 1; level <= KeyboardDocument::Levels; ++level) {
        // The button key is "l" plus the level, for example "l2", and its text number is LevelText
        // + level - 1, so level 3 takes 1582.
        const QByteArray key = "l" + QByteArray::number(level);
        QAction* button =
            addButton(key.constData(), icon(QStringLiteral("I%1").arg(level)), LevelText + level - 1);
        button->setCheckable(true);
        button->setVisible(false);
        m_levels->addAction(button);
        connect(button, &QAction::triggered, this, [this, level] { showLevel(level); });
    }
    bar->addSeparator();
    m_frame->addUndoRedo();
    bar->addSeparator();
    connect(addButton("print", icon(QStringLiteral("print")), 5313, 5316), &QAction::triggered, this,
            &KeyboardDesigner::onPrint);
    connect(addButton("pdf", icon(QStringLiteral("export")), 5314, 5315), &QAction::triggered, this,
            &KeyboardDesigner::onPdf);
    m_frame->addHelp();
    // Help does nothing until setHelp has given a callback.
    connect(m_frame->helpAction(), &QAction::triggered, this, [this] {
        if (m_help)
            m_help();
    });
}

void KeyboardDesigner::build()
{
    // Both event filters installed below feed eventFilter, which writes the drag or clear hint
    // into the status line.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    buildToolBar();
    outer->addWidget(m_frame->toolBar());

    m_header = new KeyboardHeader([this](int number) { return text(number); }, this);
    outer->addWidget(m_header);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("keyScroll"));
    m_scroll->setAccessibleName(text(5311));
    m_keys = new KeyboardKeyArea(*m_document, m_scroll);
    m_keys->setAccessibleName(text(5311));
    m_keys->installEventFilter(this);
    m_scroll->setWidget(m_keys);
    // The key area takes the whole room and sizes its keys to it.
    m_scroll->setWidgetResizable(true);
    // One scroll step is 450 twips at the screen's resolution; at 96 dpi that is 450 / 1440
    // inches, or 30 pixels.
    const double dpi = ScreenResolution::dotsPerInch(this);
    m_scroll->verticalScrollBar()->setSingleStep(Twips(450).toPixels(dpi));
    m_scroll->horizontalScrollBar()->setSingleStep(Twips(450).toPixels(dpi));
    body->addWidget(m_scroll, 1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setAccessibleName(text(1651));
    // The article tab is fixed at 3800 twips, about 253 pixels at 96 dpi; the key area gets the
    // rest through its stretch of 1.
    m_tabs->setFixedWidth(Twips(3800).toPixels(dpi));
    m_articles = new KeyboardArticleList(m_tabs);
    m_articles->setHeaderLabels({text(1562), text(1563)});
    m_articles->setAccessibleName(text(1651));
    m_articles->viewport()->installEventFilter(this);
    m_tabs->addTab(m_articles, text(1651));
    body->addWidget(m_tabs);
    outer->addLayout(body, 1);

    // A hovered key of 0 empties the key box; any other key shows the number it has on the level
    // on show.
    connect(m_keys, &KeyboardKeyArea::hovered, this,
            [this](int key) { m_header->showKey(key ? KeyboardFace::shownNumber(key, m_level) : 0); });
    connect(m_keys, &KeyboardKeyArea::assignRequested, this, &KeyboardDesigner::assignSelected);
    // Any change to the articles on no key, such as a drop taking one onto a key, refills the
    // list.
    connect(m_document, &KeyboardDocument::articlesChanged, this, &KeyboardDesigner::fillArticles);
    // Undo and redo may reach a key of another level: that level shows.
    connect(m_document, &KeyboardDocument::keyChanged, this, [this](int, int level) {
        if (level != m_level)
            showLevel(level);
    });
    connect(m_document, &KeyboardDocument::nameChanged, m_header, &KeyboardHeader::setName);
    // Before a keyboard is loaded the typed name stays only in the box, and onSave reads it from
    // there.
    connect(m_header, &KeyboardHeader::nameEdited, this, [this](const QString& name) {
        if (m_document->isLoaded())
            m_document->rename(name);
    });
    // Leaving the name box or pressing Return ends the document's current edit run.
    connect(m_header, &KeyboardHeader::nameLeft, m_document, &KeyboardDocument::endEditRun);
}

// Errors are shown but do not stop the form: it still offers whatever types loaded and the number
// found, while the keys and articles stay hidden until a keyboard exists.
void KeyboardDesigner::LoadKBType()
{
    DbError error;
    Databases& databases = m_context.databases();
    const QList<KeyboardType> types = KeyboardType::LoadKBType(databases.system().db(), error);
    if (error.isError())
        showError(error.description);
    const int number = KeyboardDocument::nextKeyboardNumber(databases.master().db(), error);
    if (error.isError())
        showError(error.description);
    m_header->showNew(types, number);
    m_scroll->hide();
    m_tabs->hide();
}

// isLoaded, not the returned flag, decides whether the view is built; a keyboard that loaded with
// a problem is shown first and its error reported afterwards.
void KeyboardDesigner::LoadKeyboard(int number)
{
    QString error;
    const bool ok = m_document->LoadKeyboard(number, error);
    if (!m_document->isLoaded()) {
        showError(error);
        return;
    }
    m_new = false;
    m_header->showKeyboard(m_document->number(), m_document->type().number, m_document->name());
    const QList<QAction*> levels = m_levels->actions();
    // Level buttons show up to the type's layers, so a type with 2 layers shows buttons 1 and 2
    // and hides the rest.
    for (int level = 1; level <= levels.size(); ++level)
        levels[level - 1]->setVisible(level <= m_document->type().layers);
    m_keys->build();
    m_scroll->show();
    m_tabs->show();
    showLevel(1);
    if (!ok)
        showError(error);
}

// Every way of changing the level ends here, so the checked button, the painted keys and the
// article list stay on one level.
void KeyboardDesigner::showLevel(int level)
{
    m_level = level;
    m_levels->actions().value(level - 1)->setChecked(true);
    m_keys->PaintKeyboard(level);
    // Above StoredLevels the article list is disabled, which makes assignSelected find no payload
    // and beep.
    m_articles->setEnabled(level <= KeyboardDocument::StoredLevels);
    fillArticles();
}

void KeyboardDesigner::fillArticles()
{
    m_articles->fill(m_document->availableArticles());
}

// Reached when a focused key takes Return, Enter or Space; it beeps when the list is disabled, has
// no current entry, or the document refuses the article for that key.
void KeyboardDesigner::assignSelected(int key)
{
    const QString payload = m_articles->isEnabled() ? m_articles->currentPayload() : QString();
    if (payload.isEmpty() || !m_document->drop(key, m_level, payload))
        QApplication::beep();
}

// For a new keyboard an empty type choice (-1) does nothing; a successful creation reloads the
// keyboard by its number, and LoadKeyboard then clears m_new. An existing keyboard closes only
// after a successful save.
void KeyboardDesigner::onSave()
{
    QString error;
    if (m_new) {
        const int type = m_header->chosenType();
        if (type < 0)
            return;
        if (!m_document->SaveNewKeyboard(m_header->number(), type, m_header->name(), error)) {
            showError(error);
            return;
        }
        LoadKeyboard(m_document->number());
        return;
    }
    if (m_document->isLoaded() && save())
        close();
}

// The first attempt does not override; when the data changed elsewhere, the returned error text
// becomes the question, and Yes retries with the override flag set. A No returns false and leaves
// the changes in place.
bool KeyboardDesigner::save()
{
    QString error;
    SaveOutcome outcome = m_document->SaveData(error);
    if (outcome.status == SaveOutcome::Status::ChangedElsewhere) {
        if (!m_ask(this, text(1001), error))
            return false;
        outcome = m_document->SaveData(error, true);
    }
    if (outcome.status == SaveOutcome::Status::Failed)
        showError(error);
    return outcome.ok();
}

void KeyboardDesigner::onExit()
{
    // After close() has run, a second Back does nothing.
    if (m_closing)
        return;
    // A save that fails or is called off keeps the designer open with every change.
    if (!m_frame->settleChanges(DesignerFrame::Leaving::Back, [this] { return save(); }))
        return;
    close();
}

void KeyboardDesigner::close()
{
    // m_closing is set first so that onExit and mayEndProgram let everything through from here on;
    // closed carries the document's number before the host closes the view.
    m_closing = true;
    m_host.ShowStatus({});
    m_host.SetTopForm(0);
    Q_EMIT closed(m_document->number());
    m_host.closeView(this);
}

// One header per printed page: the keyboard's title, an en dash and the level text, so three pages
// give headers for levels 1, 2 and 3.
QStringList KeyboardDesigner::sheetHeaders() const
{
    QStringList headers;
    const QString title =
        m_context.messages()(5310, {QString::number(m_document->number()), m_document->name()});
    for (int level = 1; level <= KeyboardSheet::pageCount(*m_document); ++level)
        headers << title + QStringLiteral(" \u2013 ") +
                       m_context.messages()(LevelPageText, {QString::number(level)});
    return headers;
}

QString KeyboardDesigner::proposedPdf() const
{
    return ProposedFile::path(
        m_context.home(), ProposedFile::Kind::DesignPdf,
        m_context.messages()(5310, {QString::number(m_document->number()), m_document->name()}));
}

void KeyboardDesigner::onPrint()
{
    if (m_document->isLoaded())
        previewKeyboardSheet(
            this, [this](int number) { return text(number); }, *m_document, sheetHeaders(), proposedPdf(),
            m_chooseFile);
}

void KeyboardDesigner::onPdf()
{
    if (!m_document->isLoaded())
        return;
    // An empty file name means the choice was called off.
    QString fileName = m_chooseFile(this, text(5315), proposedPdf(), text(3760));
    if (fileName.isEmpty())
        return;
    // The extension is added unless present in any case: "keys" becomes "keys.pdf", while
    // "KEYS.PDF" stays as it is.
    if (!fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fileName += QLatin1String(".pdf");
    QString error;
    if (!KeyboardSheet::writePdf(fileName, *m_document, sheetHeaders(), error))
        showError(m_context.messages()(5317, {fileName}) + u'\n' + error);
}

void KeyboardDesigner::showError(const QString& message)
{
    m_context.showMessage({UserMessage::Icon::Error, text(1002), message});
}

// After close() has run, the program may always end.
bool KeyboardDesigner::mayEndProgram(QWidget*)
{
    // The program ends only when the changes are saved or given up.
    return m_closing || m_frame->settleChanges(DesignerFrame::Leaving::ProgramEnd, [this] { return save(); });
}

bool KeyboardDesigner::eventFilter(QObject* watched, QEvent* event)
{
    // The hint shows when the pointer or a drag enters the article viewport or the key area; the
    // event is always passed on.
    if (event->type() == QEvent::Enter || event->type() == QEvent::DragEnter) {
        if (watched == m_articles->viewport())
            m_host.ShowStatus(text(DragHintText));
        else if (watched == m_keys)
            m_host.ShowStatus(text(ClearHintText));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ruvo
