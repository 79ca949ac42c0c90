/*
 * Builds the field-data group box from spin boxes, four rotation options and three choice lists,
 * and reports what the user changes as edited(LabelEdit, value). Each control is connected once,
 * in addBox or addList. showField, fillList, setLimits and showPosition change controls from
 * outside while m_showing is set, so the value changes they cause never come back as edits.
 * setChoices has to fill the lists before showField can select a character set, logo or barcode
 * height in them, and evenColumns gives every row the same caption and control widths.
 */
#include "LabelFieldPanel.h"

#include "gui/widgets/FieldBehaviour.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace ruvo {

namespace {

// The widest values the printer's field entries carry (digits per value).
constexpr int ThreeDigits = 999;
constexpr int FourDigits = 9999;
constexpr int TwoDigits = 99;
constexpr int LowestX = -99; // a text turned by 180 degrees may end left of the label

// Removes the mnemonic ampersands and the blanks around a caption for use as an accessible name: "
// &Width " becomes "Width".
QString plain(const QString& caption)
{
    return QString(caption).remove(u'&').trimmed();
}

} // namespace

LabelFieldPanel::LabelFieldPanel(const TextOf& textOf, FieldBehaviour& behaviour, QWidget* parent)
    : QGroupBox(textOf(4613), parent), m_textOf(textOf), m_behaviour(behaviour)
{
    setObjectName(QStringLiteral("fraFieldData"));
    setAccessibleName(title());
    m_form = new QFormLayout(this);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // addBox always writes the label it makes through this pointer. The X and Y captions both land
    // here and are dropped, since their text never changes, but they still join m_captions for the
    // width pass.
    QLabel* caption = nullptr; // the position's captions stay as they are
    m_x = addBox("xBox", 2270, LowestX, ThreeDigits, LabelEdit::X, &caption);
    m_y = addBox("yBox", 2271, 0, FourDigits, LabelEdit::Y, &caption);

    m_rotationGroup = new QGroupBox(m_textOf(2272), this);
    m_rotationGroup->setObjectName(QStringLiteral("fraRotation"));
    m_rotationGroup->setAccessibleName(m_rotationGroup->title());
    auto* rotationLayout = new QVBoxLayout(m_rotationGroup);
    m_rotations = new QButtonGroup(this);
    // Button ids 0 to 3 are the rotation values themselves, so idClicked passes the rotation
    // straight on and showField checks rotation(field.rotation).
    for (int r = 0; r < 4; ++r) {
        auto* option = new QRadioButton(m_textOf(2274 + r).trimmed(), m_rotationGroup);
        option->setObjectName(QStringLiteral("rotation%1").arg(r));
        option->setAccessibleName(option->text());
        m_rotations->addButton(option, r);
        rotationLayout->addWidget(option);
    }
    connect(m_rotations, &QButtonGroup::idClicked, this, [this](int r) {
        if (!m_showing)
            Q_EMIT edited(LabelEdit::Rotation, r);
    });
    m_form->addRow(m_rotationGroup);

    m_sets = addList("characterSets", 2273, LabelEdit::Parameter, &m_setsLabel);
    // A character set is told by its cell sizes at the end of its entry: it shows whole.
    m_sets->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_logos = addList("logos", 4605, LabelEdit::Parameter, &m_logosLabel);
    m_heights = addList("barcodeHeights", 4616, LabelEdit::Parameter, &m_heightsLabel);
    m_length = addBox("lengthBox", 2044, 0, FourDigits, LabelEdit::F9, &m_lengthLabel);
    m_width = addBox("widthBox", 2052, 0, ThreeDigits, LabelEdit::F10, &m_widthLabel);
    m_thickness = addBox("thicknessBox", 2045, 0, FourDigits, LabelEdit::F11, &m_thicknessLabel);
    // The lists are still empty here, so widths come from boxes and captions; setChoices measures
    // again once the lists have entries.
    evenColumns();
    showField(LabelFieldKind::Text, LabelField{});
}

