#pragma once

#include "printer/KeySequence.h"

#include <QGroupBox>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace ruvo {

// The printer's keyboard on screen: clicking its keys types a key sequence
// that is sent to the printer as one key record.
class PrinterKeyboard : public QGroupBox
{
    Q_OBJECT

public:
    using TextOf = std::function<QString(int)>;

    explicit PrinterKeyboard(const TextOf& text, QWidget* parent = nullptr);

    // Places the keys, starts an empty sequence and shows the keyboard.
    void PaintKB();

    const KeySequence& sequence() const { return m_sequence; }
    // The key of a number; nullptr for a place without one.
    QToolButton* key(int number) const;
    QLabel* display() const { return m_display; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* backspaceButton() const { return m_backspace; }

Q_SIGNALS:
    // "Send" with a sequence that is not empty.
    void sendRequested(const QList<int>& keys);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PaintKey(int number, int left, int top, const QString& caption, bool function);
    void onKey(int number);
    void onBackspace();
    void showSequence();
    int pixels(int twips) const;

    KeySequence m_sequence;
    QHash<int, QToolButton*> m_keys;
    QLabel* m_display;
    QPushButton* m_send;
    QPushButton* m_cancel;
    QPushButton* m_backspace;
};

} // namespace ruvo
