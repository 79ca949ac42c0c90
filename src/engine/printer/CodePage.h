#pragma once

#include <QByteArray>
#include <QString>
#include <array>

namespace ruvo {

// A single-byte code page: every byte 0 .. 255 stands for one character and
// back. Bytes a code page leaves undefined stand for the control character
// of the same number, so every byte survives a round trip.
class CodePage
{
public:
    // 1252 (Western, the "ANSI" page) and 850 (Western, the printer's "OEM"
    // page) are known; other numbers give an invalid code page.
    static CodePage byNumber(int number);
    static bool isSupported(int number);

    bool isValid() const { return m_number != 0; }
    int number() const { return m_number; }

    QChar toUnicode(quint8 byte) const { return m_tables ? QChar(m_tables->toUnicode[byte]) : QChar(u'?'); }
    // The byte of c; false when the page has no such character.
    bool fromUnicode(QChar c, quint8& byte) const;

    // Characters the page lacks become "?", so the length is kept.
    QByteArray encode(const QString& text) const;
    // Returns how many characters became "?".
    qsizetype appendEncoded(QStringView text, QByteArray& bytes) const;
    QString decode(const QByteArray& bytes) const;

private:
    struct Tables
    {
        std::array<char16_t, 256> toUnicode{};
        std::array<qint16, 65536> fromUnicode{}; // -1: not in the page
    };
    static const Tables* tables(int number);

    int m_number = 0;
    const Tables* m_tables = nullptr;
};

// Converts text of the ANSI page into the printer's OEM page the way the
// transfer file carries it: each character becomes the ANSI character whose
// byte is the OEM byte, so writing the line in the ANSI page yields the OEM
// bytes. A character with no OEM equivalent becomes "?".
class OemConverter
{
public:
    OemConverter(const CodePage& ansi, const CodePage& oem);
    QString convert(const QString& text) const;

    // How many characters have become "?" so far; the writers compare it
    // before and after a record to tell the user which rows lost characters.
    qint64 replaced() const { return m_replaced; }

private:
    QChar convertChar(QChar c) const;

    CodePage m_ansi;
    CodePage m_oem;
    std::array<char16_t, 256> m_latin{}; // the result for the characters most texts consist of
    std::array<bool, 256> m_lacks{};     // m_latin holds a "?" that stands for another character
    mutable qint64 m_replaced = 0;
};

} // namespace ruvo
