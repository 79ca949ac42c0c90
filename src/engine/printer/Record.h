#pragma once

#include "SendMode.h"

#include <QString>

namespace ruvo {

class RecordStream;

// One transfer record being built: its code (with or without the address),
// then fields; closing fills it with "0" to the record length and ends the
// line. A record that came out longer than its length cannot be sent.
class Record
{
public:
    Record(const RecordFormat& format, const QString& code);
    Record(int length, const QString& fullCode);

    // Starts a new record in the same buffer, keeping its memory.
    void restart(const RecordFormat& format, const QString& code);

    Record& operator<<(const QString& field)
    {
        m_text += field;
        return *this;
    }
    // Appends a field without a temporary string.
    QString& buffer() { return m_text; }
    const QString& text() const { return m_text; }
    int size() const { return int(m_text.size()); }
    bool isOverlong() const { return m_text.size() > m_length; }

    // Writes the closed record; false (and nothing written) when it is too long.
    bool writeTo(RecordStream& out) const;
    QString overlongMessage() const;

private:
    QString m_text;
    int m_length;
};

} // namespace ruvo
