/*
 * Builds one Qt control for a record field and converts between that control's state and the
 * single text the record form loads and saves. The constructor picks the control kind once from
 * the field's type, calls the matching create function, sizes the widget from twips and forwards
 * the widget's own change signal as changed. text and setText switch on the same kind. Lists map a
 * combo index to m_entries, check lists fold entry values into a bit mask, and date pickers treat
 * their minimum date as no date. m_entries is filled once at construction, and every index-based
 * lookup relies on it.
 */
#include "RecordInput.h"

#include "base/TextOps.h"
#include "base/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTimeEdit>

namespace ruvo {

namespace {

// The stored form of a date, independent of the locale display format set in createDatePicker;
// text writes it and setText parses it.
const QString DateText = QStringLiteral("dd.MM.yyyy");
const QString TimeText = QStringLiteral("HH:mm");

} // namespace

// m_control is fixed here, and every switch and static_cast below trusts that m_widget has the
// type created for it.
RecordInput::RecordInput(const RecordField& field, const RecordInputSources& sources, QWidget* parent)
    : QObject(parent), m_field(field), m_control(FieldTypes::info(field.info.type).control),
      m_dotsPerInch(sources.dotsPerInch)
{
    // Each branch must assign m_widget, since the lines after the switch dereference it; None gets
    // a bare QWidget for that reason.
    switch (m_control) {
    case Control::TextBox:
        m_widget = createTextBox();
        break;
    case Control::RichText:
        m_widget = createRichText();
        break;
    case Control::TableList:
    case Control::FixedList:
        m_widget = createList(sources);
        break;
    case Control::CheckBox: {
        auto* box = new QCheckBox;
        box->setFixedSize(pixels(FieldTypes::LineHeight), pixels(FieldTypes::LineHeight));
        connect(box, &QCheckBox::toggled, this, &RecordInput::changed);
        m_widget = box;
        break;
    }
    case Control::FixedChecks:
    case Control::TableChecks:
    case Control::VatChecks:
        m_widget = createCheckList(sources);
        break;
    case Control::DatePicker:
        m_widget = createDatePicker();
        break;
    case Control::TimePicker:
        m_widget = createTimePicker();
        break;
    case Control::None:
        m_widget = new QWidget;
        break;
    }
    // The widget is created without a parent and handed to the form's parent here, so the form
    // owns it; a field numbered 12 gets the object name field12.
    m_widget->setParent(parent);
    m_widget->setObjectName(QStringLiteral("field%1").arg(field.info.fieldnr));
    m_widget->setAccessibleName(field.caption.trimmed());
    // The role the field plays is a hint where it fits beside the control.
    if (!field.info.linkItem.isEmpty() && m_control != Control::CheckBox && !FieldTypes::isTall(m_control)) {
        m_widget->setToolTip(field.info.linkItem);
    }
}

// Uses the dots per inch taken from the sources at construction, so all sizes follow the screen
// the form was built for.
int RecordInput::pixels(int twips) const
{
    return Twips(twips).toPixels(m_dotsPerInch);
}

QWidget* RecordInput::createTextBox()
{
    auto* line = new QLineEdit;
    // A length of 0 or less keeps QLineEdit's default limit.
    if (m_field.info.length > 0)
        line->setMaxLength(m_field.info.length);
    line->setFixedSize(pixels(m_field.width), pixels(FieldTypes::LineHeight));
    if (FieldTypes::info(m_field.info.type).numeric)
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(line, &QLineEdit::textChanged, this, &RecordInput::changed);
    return line;
}

QWidget* RecordInput::createRichText()
{
    auto* text = new QPlainTextEdit;
    // Tab moves on to the next field as in every other input.
    text->setTabChangesFocus(true);
    text->setFixedSize(pixels(m_field.width), pixels(m_field.height));
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(text, &QPlainTextEdit::textChanged, this, &RecordInput::changed);
    return text;
}

QWidget* RecordInput::createList(const RecordInputSources& sources)
{
    auto* list = new QComboBox;
    // Fixed lists take their pairs from the field info and texts, while table lists are read from
    // the master and system databases.
    if (m_control == Control::FixedList)
        m_entries = FieldLists::fixedPairs(m_field.info, sources.textOf);
    else
        m_entries = FieldLists::tableEntries(m_field.info, sources.master, sources.system, sources.textOf);
    for (const ListEntry& entry : m_entries)
        list->addItem(entry.text);
    if (m_field.width > 0)
        list->setFixedWidth(pixels(m_field.width));
    list->setFixedHeight(pixels(FieldTypes::LineHeight));
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The bl value means two things: for fixed lists it widens the drop-down, and for table lists
    // it caps the visible rows, so bl 10 shows at most 10 rows before scrolling.
    if (m_control == Control::FixedList && m_field.info.bl > 0)
        list->view()->setMinimumWidth(pixels(m_field.info.bl));
    else if (m_field.info.bl > 0)
        list->setMaxVisibleItems(m_field.info.bl);
    // No selection until setText, so an unloaded list reads as empty text; this is set before the
    // connect, so building emits no changed.
    list->setCurrentIndex(-1);
    connect(list, &QComboBox::currentIndexChanged, this, &RecordInput::changed);
    return list;
}

QWidget* RecordInput::createCheckList(const RecordInputSources& sources)
{
    auto* list = new QListWidget;
    if (m_control == Control::FixedChecks)
        m_entries = FieldLists::fixedChecks(m_field.info, sources.textOf);
    else if (m_control == Control::TableChecks)
        m_entries = FieldLists::tableChecks(m_field.info, sources.master);
    else
        m_entries = FieldLists::vatChecks(m_field.info, sources.master, sources.separators.decimal);
    for (const ListEntry& entry : m_entries) {
        auto* item = new QListWidgetItem(entry.text, list);
        // Entries that are not checkable are shown but cannot be ticked, and setText never checks
        // them either.
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        if (entry.checkable)
            flags |= Qt::ItemIsUserCheckable;
        item->setFlags(flags);
        item->setCheckState(Qt::Unchecked);
    }
    list->setFixedSize(pixels(m_field.width), pixels(m_field.height));
    connect(list, &QListWidget::itemChanged, this, &RecordInput::changed);
    return list;
}

QWidget* RecordInput::createDatePicker()
{
    auto* date = new QDateEdit;
    date->setCalendarPopup(true);
    // Display follows the locale's short format, while the text exchanged with the form always
    // uses DateText.
    date->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    // The day before the earliest selectable one stands for no date.
    date->setSpecialValueText(QStringLiteral(" "));
    date->setMinimumDate(QDate(1900, 1, 1));
    // Starting at the minimum means a new picker reads as no date.
    date->setDate(date->minimumDate());
    if (m_field.width > 0)
        date->setFixedWidth(pixels(m_field.width));
    date->setFixedHeight(pixels(FieldTypes::LineHeight));
    connect(date, &QDateEdit::dateChanged, this, &RecordInput::changed);
    return date;
}

QWidget* RecordInput::createTimePicker()
{
    auto* time = new QTimeEdit;
    time->setDisplayFormat(TimeText);
    if (m_field.width > 0)
        time->setFixedWidth(pixels(m_field.width));
    time->setFixedHeight(pixels(FieldTypes::LineHeight));
    connect(time, &QTimeEdit::timeChanged, this, &RecordInput::changed);
    return time;
}

QString RecordInput::text() const
{
    switch (m_control) {
    case Control::TextBox:
        return static_cast<QLineEdit*>(m_widget)->text();
    case Control::RichText:
        return static_cast<QPlainTextEdit*>(m_widget)->toPlainText();
    case Control::TableList:
    case Control::FixedList: {
        // No selection (-1), or an index past the entries, gives empty text.
        const int index = static_cast<QComboBox*>(m_widget)->currentIndex();
        if (index < 0 || index >= m_entries.size())
            return {};
        const QVariant& value = m_entries[index].value;
        // Double values print with up to 15 significant digits, so 7.0 becomes "7" and 0.1 stays
        // "0.1" instead of a long binary expansion.
        return value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 15)
                                                   : value.toString();
    }
    case Control::CheckBox:
        return static_cast<QCheckBox*>(m_widget)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case Control::FixedChecks:
    case Control::TableChecks:
    case Control::VatChecks: {
        const auto* list = static_cast<QListWidget*>(m_widget);
        // Each checked row ORs in its entry's value: rows worth 1 and 4 checked give "5". The loop
        // stops at the shorter of the widget rows and the entries.
        qint64 mask = 0;
        for (int i = 0; i < list->count() && i < m_entries.size(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked)
                mask |= m_entries[i].value.toLongLong();
        }
        return QString::number(mask);
    }
    case Control::DatePicker: {
        const QDate value = date();
        // The blank (minimum) date gives an empty string rather than a date text.
        return value.isValid() ? value.toString(DateText) : QString();
    }
    case Control::TimePicker:
        return static_cast<QTimeEdit*>(m_widget)->time().toString(TimeText);
    case Control::None:
        break;
    }
    return {};
}

