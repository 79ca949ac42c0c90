/*
 * Edits, copies or creates one row of a master table. open() has a RecordForm build the field list
 * from the system and master databases, then load the row's texts. build() lays out a toolbar, a
 * band and a scroll area with one RecordInput per field, placed by twip coordinates, plus the
 * buttons some fields carry. The application-wide focus signal keeps m_focused current; the code
 * picker and date ranges depend on it. Saving hands the inputs' texts, in field order, to
 * RecordSave and refills the inputs. On success it emits saved. Leaving always ends in GoBack,
 * which closes the view through the host once.
 */
#include "RecordEditorView.h"

#include "CodePickerDialog.h"
#include "IngredientPreviewDialog.h"
#include "RecordInput.h"
#include "base/OptionBits.h"
#include "base/TextOps.h"
#include "base/Twips.h"
#include "frame/AppContext.h"
#include "gui/frame/ViewHost.h"
#include "gui/widgets/BandLabel.h"
#include "gui/widgets/FieldBehaviour.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ScreenResolution.h"
#include "gui/widgets/ToolButton.h"
#include "masterdata/HeaderText.h"
#include "masterdata/IngredientText.h"
#include "masterdata/TableDescriptor.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace ruvo {

namespace {

using Control = FieldTypes::Control;

// All layout figures are in twips; pixels() converts them at this widget's screen resolution only
// when a widget is moved or sized.
constexpr int LabelGap = 50;      // twips between a label and its control
constexpr int BottomMargin = 450; // below the lowest field
constexpr int ListMargin = 500;   // room for a drop-down opening below the last field
constexpr int EndMargin = 200;
constexpr int FocusMargin = 300; // kept free around the field with the focus

constexpr int CannotOpenText = 3859;
constexpr int BackToolTip = 3857;
constexpr int SaveToolTip = 3858;
constexpr int RequiredFieldText = 3212;

} // namespace

// Fields are not created here; open() builds them. The focus connection is live from construction
// until GoBack or destruction disconnects it.
RecordEditorView::RecordEditorView(AppContext& context, ViewHost& host, const EditorRequest& request,
                                   EditorRequest::Mode mode, QWidget* parent)
    : QWidget(parent), m_context(context), m_host(host), m_request(request), m_mode(mode),
      m_separators(LocaleSeparators::system()), m_behaviour(new FieldBehaviour(context.settings(), this))
{
    setObjectName(QStringLiteral("Form2"));
    setProperty("helpTopic", QStringLiteral("editor"));
    m_behaviour->setSeparators(m_separators);
    connect(qApp, &QApplication::focusChanged, this, &RecordEditorView::onFocusChanged);
}

RecordEditorView::~RecordEditorView()
{
    // The inputs go before the window's focus moves on.
    disconnect(qApp, &QApplication::focusChanged, this, &RecordEditorView::onFocusChanged);
}

// Keeps the field behaviour on the same separators the form load and RecordSave receive, so key
// filtering and stored numbers agree.
void RecordEditorView::setSeparators(const LocaleSeparators& separators)
{
    m_separators = separators;
    m_behaviour->setSeparators(separators);
}

QString RecordEditorView::text(int number) const
{
    return m_context.LoadText(number);
}

int RecordEditorView::pixels(int twips) const
{
    return ScreenResolution::pixels(this, Twips(twips));
}

// Returns false when either the form build or the row load fails. In that case m_error holds the
// CannotOpenText message with the table and the form's error, and no widgets exist. m_loading
// stays set throughout, so changed signals raised while the inputs are filled never mark the row
// as edited. The wait cursor and the status text are restored on both paths.
bool RecordEditorView::open()
{
    m_loading = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_host.ShowStatus(text(1600));
    Databases& databases = m_context.databases();
    if (!databases.master().isOpen())
        databases.openMaster();
    // Whether the article type may be changed comes from the ArticleTypeChange bit of the settings
    // flags.
    const bool typeChangeable = hasOption(qint64(m_context.settings().flags), Option::ArticleTypeChange);
    QStringList texts;
    // The && means load runs only after a successful build. texts comes back in field order, the
    // same order as m_inputs.
    const bool ready = m_form.build(databases.system().db(), databases.master().db(), m_request, m_mode,
                                    m_context.messages(), typeChangeable) &&
                       m_form.load(databases.master().db(), m_separators, texts);
    if (ready) {
        build();
        fillInputs(texts);
    } else {
        m_error = text(CannotOpenText).arg(RecordForm::editedTable(m_request.table()), m_form.error());
    }
    m_changed = false;
    m_loading = false;
    m_host.ShowStatus({});
    QApplication::restoreOverrideCursor();
    return ready;
}

