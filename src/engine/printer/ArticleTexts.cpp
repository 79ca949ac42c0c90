#include "ArticleTexts.h"

namespace ruvo::ArticleTexts {

namespace {

struct Style
{
    int lineLength = 24;     // characters per line
    int codeBreakAbove = 20; // a code starts a new line when the count is above this
    bool keepLineFeeds = true;
    bool codePrefix = true; // "A" before and a blank after the code
    QString codeSuffix;
    QString finalMark;
};

// Writes straight into a preallocated buffer: this runs for ten texts of
// every article sent.
QStringView convertInto(QStringView text, const Style& style, QString& result)
{
    const int positions = style.lineLength * 2;
    const qsizetype suffix = style.codeSuffix.size();
    // Every character takes at most two positions, every code at most 6 plus
    // its suffix; a line closed early adds at most one line of blanks.
    result.resize(text.size() * (3 + suffix) + positions + style.finalMark.size() + 8);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    char16_t* lineStart = out;
    int count = 0;
    bool anyCode = false;
    const auto closeLine = [&]() {
        char16_t* lineEnd = lineStart + positions;
        while (out < lineEnd)
            *out++ = u' ';
        lineStart = out;
        count = 0;
    };
    const char16_t* in = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c == u'\r' || (c == u'\n' && !style.keepLineFeeds))
            continue;
        if (c == u'#') {
            if (count > style.codeBreakAbove)
                closeLine();
            if (style.codePrefix)
                *out++ = u'A';
            for (qsizetype k = i + 1; k <= i + 4 && k < size; ++k)
                *out++ = in[k];
            if (style.codePrefix)
                *out++ = u' ';
            for (const QChar s : style.codeSuffix)
                *out++ = s.unicode();
            count += 4;
            anyCode = true;
            i += 4;
            continue;
        }
        if (count == style.lineLength)
            closeLine();
        *out++ = u' ';
        *out++ = c;
        ++count;
    }
    if (anyCode) {
        for (const QChar m : style.finalMark)
            *out++ = m.unicode();
    }
    result.truncate(out - reinterpret_cast<char16_t*>(result.data()));
    return result;
}

QString convert(const QString& text, const Style& style)
{
    QString result;
    convertInto(text, style, result);
    return result;
}

Style ingredientLineStyle(bool noComma, bool unbound)
{
    Style style;
    if (noComma)
        style.codeSuffix = QStringLiteral(" ") + QChar(21);
    if (unbound)
        style.finalMark = QStringLiteral(" ") + QChar(24);
    return style;
}

} // namespace

QString ConvIng2(const QString& text, bool noComma, bool unbound)
{
    return convert(text, ingredientLineStyle(noComma, unbound));
}

QStringView ConvIng2Into(QStringView text, bool noComma, bool unbound, QString& buffer)
{
    static const Style plain = ingredientLineStyle(false, false);
    return convertInto(text, noComma || unbound ? ingredientLineStyle(noComma, unbound) : plain, buffer);
}

QString ConvIng(const QString& text)
{
    Style style;
    style.keepLineFeeds = false;
    style.codePrefix = false;
    return convert(text, style);
}

QString ConvIng1(const QString& text)
{
    Style style;
    style.lineLength = 112;
    style.codeBreakAbove = 108;
    style.keepLineFeeds = false;
    style.codePrefix = false;
    return convert(text, style);
}

} // namespace ruvo::ArticleTexts
