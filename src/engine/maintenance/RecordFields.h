#pragma once

#include <QString>

namespace ruvo {

// Reads the fields of a printer record by position (counted from 1, as the
// record layouts give them) and remembers the first field that could not be
// read, so an import can name the line and the position.
class RecordFields
{
public:
    explicit RecordFields(const QString& line) : m_line(line) {}

    // The characters at position, length of them; fewer when the record ends before.
    QStringView text(int position, int length) const;
    // The same with trailing blanks removed.
    QString trimmed(int position, int length) const;
    // The whole number written there: digits with blanks around them and an
    // optional minus sign; blanks alone are 0. Anything else marks the field
    // as unreadable and gives 0.
    qint64 number(int position, int length);

    // The record must reach at least to this position, or it cannot be read.
    bool require(int lastPosition);

    enum class Fault
    {
        None,
        TooShort, // the record ends before the position
        NoNumber  // the position holds no number
    };
    bool ok() const { return m_fault == Fault::None; }
    Fault fault() const { return m_fault; }
    int faultPosition() const { return m_faultPosition; }

private:
    void note(Fault fault, int position);

    const QString& m_line;
    Fault m_fault = Fault::None;
    int m_faultPosition = 0;
};

// The text with trailing blanks removed.
QString rightTrimmed(QStringView text);

// The value of a hexadecimal digit (either case), -1 for any other character.
int hexDigit(QChar c);

} // namespace ruvo