void RecordInput::setText(const QString& text)
{
    switch (m_control) {
    case Control::TextBox:
        static_cast<QLineEdit*>(m_widget)->setText(text);
        break;
    case Control::RichText:
        static_cast<QPlainTextEdit*>(m_widget)->setPlainText(text);
        break;
    case Control::TableList: {
        // The table list parameters are parsed from the field's flag, and FieldLists picks the
        // matching index from the text.
        const FieldLists::TableListParams params = FieldLists::parseTableList(m_field.info.flag);
        static_cast<QComboBox*>(m_widget)->setCurrentIndex(
            FieldLists::selectTableEntry(m_entries, params, text));
        break;
    }
    case Control::FixedList:
        static_cast<QComboBox*>(m_widget)->setCurrentIndex(
            FieldLists::selectFixedPair(m_entries, leadingNumber(text)));
        break;
    case Control::CheckBox:
        // Only "1", after trimming, checks the box; any other text unchecks it.
        static_cast<QCheckBox*>(m_widget)->setChecked(text.trimmed() == QLatin1String("1"));
        break;
    case Control::FixedChecks:
    case Control::TableChecks:
    case Control::VatChecks: {
        auto* list = static_cast<QListWidget*>(m_widget);
        // A mask of 5 checks the entries worth 1 and 4 and unchecks the one worth 2; entries that
        // are not checkable stay unchecked whatever the mask.
        const qint64 mask = qint64(leadingNumber(text));
        for (int i = 0; i < list->count() && i < m_entries.size(); ++i) {
            const bool checked = m_entries[i].checkable && (mask & m_entries[i].value.toLongLong()) != 0;
            list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        }
        break;
    }
    case Control::DatePicker: {
        auto* picker = static_cast<QDateEdit*>(m_widget);
        // Text that does not parse as DateText, including empty text, shows the blank.
        const QDate value = QDate::fromString(text.trimmed(), DateText);
        picker->setDate(value.isValid() ? value : picker->minimumDate());
        break;
    }
    case Control::TimePicker:
        static_cast<QTimeEdit*>(m_widget)->setTime(QTime::fromString(text.trimmed(), TimeText));
        break;
    case Control::None:
        break;
    }
}

void RecordInput::setDateRange(const QDate& earliest, const QDate& latest)
{
    // Does nothing for controls that are not date pickers, or when no valid earliest date is
    // given.
    auto* picker = qobject_cast<QDateEdit*>(m_widget);
    if (!picker || !earliest.isValid())
        return;
    // Read before the range moves, because date() compares against the minimum that setDateRange
    // is about to change.
    const QDate kept = date();
    // One day before the earliest is the blank.
    picker->setDateRange(earliest.addDays(-1), latest.isValid() ? latest : QDate(9999, 12, 31));
    // A blank stays blank at the new minimum; a kept date outside the range is clamped by
    // QDateEdit.
    picker->setDate(kept.isValid() ? kept : picker->minimumDate());
}

QDate RecordInput::date() const
{
    const auto* picker = qobject_cast<const QDateEdit*>(m_widget);
    // Non-date controls and the blank minimum both give a null QDate.
    if (!picker || picker->date() == picker->minimumDate())
        return {};
    return picker->date();
}

} // namespace ruvo
