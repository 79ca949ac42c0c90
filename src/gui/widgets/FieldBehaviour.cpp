/*
 * Gives input widgets shared behaviour through one event filter. attach stores a tag and a
 * KeyFilter as dynamic properties and installs the filter. On focus in, a field is highlighted and
 * its previous background is kept in a property; on focus out, a line edit's text is reformatted
 * for its tag and that background returns. Key presses are mapped through the widget's KeyFilter
 * to moving on, dropping the key or inserting a character. SetFieldLock separately locks or
 * unlocks a widget and keeps its original focus policy in another property; the highlight and
 * locked colours come from the workstation settings.
 */
#include "FieldBehaviour.h"

#include "base/FieldInput.h"
#include "base/WorkstationSettings.h"
#include "masterdata/FieldTypes.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace ruvo {

namespace {

// Names of the dynamic properties set on each attached widget.
const char TagProperty[] = "ruvoFieldTag";
const char FilterProperty[] = "ruvoKeyFilter";
const char RestoreProperty[] = "ruvoRestoreColor";
const char TabPolicyProperty[] = "ruvoTabPolicy";

// A date picker is coloured through its calendar.
QWidget* colouredPart(QWidget* input)
{
    // Only a date picker with a calendar popup and a date tag is coloured through its calendar;
    // every other widget is coloured directly.
    auto* date = qobject_cast<QDateTimeEdit*>(input);
    if (date && date->calendarPopup() && FieldInput::isDateTag(FieldBehaviour::tag(input)))
        return date->calendarWidget();
    return input;
}

// Controls that lock by being disabled; the others become read-only, so
// their text can still be selected and copied.
bool locksByDisabling(const QWidget* input)
{
    return qobject_cast<const QCheckBox*>(input) || qobject_cast<const QAbstractItemView*>(input) ||
           qobject_cast<const QDateTimeEdit*>(input) || qobject_cast<const QComboBox*>(input);
}

void setReadOnly(QWidget* input, bool readOnly)
{
    // Widgets without a read-only mode are disabled instead.
    if (auto* line = qobject_cast<QLineEdit*>(input))
        line->setReadOnly(readOnly);
    else if (auto* text = qobject_cast<QTextEdit*>(input))
        text->setReadOnly(readOnly);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(input))
        plain->setReadOnly(readOnly);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(input))
        spin->setReadOnly(readOnly);
    else
        input->setEnabled(!readOnly);
}

QChar typedCharacter(const QKeyEvent* event)
{
    // Return and Enter map to FieldInput's Enter character, and Backspace to its own, so the
    // filters can act on them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QChar(FieldInput::Enter);
    if (event->key() == Qt::Key_Backspace)
        return QChar(FieldInput::Backspace);
    const QString text = event->text();
    // A key without exactly one printable character gives a null QChar, which filterKey lets
    // through untouched.
    if (text.size() != 1 || !text.front().isPrint())
        return {};
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return {}; // shortcuts such as copy and paste
    return text.front();
}

} // namespace

FieldBehaviour::FieldBehaviour(const WorkstationSettings& settings, QObject* parent)
    : QObject(parent), m_highlight(colorFromSetting(settings.highlightColor)),
      m_locked(colorFromSetting(settings.lockedColor)), m_separators(LocaleSeparators::system())
{}

