#include "ArticleTexts.h"

namespace ruvo::ArticleTexts {

namespace {

struct Style
{
    int lineLength = 24;     // characters per line
    int codeBreakAbove = 20; // a code starts a new line when the count is above this
    bool keepLineFeeds = true;
    bool codePrefix = true;  // "A" before and a blank after the code
    QString codeSuffix;
    QString finalMark;
};

QString convert(const QString& text, const Style& style)
{
    const int positions = style.lineLength * 2;
    QString result;
    QString line;
    result.reserve(text.size() * 2 + 8);
    line.reserve(positions);
    int count = 0;
    bool anyCode = false;
    const auto closeLine = [&]() {
        line += QString(positions - line.size(), u' ');
        result += line;
        line.clear();
        count = 0;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || (c == u'\n' && !style.keepLineFeeds))
            continue;
        if (c == u'#') {
            if (count > style.codeBreakAbove)
                closeLine();
            if (style.codePrefix)
                line += u'A';
            line += text.mid(i + 1, 4);
            if (style.codePrefix)
                line += u' ';
            line += style.codeSuffix;
            count += 4;
            anyCode = true;
            i += 4;
            continue;
        }
        if (count == style.lineLength)
            closeLine();
        line += u' ';
        line += c;
        ++count;
    }
    result += line;
    if (anyCode)
        result += style.finalMark;
    return result;
}

} // namespace

QString ConvIng2(const QString& text, bool noComma, bool unbound)
{
    Style style;
    if (noComma)
        style.codeSuffix = QStringLiteral(" ") + QChar(21);
    if (unbound)
        style.finalMark = QStringLiteral(" ") + QChar(24);
    return convert(text, style);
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