// A toolTip of 0 means no tooltip. The caption text is trimmed because the button shows it under
// the icon.
QAction* RecordEditorView::addButton(const char* key, const QString& iconKey, int number, int toolTip)
{
    QAction* action = addToolButton(m_toolBar, key, icon(iconKey), text(number).trimmed());
    if (toolTip)
        action->setToolTip(text(toolTip));
    return action;
}

void RecordEditorView::build()
{
    const QString table = m_form.table();
    // The descriptor, and so the caption, is chosen by the first three characters of the table
    // name.
    const QString name = text(TableDescriptor::of(table.left(3)).caption);
    // Copy and edit titles end in " - " because the band appends the row's key to them. For
    // example, with key "1234" the band reads the title followed by "1234"; a new row has no key,
    // so its title ends with the name.
    switch (m_mode) {
    case EditorRequest::Mode::New:
        setWindowTitle(text(1045) + QStringLiteral("  ") + name);
        break;
    case EditorRequest::Mode::Copy:
        setWindowTitle(text(1050) + QStringLiteral("  ") + name + QStringLiteral(" - "));
        break;
    default:
        setWindowTitle(text(1044) + QStringLiteral("  ") + name + QStringLiteral(" - "));
        break;
    }
    setAccessibleName(windowTitle());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setAccessibleName(windowTitle());
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
    m_back = addButton("exit", QStringLiteral("back"), 1031, BackToolTip);
    m_save = addButton("save", QStringLiteral("save"), 1039, SaveToolTip);
    m_ingredients = addButton("search", QStringLiteral("search"), 4509, 4508);
    m_helpAction = addButton("help", QStringLiteral("help"), 1018, 0);
    m_ingredients->setVisible(false);
    connect(m_back, &QAction::triggered, this, &RecordEditorView::onBack);
    connect(m_save, &QAction::triggered, this, &RecordEditorView::onSave);
    connect(m_ingredients, &QAction::triggered, this, &RecordEditorView::openCodePicker);
    connect(m_helpAction, &QAction::triggered, this, [this] {
        if (m_help)
            m_help(property("helpTopic").toString());
    });
    outer->addWidget(m_toolBar);

    // The caption, with the row's key, stays in sight above the fields.
    auto* band = new BandLabel(this);
    band->setObjectName(QStringLiteral("Band"));
    band->setText(m_mode == EditorRequest::Mode::New ? windowTitle() : windowTitle() + m_request.key1());
    band->setAccessibleName(band->text().trimmed());
    // A screen reader names the window by the record it edits, as the band does.
    setAccessibleName(band->accessibleName());
    outer->addWidget(band);

    // F3 saves; Esc leaves at once, without saving and without asking.
    auto* saveKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // WidgetWithChildrenShortcut limits F3 and Esc to moments when the focus is inside this
    // editor, so other views shown by the host do not react to them.
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, m_save, &QAction::trigger);
    auto* leaveKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    leaveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(leaveKey, &QShortcut::activated, this, &RecordEditorView::GoBack);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setAccessibleName(windowTitle());
    // The area is not resized to the viewport. It keeps the size computed from its fields, so
    // scroll bars appear once fields lie outside the viewport.
    m_scroll->setWidgetResizable(false);
    m_scroll->verticalScrollBar()->setSingleStep(pixels(350));
    m_area = new QWidget;
    m_area->setObjectName(QStringLiteral("Picture1"));
    outer->addWidget(m_scroll, 1);

    // One set of sources is shared by every input: both databases, the text lookup, the separators
    // and the screen resolution.
    const RecordInputSources sources{m_context.databases().master().db(), m_context.databases().system().db(),
                                     [this](int number) { return text(number); }, m_separators,
                                     ScreenResolution::dotsPerInch(this)};
    int areaHeight = 0;
    int areaWidth = 0;
    QWidget* previous = nullptr;
    for (const RecordField& field : m_form.fields()) {
        if (field.info.button != 0)
            addFieldButton(field, areaWidth);
        auto* input = new RecordInput(field, sources, m_area);
        placeField(input, areaHeight, areaWidth);
        m_inputs << input;
        // The Tab order follows the form's field order, not the fields' positions on screen. Field
        // buttons are not part of the chain.
        if (previous)
            QWidget::setTabOrder(previous, input->widget());
        previous = input->widget();
        // Changes made while m_loading is set, during open and during the refill after a save, are
        // not counted as edits.
        connect(input, &RecordInput::changed, this, [this] {
            if (!m_loading)
                m_changed = true;
        });
        // Selection tooltips are added only for rich text inputs of tables that keep ingredient
        // codes in lines. The cast below relies on a RichText control being a QPlainTextEdit.
        if (input->control() == Control::RichText &&
            m_form.descriptor().ingredients == TableDescriptor::Ingredients::CodesInLines) {
            auto* edit = static_cast<QPlainTextEdit*>(input->widget());
            connect(edit, &QPlainTextEdit::selectionChanged, this,
                    [this, input] { onSelectionChanged(input); });
        }
    }
    // A drop-down list at the end needs room to open.
    areaHeight += m_form.endsWithDropDown() ? ListMargin : EndMargin;
    // The area is 600 twips wider than the rightmost field or button edge. For example, an edge at
    // 6000 twips gives an area 6600 twips wide.
    m_area->resize(pixels(areaWidth + 600), pixels(areaHeight));
    m_scroll->setWidget(m_area);
    // This runs only after every input exists, because the start and end pickers are related
    // through m_dateRange.
    setUpDatePickers();
}