QSpinBox* LabelFieldPanel::addBox(const char* name, int caption, int minimum, int maximum, LabelEdit edit,
                                  QLabel** label)
{
    auto* box = new QSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    box->setAccessibleName(plain(m_textOf(caption)));
    m_behaviour.attach(box, QStringLiteral("0"), FieldBehaviour::KeyFilter::DigitsOnly);
    // Values set under m_showing are not reported, so only typing or stepping becomes an edit.
    connect(box, &QSpinBox::valueChanged, this, [this, box, edit](int value) {
        if (m_showing)
            return;
        // A line's thickness is its F10, the one value the printer takes.
        const LabelEdit what = box == m_thickness && m_kind == LabelFieldKind::Line ? LabelEdit::F10 : edit;
        Q_EMIT edited(what, value);
    });
    connect(box, &QSpinBox::editingFinished, this, &LabelFieldPanel::boxLeft);
    *label = new QLabel(m_textOf(caption), this);
    (*label)->setBuddy(box);
    m_form->addRow(*label, box);
    m_captions << *label;
    m_controls << box;
    return box;
}

QComboBox* LabelFieldPanel::addList(const char* name, int caption, LabelEdit edit, QLabel** label)
{
    auto* list = new QComboBox(this);
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(plain(m_textOf(caption)));
    // Long descriptions open in the popup; the panel keeps its width.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(18);
    m_controls << list;
    connect(list, &QComboBox::currentIndexChanged, this, [this, list, edit](int index) {
        // A clear() sets the index to -1, which is skipped. The edit carries the choice's number
        // from its item data, not its row, so list order means nothing to the document.
        if (!m_showing && index >= 0)
            Q_EMIT edited(edit, list->itemData(index).toInt());
    });
    *label = new QLabel(m_textOf(caption), this);
    (*label)->setBuddy(list);
    m_form->addRow(*label, list);
    m_captions << *label;
    return list;
}

void LabelFieldPanel::fillList(QComboBox* list, const QList<LabelChoice>& choices)
{
    // clear() and the first addItem both move the current index, which would otherwise go out as a
    // user choice.
    m_showing = true;
    list->clear();
    for (const LabelChoice& choice : choices)
        list->addItem(choice.text, choice.number);
    m_showing = false;
}

// The choices are kept because selectChoice searches them again for each field. The new entries
// change the lists' widths, so the columns are evened again.
void LabelFieldPanel::setChoices(const LabelCatalogue& catalogue)
{
    m_setChoices = catalogue.characterSets();
    m_logoChoices = catalogue.logoChoices();
    m_heightChoices = catalogue.barcodeHeights();
    fillList(m_sets, m_setChoices);
    fillList(m_logos, m_logoChoices);
    fillList(m_heights, m_heightChoices);
    evenColumns();
}

void LabelFieldPanel::evenColumns()
{
    // Every caption takes the room of the widest and every control that of
    // the widest, whichever rows a kind of field shows: the boxes then keep
    // their place and size from field to field, and so does the panel.
    int captions = 0;
    for (QLabel* caption : std::as_const(m_captions))
        captions = std::max(captions, caption->sizeHint().width());
    // A box's first row is captioned by its height instead.
    captions = std::max(captions, m_lengthLabel->fontMetrics().horizontalAdvance(m_textOf(2053)));
    int controls = 0;
    for (QWidget* control : std::as_const(m_controls)) {
        // Drops the minimum an earlier pass set before the control's own hint is measured again.
        control->setMinimumWidth(0);
        controls = std::max(controls, control->sizeHint().width());
    }
    for (QLabel* caption : std::as_const(m_captions))
        caption->setMinimumWidth(captions);
    for (QWidget* control : std::as_const(m_controls))
        control->setMinimumWidth(controls);
}

