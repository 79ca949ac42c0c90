/*
 * Holds the keys typed on the on-screen keyboard and accepts a key only if KeyboardLayout knows it
 * and the list still fits one keyRecord line; digits and display render that list for the record
 * and for the screen.
 */
#include "KeySequence.h"

#include "KeyRecords.h"
#include "KeyboardLayout.h"
#include "SendMode.h"

namespace ruvo {

bool KeySequence::append(int number)
{
    if (!KeyboardLayout::find(number))
        return false;
    // The key is tried on a copy, so a refused key leaves the sequence as it was.
    QList<int> longer = m_keys;
    longer.append(number);
    // The record is fixed at 130 characters: a key more would cut it.
    if (KeyRecords::keyRecord(longer).size() > KeyRecordLength + 2)
        return false;
    m_keys = std::move(longer);
    return true;
}

void KeySequence::backspace()
{
    if (!m_keys.isEmpty())
        m_keys.removeLast();
}

void KeySequence::clear()
{
    m_keys.clear();
}

QString KeySequence::digits() const
{
    QString text;
    for (int key : m_keys)
        text += QStringLiteral("%1").arg(key, 2, 10, QLatin1Char('0'));
    return text;
}

QString KeySequence::display() const
{
    QString text;
    for (int key : m_keys)
        text += u'[' + KeyboardLayout::find(key)->caption + QStringLiteral("] ");
    return text;
}

} // namespace ruvo