// Places one input and its label, then grows areaHeight and areaWidth, both in twips, to cover it.
// Required inputs get " *" after the caption, plus a tooltip and an accessible description.
void RecordEditorView::placeField(RecordInput* input, int& areaHeight, int& areaWidth)
{
    const RecordField& field = input->field();
    QWidget* widget = input->widget();
    widget->move(pixels(field.left), pixels(field.top));
    widget->show();

    const bool required = RecordSave::isRequiredInput(field);
    auto* label = new QLabel(required ? field.caption + QStringLiteral(" *") : field.caption, m_area);
    label->setObjectName(QStringLiteral("label%1").arg(field.info.fieldnr));
    if (required) {
        label->setToolTip(text(RequiredFieldText));
        widget->setAccessibleDescription(text(RequiredFieldText));
    }
    label->setBuddy(widget);
    label->adjustSize();
    label->setFixedHeight(pixels(FieldTypes::LineHeight));
    // A la of 1 puts the label left of the control: it ends LabelGap before the control and is
    // lowered by LabelGap. A la of 0 puts it above the control, indented by LabelGap. Any other
    // value does not move the label.
    if (field.info.la == 1) {
        label->move(pixels(field.left - LabelGap) - label->width(), pixels(field.top + LabelGap));
    } else if (field.info.la == 0) {
        label->move(pixels(field.left + LabelGap), pixels(field.top) - label->height());
    }
    label->show();

    m_behaviour->attach(widget, QString::number(field.info.type), FieldBehaviour::KeyFilter::ByFieldType);
    // The form already chose the lock by mode; the same flag serves both.
    m_behaviour->SetFieldLock(widget, field.locked, field.locked, int(m_mode));

    // Only tall controls count their height plus one more line. Others count from their top alone,
    // and BottomMargin leaves room for their single line. For example, a tall field at top 3000
    // with height 1200 requires 3000 + 1200 + LineHeight + 450.
    int bottom = field.top;
    if (FieldTypes::isTall(input->control()))
        bottom = field.top + field.height + FieldTypes::LineHeight;
    // The area is as tall as its lowest field, whatever the order of the rows.
    areaHeight = std::max(areaHeight, bottom + BottomMargin);
    // The widget's pixel width is converted back to twips so that areaWidth stays in the same unit
    // as field.left.
    areaWidth = std::max(
        areaWidth,
        field.left + int(Twips::fromPixels(widget->width(), ScreenResolution::dotsPerInch(this)).value()));
}

