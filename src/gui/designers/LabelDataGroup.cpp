/*
 * Builds the group box that shows and edits the label's name, width and height, and writes them
 * into LabelDocument. The name goes to the document on every keystroke. Sizes are taken only when
 * a box's editing finishes or takePending runs, and each size box has a millimetre label that
 * follows its text. m_loading is true from construction until the owner clears it, and keeps the
 * filling done by showHeader from counting as an edit.
 */
#include "LabelDataGroup.h"

#include "base/Dots.h"
#include "designers/LabelDocument.h"
#include "gui/widgets/FieldBehaviour.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace ruvo {

LabelDataGroup::LabelDataGroup(LabelDocument& document, const TextOf& textOf, FieldBehaviour& behaviour,
                               QWidget* parent)
    : QGroupBox(textOf(2161), parent), m_document(document), m_textOf(textOf), m_behaviour(behaviour)
{
    setObjectName(QStringLiteral("fraLabelData"));
    setAccessibleName(title());
    auto* form = new QFormLayout(this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("nameBox"));
    m_name->setAccessibleName(m_textOf(5113));
    m_behaviour.attach(m_name);
    form->addRow(m_textOf(5113), m_name);
    // addSize finds the form through layout(), so it must run after the form is installed on this
    // box.
    m_width = addSize("widthBox", 2052, &m_widthMm);
    m_height = addSize("heightBox", 2053, &m_heightMm);

    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& name) {
        if (!m_loading)
            m_document.setName(name);
    });
    connect(m_name, &QLineEdit::editingFinished, &m_document, &LabelDocument::endEditRun);
    connect(m_width, &QLineEdit::editingFinished, this, [this] { takeSize(m_width, false); });
    connect(m_height, &QLineEdit::editingFinished, this, [this] { takeSize(m_height, true); });
}

QLineEdit* LabelDataGroup::addSize(const char* name, int caption, QLabel** mm)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(m_textOf(caption));
    // At most five characters and digits only, so toInt reads a plain non-negative number; empty
    // text reads as 0.
    box->setMaxLength(5);
    m_behaviour.attach(box, QStringLiteral("0"), FieldBehaviour::KeyFilter::DigitsOnly);
    *mm = new QLabel(this);
    (*mm)->setObjectName(QLatin1String(name) + QStringLiteral("Mm"));
    (*mm)->setMinimumWidth((*mm)->fontMetrics().horizontalAdvance(QStringLiteral("0000.000 mm")));
    // The millimetres follow what is typed.
    QLabel* label = *mm;
    // textChanged rather than textEdited, so values set by showHeader and takeSize also update the
    // millimetres.
    connect(box, &QLineEdit::textChanged, label,
            [label](const QString& t) { label->setText(Dots(t.toInt()).millimetreText()); });
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(*mm);
    qobject_cast<QFormLayout*>(layout())->addRow(m_textOf(caption), row);
    return box;
}

void LabelDataGroup::showHeader()
{
    const LabelHeader& header = m_document.header();
    // Boxes are rewritten only when they differ, so a box that already shows the value is not
    // reset. An empty box is rewritten too, because it reads as 0 and would otherwise match a zero
    // value.
    if (m_name->text() != header.name)
        m_name->setText(header.name);
    for (auto [box, value] :
         {std::pair{m_width, header.width.value()}, std::pair{m_height, header.height.value()}}) {
        if (box->text().toInt() != value || box->text().isEmpty())
            box->setText(QString::number(value));
    }
}

void LabelDataGroup::takeSize(QLineEdit* box, bool height)
{
    if (m_loading)
        return;
    const int typed = box->text().toInt();
    // setHeight and setWidth return true when the typed value was bounded. The box then shows the
    // stored value after a beep. Focus goes back through a zero-delay timer, so it comes after the
    // focus change that ended the editing.
    const bool bounded = height ? m_document.setHeight(Dots(typed)) : m_document.setWidth(Dots(typed));
    // The edit run ends whether or not the value was bounded.
    m_document.endEditRun();
    if (bounded) {
        QApplication::beep();
        box->setText(
            QString::number((height ? m_document.header().height : m_document.header().width).value()));
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
    }
}

void LabelDataGroup::takePending()
{
    const LabelHeader& header = m_document.header();
    // Only values that differ from the header are taken, so an untouched box causes no write and
    // no beep.
    if (Dots(m_width->text().toInt()) != header.width)
        takeSize(m_width, false);
    if (Dots(m_height->text().toInt()) != header.height)
        takeSize(m_height, true);
}

} // namespace ruvo
