/*
 * Implements the two known single-byte pages, each as a pair of lookup tables. One table maps each
 * byte to a UTF-16 unit and the other maps each UTF-16 unit back to a byte. The tables are built
 * on first use and shared by every CodePage value. Encoding and decoding are per-character lookups
 * that keep the text length, and characters the page lacks become "?". OemConverter holds one
 * CodePage for each side. It precomputes the result for every character below 256, looks up the
 * rest through both pages, and counts replacements in a mutable counter so that convert can stay
 * const.
 */
#include "CodePage.h"

namespace ruvo {

namespace {

// Bytes 0x80 .. 0xFF; the lower half is ASCII in both pages.
constexpr char16_t cp1252High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Entry i gives the character of byte 0x80 + i, as for the table above.
constexpr char16_t cp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

} // namespace

bool CodePage::isSupported(int number)
{
    return number == 1252 || number == 850;
}

const CodePage::Tables* CodePage::tables(int number)
{
    // build marks every character as missing first, then fills both directions for each byte. If
    // two bytes gave the same character, the higher byte would win the reverse entry.
    const auto build = [](const char16_t* high) {
        auto* t = new Tables;
        t->fromUnicode.fill(-1);
        for (int i = 0; i < 256; ++i) {
            // For example, byte 65 maps to U+0041 in both pages, and byte 0x80 takes high[0].
            t->toUnicode[i] = i < 128 ? char16_t(i) : high[i - 128];
            t->fromUnicode[t->toUnicode[i]] = qint16(i);
        }
        return t;
    };
    // Built once and never freed: they live as long as the program.
    static const Tables* const ansi = build(cp1252High);
    // Function-local statics are initialised once, even with concurrent callers. Both pages are
    // built on the first call, whichever number was asked for.
    static const Tables* const oem = build(cp850High);
    // Any other number gives nullptr; byNumber then leaves m_number at 0, which isValid reports as
    // invalid.
    return number == 1252 ? ansi : number == 850 ? oem : nullptr;
}

CodePage CodePage::byNumber(int number)
{
    CodePage page;
    page.m_tables = tables(number);
    if (page.m_tables)
        page.m_number = number;
    return page;
}

bool CodePage::fromUnicode(QChar c, quint8& byte) const
{
    // An invalid page treats every character as missing. A 16-bit unit always indexes inside the
    // 65536-entry table.
    const qint16 value = m_tables ? m_tables->fromUnicode[c.unicode()] : qint16(-1);
    if (value < 0)
        return false;
    byte = quint8(value);
    return true;
}

QByteArray CodePage::encode(const QString& text) const
{
    QByteArray bytes;
    appendEncoded(text, bytes);
    return bytes;
}

qsizetype CodePage::appendEncoded(QStringView text, QByteArray& bytes) const
{
    qsizetype missing = 0;
    const qsizetype start = bytes.size();
    // The output grows once, by one byte per UTF-16 unit; a surrogate pair therefore becomes two
    // bytes, each "?", and counts as 2 missing.
    bytes.resize(start + text.size());
    char* out = bytes.data() + start;
    const char16_t* in = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c < 128) { // ASCII is the same in every page we know
            out[i] = char(c);
            continue;
        }
        const qint16 value = m_tables ? m_tables->fromUnicode[c] : qint16(-1);
        out[i] = value < 0 ? '?' : char(value);
        // The bool adds 1 exactly when the character was replaced.
        missing += value < 0;
    }
    return missing;
}

QString CodePage::decode(const QByteArray& bytes) const
{
    QString text;
    // One character per byte; an invalid page gives "?" for every byte.
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = toUnicode(quint8(bytes[i]));
    return text;
}

OemConverter::OemConverter(const CodePage& ansi, const CodePage& oem) : m_ansi(ansi), m_oem(oem)
{
    for (int i = 0; i < 256; ++i) {
        m_latin[i] = u'?';
        // The result is precomputed for each of the first 256 code points. "?" converts to itself,
        // so only a "?" produced from another character counts as lacking.
        m_latin[i] = convertChar(QChar(char16_t(i))).unicode();
        m_lacks[i] = m_latin[i] == u'?' && i != '?';
    }
}

QChar OemConverter::convertChar(QChar c) const
{
    quint8 ansi = 0;
    quint8 oem = 0;
    // A character outside the ANSI page cannot be in the file at all.
    if (!m_ansi.fromUnicode(c, ansi) || !m_oem.fromUnicode(c, oem))
        oem = '?';
    // An invalid ANSI page yields "?" for everything.
    return m_ansi.isValid() ? m_ansi.toUnicode(oem) : QChar(u'?');
}

QString OemConverter::convert(const QString& text) const
{
    QString result = text;
    qint64 replaced = 0;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const char16_t u = result[i].unicode();
        // Characters below 256 use the precomputed tables. For the rest, any "?" result is a
        // replacement, since "?" itself is below 256.
        if (u < 256) {
            result[i] = QChar(m_latin[u]);
            replaced += m_lacks[u];
        } else {
            result[i] = convertChar(result[i]);
            replaced += result[i] == u'?';
        }
    }
    // The count is summed locally and added once per call.
    m_replaced += replaced;
    return result;
}

} // namespace ruvo
