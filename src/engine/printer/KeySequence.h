#pragma once

#include <QList>
#include <QString>

namespace ruvo {

// The keys typed on the on-screen printer keyboard: their numbers in the
// order pressed, and the text that shows them ("[Esc] [1] ").
class KeySequence
{
public:
    // False when the key does not exist or no longer fits in one key record.
    bool append(int number);
    // Takes the last key back; nothing happens when there is none.
    void backspace();
    void clear();

    const QList<int>& keys() const { return m_keys; }
    int count() const { return int(m_keys.size()); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    // Two digits per key, as the key record carries them.
    QString digits() const;
    QString display() const;

private:
    QList<int> m_keys;
};

} // namespace ruvo