// The button's caption text number and its width in twips are read from fields 1 and 2 of btext,
// split at ';'. A caption of 0 leaves the button without text, and a width of 0 or less falls back
// to the size hint. The leading number of linkItem, when positive, gives the tooltip text.
void RecordEditorView::addFieldButton(const RecordField& field, int& areaWidth)
{
    const int number = field.info.button;
    auto* button = new QPushButton(m_area);
    button->setObjectName(QStringLiteral("Command%1").arg(number));
    const int caption = leadingInt(GetField(field.info.btext, QStringLiteral(";"), 1));
    const int width = leadingInt(GetField(field.info.btext, QStringLiteral(";"), 2));
    if (caption)
        button->setText(text(caption));
    // Ten buttons may share one caption; the field they belong to tells them apart.
    button->setAccessibleName(button->text() + u' ' + field.caption.trimmed());
    button->resize(width > 0 ? pixels(width) : button->sizeHint().width(), pixels(FieldTypes::LineHeight));
    button->move(pixels(field.info.bl), pixels(field.info.bt));
    const int tip = leadingInt(field.info.linkItem);
    if (tip > 0)
        button->setToolTip(text(tip));
    // A disabled button also gets no focus, so Tab never stops on it.
    if (!RecordForm::isButtonEnabled(m_form.descriptor(), m_mode, field.info)) {
        button->setEnabled(false);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(button, &QPushButton::clicked, this, [this, number] { onFieldButton(number); });
    button->show();
    m_buttons << button;
    areaWidth = std::max(
        areaWidth,
        field.info.bl + int(Twips::fromPixels(button->width(), ScreenResolution::dotsPerInch(this)).value()));
}

// Pairs inputs and texts by index. When one list is shorter, the extra entries of the other are
// left untouched.
void RecordEditorView::fillInputs(const QStringList& texts)
{
    for (int i = 0; i < m_inputs.size() && i < texts.size(); ++i)
        m_inputs[i]->setText(texts[i]);
}

// A date picker without a valid date gets the range emptyRange derives from its role and today.
// Every picker's date is recorded in m_dateRange. A start picker also reports each change to it,
// and onFocusChanged then narrows the end picker when it gains the focus.
void RecordEditorView::setUpDatePickers()
{
    using Role = RecordDateRange::Role;
    const QDate today = QDate::currentDate();
    for (RecordInput* input : std::as_const(m_inputs)) {
        if (input->control() != Control::DatePicker)
            continue;
        const Role role = RecordDateRange::roleOf(input->field());
        if (!input->date().isValid()) {
            const RecordDateRange::Range range = RecordDateRange::emptyRange(role, today);
            input->setDateRange(range.earliest, range.latest);
        }
        m_dateRange.loaded(role, input->date(), m_mode);
        if (role == Role::Start) {
            connect(input, &RecordInput::changed, this,
                    [this, input] { m_dateRange.startPicked(input->date()); });
        }
    }
}

// Compares column names case-insensitively and returns the first match, or null when none matches.
RecordInput* RecordEditorView::input(const QString& column) const
{
    for (RecordInput* input : m_inputs) {
        if (input->field().column.compare(column, Qt::CaseInsensitive) == 0)
            return input;
    }
    return nullptr;
}

// Climbs from the widget through its parents, stopping before this view, so focus on an inner
// child of a control still maps to its input. Widgets outside the inputs give null.
RecordInput* RecordEditorView::inputOf(const QWidget* widget) const
{
    for (const QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        for (RecordInput* input : m_inputs) {
            if (input->widget() == w)
                return input;
        }
    }
    return nullptr;
}

// number counts from 1 among inputs with the same control. For example, with inputs TextBox,
// FixedList, TextBox, nthInput(TextBox, 2) is the third input. A number of 0, or one past the
// count, gives null.
RecordInput* RecordEditorView::nthInput(FieldTypes::Control control, int number) const
{
    int seen = 0;
    for (RecordInput* input : m_inputs) {
        if (input->control() == control && ++seen == number)
            return input;
    }
    return nullptr;
}

// The inverse of nthInput: the 1-based position of wanted among inputs with the same control, or 0
// when it is null or not in the list.
int RecordEditorView::numberOf(const RecordInput* wanted) const
{
    if (!wanted)
        return 0;
    int seen = 0;
    for (const RecordInput* input : m_inputs) {
        if (input->control() == wanted->control())
            ++seen;
        if (input == wanted)
            return seen;
    }
    return 0;
}

void RecordEditorView::onFocusChanged(QWidget* old, QWidget* now)
{
    // The hasFocus check skips a field that still has the focus after a change within it. Only an
    // editable centring field has its text centred to the field length when the focus leaves it.
    if (RecordInput* left = inputOf(old);
        left && FieldTypes::centresText(left->field().info.type) && !left->widget()->hasFocus()) {
        auto* line = static_cast<QLineEdit*>(left->widget());
        if (!line->isReadOnly())
            line->setText(FieldTypes::centred(line->text(), left->field().info.length));
    }
    RecordInput* entered = inputOf(now);
    // When the focus moves to the toolbar or a dialog, m_focused stays on the last input.
    // SetNewArt relies on this after the code picker closes.
    if (!entered)
        return;
    m_focused = entered;
    if (m_ingredients)
        m_ingredients->setVisible(RecordForm::offersCodePicker(m_form.descriptor(), entered->field().info));
    if (entered->control() == Control::DatePicker &&
        RecordDateRange::roleOf(entered->field()) == RecordDateRange::Role::End) {
        // An end date picker is narrowed only when m_dateRange has a range; otherwise it keeps the
        // range it had.
        if (const auto range = m_dateRange.endRange())
            entered->setDateRange(range->earliest, range->latest);
    }
    if (m_scroll)
        m_scroll->ensureWidgetVisible(entered->widget(), 0, pixels(FocusMargin));
}

void RecordEditorView::onFieldButton(int number)
{
    // The descriptor gives every field button of the table one meaning.
    switch (m_form.descriptor().fieldButtons) {
    case TableDescriptor::FieldButtons::HeaderLine:
        formatHeaderLine(number);
        break;
    case TableDescriptor::FieldButtons::IngredientPreview:
        previewIngredients(number);
        break;
    case TableDescriptor::FieldButtons::None:
        break;
    }
}

void RecordEditorView::formatHeaderLine(int number)
{
    // Button number n selects, through HeaderText, a text box among the text boxes and a list
    // among table and fixed lists counted together. The style is the leading number of that list's
    // text. When either is missing, the line is left as it is.
    RecordInput* line = nthInput(Control::TextBox, HeaderText::lineTextBox(number));
    RecordInput* style = nullptr;
    int lists = 0;
    for (RecordInput* input : std::as_const(m_inputs)) {
        if ((input->control() == Control::TableList || input->control() == Control::FixedList) &&
            ++lists == HeaderText::styleList(number)) {
            style = input;
            break;
        }
    }
    if (!line || !style)
        return;
    const int printStyle = leadingInt(style->text());
    line->setText(HeaderText::format(line->text(), printStyle, line->field().info.length));
}

void RecordEditorView::previewIngredients(int number)
{
    RecordInput* line = nthInput(Control::TextBox, IngredientText::previewedTextBox(number));
    if (!line)
        return;
    // The line's codes are resolved against the master database before the modal preview opens.
    // The previewed text itself is not changed.
    IngredientPreviewDialog preview(
        [this](int n) { return text(n); },
        IngredientText::resolve(line->text(), IngredientText::lookupIn(m_context.databases().master().db())),
        this);
    preview.exec();
}

void RecordEditorView::openCodePicker()
{
    // The first text box seeds the picker's search. Each picked signal appends to a field through
    // SetNewArt while the picker is open.
    RecordInput* first = nthInput(Control::TextBox, 1);
    CodePickerDialog picker([this](int n) { return text(n); }, m_context.databases().master().db(), this);
    picker.setWindowTitle(text(4526));
    picker.setSearchText(first ? first->text() : QString());
    connect(&picker, &CodePickerDialog::picked, this,
            [this](const QString& code, const QString& name) { SetNewArt(code, name); });
    picker.exec();
}

void RecordEditorView::SetNewArt(const QString& code, const QString& name)
{
    // A position is passed only for the kind of input that has the focus; the other is 0, and both
    // are 0 when the focus is elsewhere. IngredientText then decides whether the focused text box
    // or the first rich text receives the appended text, or neither.
    const int textBox = m_focused && m_focused->control() == Control::TextBox ? numberOf(m_focused) : 0;
    const int richText = m_focused && m_focused->control() == Control::RichText ? numberOf(m_focused) : 0;
    const IngredientText::Insertion insertion =
        IngredientText::SetNewArt(m_form.table(), textBox, richText, code, name);
    RecordInput* target = nullptr;
    if (insertion.target == IngredientText::Insertion::Target::FocusedTextBox)
        target = m_focused;
    else if (insertion.target == IngredientText::Insertion::Target::FirstRichText)
        target = nthInput(Control::RichText, 1);
    if (target)
        target->setText(target->text() + insertion.appended);
}

void RecordEditorView::onSelectionChanged(RecordInput* input)
{
    auto* edit = static_cast<QPlainTextEdit*>(input->widget());
    // A selection that is not a code gives a negative code, and a code without a name gives no
    // name. Either way the tooltip is cleared and nothing pops up.
    const int code = IngredientText::selectedCode(edit->textCursor().selectedText());
    const std::optional<QString> name =
        code >= 0 ? IngredientText::codeText(m_context.databases().master().db(), code) : std::nullopt;
    edit->setToolTip(name.value_or(QString()));
    if (name)
        QToolTip::showText(edit->mapToGlobal(edit->cursorRect().bottomLeft()), *name, edit);
}

void RecordEditorView::showResult(const RecordSave::Result& result)
{
    // A failure shows the Critical icon, a warning shows the Warning icon, and anything else shows
    // no icon. An empty title falls back to text 1001.
    QMessageBox box(result.status == SaveOutcome::Status::Failed
                        ? QMessageBox::Critical
                        : (result.warning ? QMessageBox::Warning : QMessageBox::NoIcon),
                    result.title.isEmpty() ? text(1001) : result.title, result.message, QMessageBox::Ok,
                    this);
    box.setObjectName(QStringLiteral("saveRefused"));
    box.exec();
    // focusField indexes m_inputs. Values outside the list leave the focus where it is.
    if (result.focusField >= 0 && result.focusField < m_inputs.size())
        m_inputs[result.focusField]->widget()->setFocus(Qt::OtherFocusReason);
}

// When the row was changed elsewhere, No returns at once, before the inputs are refilled and with
// m_changed still set. Yes saves again with the extra flag. The texts are refilled under m_loading
// so the refill does not count as an edit.
SaveOutcome RecordEditorView::SaveData()
{
    m_host.ShowStatus(text(1601));
    QStringList texts;
    for (const RecordInput* input : std::as_const(m_inputs))
        texts << input->text();
    RecordSave save(m_form, m_context.databases().master().db(), m_separators);
    RecordSave::Result result = save.SaveData(texts);
    if (result.status == SaveOutcome::Status::ChangedElsewhere) {
        const auto answer = QMessageBox::question(this, result.title, result.message,
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            m_host.ShowStatus({});
            return result;
        }
        result = save.SaveData(texts, true);
    }
    m_loading = true;
    fillInputs(texts); // the number given and the address as stored
    m_loading = false;
    m_host.ShowStatus({});
    // A refused save keeps m_changed, so onBack still asks afterwards.
    if (!result.ok()) {
        showResult(result);
        return result;
    }
    m_changed = false;
    const RecordSave::ConsoleRefresh refresh = RecordSave::consoleRefresh(m_form.table());
    QString searchText;
    // The text box named by refresh supplies the search text for the console. A numeric key is
    // printed through leadingNumber, so a value of 120 gives "120"; any other key is trimmed.
    if (RecordInput* box = nthInput(Control::TextBox, refresh.textBox)) {
        searchText =
            refresh.numeric ? QString::number(leadingNumber(box->text()), 'g', 15) : box->text().trimmed();
    }
    // The receiver, such as ConsoleView::showSaved, takes the same table, refresh and search text,
    // and shows the saved row again.
    Q_EMIT saved(m_form.table(), refresh, searchText);
    return result;
}

void RecordEditorView::onSave()
{
    // A refused save leaves what was typed unsaved, so leaving still asks.
    if (SaveData().ok())
        GoBack();
}

// An unchanged row leaves at once. Yes leaves only if the save succeeds, No leaves without saving,
// and Cancel stays in the editor.
void RecordEditorView::onBack()
{
    if (m_changed) {
        // As in the designers: Cancel stays in the editor with what was typed.
        const auto answer =
            QMessageBox::warning(this, text(1001), text(1606),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes && !SaveData().ok())
            return;
    }
    GoBack();
}

void RecordEditorView::GoBack()
{
    // m_leaving makes every later call a no-op, for example Esc pressed after a save has already
    // started to leave.
    if (m_leaving)
        return;
    m_leaving = true;
    // The focus connection is dropped first, so focus changes caused by closing the widgets never
    // reach onFocusChanged.
    disconnect(qApp, &QApplication::focusChanged, this, &RecordEditorView::onFocusChanged);
    m_host.SetTopForm(0);
    Q_EMIT closed();
    m_host.closeView(this);
}

} // namespace ruvo