QColor FieldBehaviour::colorFromSetting(quint32 value)
{
    // The low byte is red, the next green and the next blue; the top byte is ignored. For example,
    // 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

void FieldBehaviour::attach(QWidget* input, const QString& tag, KeyFilter filter)
{
    input->setProperty(TagProperty, tag);
    input->setProperty(FilterProperty, int(filter));
    input->installEventFilter(this);
}

QString FieldBehaviour::tag(const QWidget* input)
{
    return input->property(TagProperty).toString();
}

QColor FieldBehaviour::background(const QWidget* input)
{
    return input->palette().color(QPalette::Base);
}

void FieldBehaviour::setBackground(QWidget* input, const QColor& color)
{
    QPalette palette = input->palette();
    palette.setColor(QPalette::Base, color);
    input->setPalette(palette);
}

QColor FieldBehaviour::EnterField(QWidget* input)
{
    QWidget* part = colouredPart(input);
    const QColor previous = background(part);
    // Date-tagged fields keep their colour and selection, but their current background is still
    // returned for restoring.
    if (FieldInput::isDateTag(tag(input)))
        return previous;
    setBackground(part, m_highlight);
    if (auto* line = qobject_cast<QLineEdit*>(input)) {
        // Selecting all lets typing replace the whole value.
        line->selectAll();
        // A click places the cursor after the focus arrived; select again
        // once it has.
        QTimer::singleShot(0, line, [line] {
            if (line->hasFocus())
                line->selectAll();
        });
    }
    return previous;
}

void FieldBehaviour::LeaveField(QWidget* input, const QColor& restore)
{
    if (auto* line = qobject_cast<QLineEdit*>(input)) {
        // Formatting on leave depends on the tag and the locale separators; the text is set only
        // when it actually changes.
        const QString formatted = FieldInput::formatOnLeave(tag(input), line->text(), m_separators);
        if (formatted != line->text())
            line->setText(formatted);
    }
    // Restores the background saved at focus in.
    setBackground(colouredPart(input), restore);
}

void FieldBehaviour::SetFieldLock(QWidget* input, bool locked, bool lockedWhenNew, int mode)
{
    bool lock = false;
    // Mode 0 follows locked, modes 1 and 3 follow lockedWhenNew, and any other mode leaves the
    // widget unchanged.
    if (mode == 0)
        lock = locked;
    else if (mode == 1 || mode == 3)
        lock = lockedWhenNew;
    else
        return;

    QWidget* part = colouredPart(input);
    // The focus policy is saved on the first call only, so repeated locks and unlocks start from
    // the original policy rather than one already stripped of Tab focus.
    if (!input->property(TabPolicyProperty).isValid())
        input->setProperty(TabPolicyProperty, int(input->focusPolicy()));
    const auto policy = Qt::FocusPolicy(input->property(TabPolicyProperty).toInt());
    const bool isDate = qobject_cast<QDateTimeEdit*>(input) != nullptr;
    if (lock) {
        if (locksByDisabling(input))
            input->setEnabled(false);
        else
            setReadOnly(input, true);
        // Out of the tab order, still reachable with the mouse.
        input->setFocusPolicy(Qt::FocusPolicy(policy & ~Qt::TabFocus));
        // Locked date pickers take the application palette's button colour instead of the locked
        // colour.
        setBackground(part, isDate ? QApplication::palette().color(QPalette::Button) : m_locked);
    } else {
        if (locksByDisabling(input))
            input->setEnabled(true);
        else
            setReadOnly(input, false);
        input->setFocusPolicy(Qt::FocusPolicy(policy | Qt::TabFocus));
        // Unlocking resets the background to the application's base colour, not to the colour it
        // had before locking.
        setBackground(part, QApplication::palette().color(QPalette::Base));
    }
}

void FieldBehaviour::FillClientArea(QWidget* view)
{
    // Fits the view to its parent's contents rectangle; a view without a parent is left as it is.
    if (QWidget* host = view->parentWidget())
        view->setGeometry(host->contentsRect());
}

bool FieldBehaviour::filterKey(QWidget* input, QKeyEvent* event)
{
    const QChar key = typedCharacter(event);
    // Returning false lets the widget handle the key normally.
    if (key.isNull())
        return false;
    using FieldInput::KeyResult;
    KeyResult result;
    switch (KeyFilter(input->property(FilterProperty).toInt())) {
    case KeyFilter::EnterToTab:
        result = FieldInput::EnterToTab(key);
        break;
    case KeyFilter::DigitsOnly:
        result = FieldInput::DigitsOnly(key);
        break;
    case KeyFilter::DecimalInput:
        result = FieldInput::DecimalInput(key, m_separators);
        break;
    case KeyFilter::MoneyInput:
        result = FieldInput::MoneyInput(key, m_separators);
        break;
    case KeyFilter::ByFieldType:
        result = FieldTypes::filterKey(tag(input).toInt(), key, m_separators);
        break;
    case KeyFilter::UpperCaseKey:
        // Enter moves on here as in every other field.
        result = FieldInput::EnterToTab(key);
        // Only a key that would be inserted is upper-cased; Enter keeps the result from
        // EnterToTab.
        if (result.action == KeyResult::Action::Insert)
            result = FieldInput::UpperCaseKey(key);
        break;
    }
    switch (result.action) {
    case KeyResult::Action::NextField: {
        // As if Tab were pressed: the widget's own focus chain decides.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(input, &tab);
        return true;
    }
    case KeyResult::Action::Drop:
        return true;
    case KeyResult::Action::Insert:
        // An unchanged character is left for the widget to insert itself.
        if (result.character == key)
            return false;
        // A changed character, for example 'a' turned into 'A', is inserted only into a writable
        // line edit; any other widget receives the original key.
        if (auto* line = qobject_cast<QLineEdit*>(input); line && !line->isReadOnly()) {
            line->insert(QString(result.character));
            return true;
        }
        return false;
    }
    return false;
}

bool FieldBehaviour::eventFilter(QObject* watched, QEvent* event)
{
    auto* input = qobject_cast<QWidget*>(watched);
    if (!input)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // A field that lost the focus only to a popup menu is still entered.
        if (!input->property(RestoreProperty).isValid())
            input->setProperty(RestoreProperty, EnterField(input));
        break;
    case QEvent::FocusOut:
        // The saved colour is read and cleared before LeaveField, so the next FocusIn enters the
        // field afresh and saves a new colour.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            input->property(RestoreProperty).isValid()) {
            const QColor restore = input->property(RestoreProperty).value<QColor>();
            input->setProperty(RestoreProperty, QVariant());
            LeaveField(input, restore);
        }
        break;
    case QEvent::KeyPress:
        // Keys that filterKey handles are consumed and never reach the widget.
        return filterKey(input, static_cast<QKeyEvent*>(event));
    default:
        break;
    }
    return false;
}

} // namespace ruvo