void LabelFieldPanel::setLimits(Dots width, Dots height)
{
    m_showing = true;
    // X stops at the label's width but never above 999, and Y at its height but never above 9999.
    // A label 832 × 1200 gives 832 and 1200; one 1600 wide gives 999. A value beyond a new maximum
    // is lowered by the box, and m_showing keeps that from becoming an edit.
    m_x->setMaximum(std::min(width.value(), ThreeDigits));
    m_y->setMaximum(std::min(height.value(), FourDigits));
    m_showing = false;
}

QRadioButton* LabelFieldPanel::rotation(int r) const
{
    // Null for an id outside 0 to 3; showField then leaves the options as they were.
    return qobject_cast<QRadioButton*>(m_rotations->button(r));
}

void LabelFieldPanel::selectChoice(QComboBox* list, const QList<LabelChoice>& choices, int value)
{
    if (!choices.isEmpty())
        list->setCurrentIndex(LabelCatalogue::FindItem(choices, value));
}

void LabelFieldPanel::setShown(QWidget* control, QLabel* label, bool shown)
{
    control->setVisible(shown);
    if (label)
        label->setVisible(shown);
}

void LabelFieldPanel::showField(LabelFieldKind kind, const LabelField& field)
{
    m_showing = true;
    m_kind = kind;
    // A field that is not printed shows X and Y as 0 and disabled, with every other control
    // hidden, since shows is then false for any kind.
    const bool printed = field.present;
    m_x->setValue(printed ? field.x : 0);
    m_y->setValue(printed ? field.y : 0);
    m_x->setEnabled(printed);
    m_y->setEnabled(printed);
    const auto shows = [printed, kind](std::initializer_list<LabelFieldKind> kinds) {
        return printed && std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    setShown(m_rotationGroup, nullptr, shows({LabelFieldKind::Text, LabelFieldKind::Barcode}));
    setShown(m_sets, m_setsLabel, shows({LabelFieldKind::Text}));
    setShown(m_heights, m_heightsLabel, shows({LabelFieldKind::Barcode}));
    setShown(m_logos, m_logosLabel, shows({LabelFieldKind::Logo}));
    setShown(m_length, m_lengthLabel, shows({LabelFieldKind::Line, LabelFieldKind::Box}));
    setShown(m_width, m_widthLabel, shows({LabelFieldKind::Box}));
    setShown(m_thickness, m_thicknessLabel, shows({LabelFieldKind::Line, LabelFieldKind::Box}));
    if (printed) {
        if (QRadioButton* option = rotation(field.rotation))
            option->setChecked(true);
        // One parameter serves all three lists: it is selected in each, but only the list shown
        // for the kind is visible. A field without a parameter looks for 0.
        const int parameter = field.parameter.value_or(0);
        selectChoice(m_sets, m_setChoices, parameter);
        selectChoice(m_heights, m_heightChoices, parameter);
        selectChoice(m_logos, m_logoChoices, parameter);
        const bool line = kind == LabelFieldKind::Line;
        // A line runs across with its length, a box's F9 is its height.
        m_lengthLabel->setText(m_textOf(line ? 2044 : 2053));
        m_length->setAccessibleName(plain(m_lengthLabel->text()));
        // A line's length may reach 999 and its thickness 9999; a box's height may reach 9999 and
        // its thickness 99. The maxima are set before the values, so a value is never cut to the
        // previous kind's range.
        m_length->setMaximum(line ? ThreeDigits : FourDigits);
        m_thickness->setMaximum(line ? FourDigits : TwoDigits);
        m_length->setValue(field.f9);
        m_width->setValue(field.f10);
        // For a line the thickness box shows F10, matching the F10 that addBox reports for it. The
        // width box also holds F10 but is hidden for lines.
        m_thickness->setValue(line ? field.f10 : field.f11);
    }
    m_showing = false;
}

void LabelFieldPanel::showPosition(const QPoint& dots)
{
    m_showing = true;
    m_x->setValue(dots.x());
    m_y->setValue(dots.y());
    m_showing = false;
}

QPoint LabelFieldPanel::position() const
{
    return {m_x->value(), m_y->value()};
}

} // namespace ruvo
