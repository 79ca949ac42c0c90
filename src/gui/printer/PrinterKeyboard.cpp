/*
 * An on-screen keyboard frame with one QToolButton per KeyboardLayout key, held in m_keys by key
 * number. Each button keeps its twip position as properties, so resizeEvent can place every key in
 * pixels for the current screen resolution. Key clicks append to m_sequence and backspace removes
 * from it. After each change showSequence refreshes the display and enables Send and backspace
 * only when the sequence is not empty. PaintKB sizes and centres the frame, clears the sequence
 * and shows it. Send hides the frame and emits the keys; Cancel only hides it.
 */
#include "PrinterKeyboard.h"

#include "base/Twips.h"
#include "gui/widgets/ScreenResolution.h"
#include "printer/KeyboardLayout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace ruvo {

namespace {

// Row tops start at 620 twips: the display and buttons go above them.
constexpr int DisplayTop = 260;
// Backspace, Send and Cancel share this top edge, which resizeEvent converts to pixels.
constexpr int ButtonsTop = 4000;

} // namespace

PrinterKeyboard::PrinterKeyboard(const TextOf& text, QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("keyboardFrame"));
    setTitle(text(3807));
    setAccessibleName(title());
    setAutoFillBackground(true);

    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("lblKeys"));
    m_display->setAccessibleName(text(3816));
    m_display->setFrameShape(QFrame::StyledPanel);
    m_display->setBackgroundRole(QPalette::Base);
    m_display->setAutoFillBackground(true);

    m_send = new QPushButton(text(3808), this);
    m_send->setObjectName(QStringLiteral("cmdSend"));
    m_send->setToolTip(text(3809));
    m_send->setAccessibleName(m_send->text());
    m_cancel = new QPushButton(text(3810), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAccessibleName(m_cancel->text());
    m_backspace = new QPushButton(QStringLiteral("\u2190"), this);
    m_backspace->setObjectName(QStringLiteral("cmdBackspace"));
    m_backspace->setToolTip(text(3811));
    m_backspace->setAccessibleName(text(3811));

    connect(m_cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_backspace, &QPushButton::clicked, this, &PrinterKeyboard::onBackspace);
    // Send with nothing typed does nothing. Otherwise the frame hides before the signal goes out,
    // so a receiver that starts a transfer finds the keyboard already closed.
    connect(m_send, &QPushButton::clicked, this, [this] {
        if (m_sequence.isEmpty())
            return;
        hide();
        Q_EMIT sendRequested(m_sequence.keys());
    });

    // Keys are created once here, but their geometry is applied only in resizeEvent.
    for (const KeyCap& key : KeyboardLayout::keys())
        PaintKey(key.number, key.left(), key.top(), key.caption, key.function);
    // The keyboard stays hidden until PaintKB. Cancel also only hides it, and the typed keys stay
    // until the next PaintKB clears them.
    hide();
}

int PrinterKeyboard::pixels(int twips) const
{
    return ScreenResolution::pixels(this, Twips(twips));
}

void PrinterKeyboard::PaintKey(int number, int left, int top, const QString& caption, bool function)
{
    auto* button = new QToolButton(this);
    // The key number goes into the object name, so each key can be found by name.
    button->setObjectName(QStringLiteral("Label1_%1").arg(number));
    button->setText(caption);
    button->setAccessibleName(caption);
    // Number and twip position ride on the button as properties; resizeEvent reads them back
    // instead of keeping a separate table.
    button->setProperty("keyNumber", number);
    button->setProperty("twipsLeft", left);
    button->setProperty("twipsTop", top);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::TabFocus);
    QPalette palette = button->palette();
    // Function keys get a grey face and the other keys white, both with black text.
    palette.setColor(QPalette::Button, function ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::white));
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
    QFont font = button->font();
    // Captions shrink to 80 percent of the font size but never below 6 points: 9pt becomes 7.2pt,
    // while 7pt becomes 6pt rather than 5.6pt.
    font.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.8));
    button->setFont(font);
    // The number is captured by value, so each button reports its own key to onKey.
    connect(button, &QToolButton::clicked, this, [this, number] { onKey(number); });
    // key() and resizeEvent find buttons only through this map.
    m_keys.insert(number, button);
}

void PrinterKeyboard::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // Each key's pixel geometry comes from its stored twips; all keys share one width and height.
    for (QToolButton* button : std::as_const(m_keys))
        button->setGeometry(pixels(button->property("twipsLeft").toInt()),
                            pixels(button->property("twipsTop").toInt()), pixels(KeyboardLayout::KeyWidth),
                            pixels(KeyboardLayout::KeyHeight));
    // The display and command buttons share one left and one right edge, both computed from fixed
    // twip offsets and converted to pixels together.
    const int left = pixels(240);
    const int right = pixels(240 + 610 * 14 + KeyboardLayout::KeyWidth);
    m_display->setGeometry(left, pixels(DisplayTop), right - left, pixels(KeyboardLayout::KeyHeight + 60));
    const int buttonHeight = pixels(360);
    const int buttonWidth = pixels(1400);
    m_backspace->setGeometry(left, pixels(ButtonsTop), pixels(800), buttonHeight);
    // Cancel sits flush with the right edge. Send sits one button width plus a gap to its left,
    // and backspace sits at the left edge.
    m_cancel->setGeometry(right - buttonWidth, pixels(ButtonsTop), buttonWidth, buttonHeight);
    m_send->setGeometry(right - 2 * buttonWidth - pixels(120), pixels(ButtonsTop), buttonWidth, buttonHeight);
}

QToolButton* PrinterKeyboard::key(int number) const
{
    // QHash::value gives nullptr for a number with no key.
    return m_keys.value(number);
}

void PrinterKeyboard::PaintKB()
{
    // The size is set before centring, because the move uses the new width() and height(). Without
    // a parent the frame keeps its position.
    resize(pixels(KeyboardLayout::FrameWidth), pixels(KeyboardLayout::FrameHeight));
    if (QWidget* view = parentWidget())
        move((view->width() - width()) / 2, (view->height() - height()) / 2);
    // Each opening starts an empty sequence. showSequence then disables Send and backspace until a
    // key is typed.
    m_sequence.clear();
    showSequence();
    show();
    raise();
    m_send->setFocus();
}

void PrinterKeyboard::onKey(int number)
{
    // A full record takes no more keys.
    if (!m_sequence.append(number))
        QApplication::beep();
    showSequence();
}

void PrinterKeyboard::onBackspace()
{
    m_sequence.backspace();
    showSequence();
}

void PrinterKeyboard::showSequence()
{
    m_display->setText(m_sequence.display());
    // Send and backspace are enabled only while something has been typed, so onBackspace and the
    // Send handler never see an empty sequence from a click.
    m_send->setEnabled(!m_sequence.isEmpty());
    m_backspace->setEnabled(!m_sequence.isEmpty());
}

} // namespace ruvo
