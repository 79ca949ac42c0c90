/*
 * Builds the header row: a read-only number, a read-only type box and a type choice sharing one
 * grid cell, an editable name and a read-only box for the hovered key's number. showNew switches
 * the cell to the choice for a new keyboard and showKeyboard switches it back, while typing in the
 * name and leaving the box are passed on as signals.
 */
#include "KeyboardHeader.h"

#include "base/Twips.h"
#include "designers/KeyboardAssignment.h"
#include "designers/KeyboardType.h"
#include "gui/widgets/ScreenResolution.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace ruvo {

namespace {

constexpr int NumberText = 1564; // "Tastaturnummer/Typ"
constexpr int NameText = 1565;
constexpr int KeyText = 5307;
constexpr int TypeText = 5312;
constexpr int ShortBox = 700; // twips

} // namespace

KeyboardHeader::KeyboardHeader(const TextOf& text, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("header"));
    // The narrow boxes are capped at 700 twips converted to pixels for this widget's screen.
    const int shortBox = ScreenResolution::pixels(this, Twips(ShortBox));
    const auto box = [this, shortBox](const char* name, bool readOnly, bool narrow) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(readOnly);
        if (narrow)
            edit->setMaximumWidth(shortBox);
        return edit;
    };
    m_number = box("txtNumber", true, true);
    m_type = box("txtType", true, true);
    m_type->setAccessibleName(text(TypeText));
    m_typeChoice = new QComboBox(this);
    m_typeChoice->setObjectName(QStringLiteral("cmbType"));
    m_typeChoice->setAccessibleName(text(TypeText));
    m_typeChoice->hide();
    m_name = box("txtName", false, false);
    m_name->setMaxLength(KeyboardAssignment::MaxText);
    m_keyNumber = box("txtKey", true, true);
    // The key number box never takes the focus, so tabbing passes over it.
    m_keyNumber->setFocusPolicy(Qt::NoFocus);
    QPalette blue = m_keyNumber->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    m_keyNumber->setPalette(blue);
    connect(m_name, &QLineEdit::textEdited, this, &KeyboardHeader::nameEdited);
    connect(m_name, &QLineEdit::editingFinished, this, &KeyboardHeader::nameLeft);

    // Each caption is the buddy label of its box and gives that box its accessible name.
    const auto label = [this, &text](int number, QWidget* buddy) {
        auto* caption = new QLabel(text(number), this);
        caption->setBuddy(buddy);
        buddy->setAccessibleName(caption->text());
        return caption;
    };
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(label(NumberText, m_number), 0, 0);
    layout->addWidget(m_number, 0, 1);
    // Both widgets share column 2; showNew and showKeyboard keep exactly one of them visible.
    layout->addWidget(m_type, 0, 2);
    layout->addWidget(m_typeChoice, 0, 2);
    layout->addWidget(label(NameText, m_name), 0, 3);
    layout->addWidget(m_name, 0, 4);
    layout->addWidget(label(KeyText, m_keyNumber), 0, 5);
    layout->addWidget(m_keyNumber, 0, 6);
    layout->setColumnStretch(4, 1);
}

void KeyboardHeader::showNew(const QList<KeyboardType>& types, int number)
{
    m_typeChoice->clear();
    for (const KeyboardType& type : types)
        m_typeChoice->addItem(type.choiceText(), type.number);
    m_type->hide();
    m_typeChoice->show();
    m_number->setText(QString::number(number));
    m_name->clear();
    // The choice takes the focus once the window shows.
    QTimer::singleShot(0, m_typeChoice, [this] { m_typeChoice->setFocus(Qt::OtherFocusReason); });
}

void KeyboardHeader::showKeyboard(int number, int type, const QString& name)
{
    m_typeChoice->hide();
    m_type->show();
    // The number is padded to two digits: 7 shows as "07", while 123 stays "123".
    m_number->setText(QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
    m_type->setText(QString::number(type));
    setName(name);
}

void KeyboardHeader::setName(const QString& name)
{
    // Setting only a different text keeps the cursor in place when the document echoes back a name
    // that was just typed; setText does not emit textEdited, so this starts no loop.
    if (m_name->text() != name)
        m_name->setText(name);
}

void KeyboardHeader::showKey(int shownNumber)
{
    m_keyNumber->setText(shownNumber ? QString::number(shownNumber) : QString());
}

int KeyboardHeader::number() const
{
    // The number is read back from the box, so "07" gives 7 and text that is not a number gives 0.
    return m_number->text().toInt();
}

int KeyboardHeader::chosenType() const
{
    // An empty choice gives -1, which makes onSave do nothing.
    return m_typeChoice->currentIndex() < 0 ? -1 : m_typeChoice->currentData().toInt();
}

QString KeyboardHeader::name() const
{
    return m_name->text();
}

} // namespace ruvo
