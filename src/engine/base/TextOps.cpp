#include "TextOps.h"

#include <QDir>
#include <cmath>

namespace ruvo {

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

} // namespace

double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool digits = false;
    // Only ASCII digits count; isDigit alone would also accept digits of other scripts.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    // A sign or a dot without digits, such as "-" or ".", reads as 0.
    if (!digits)
        return 0;
    qsizetype end = i;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const qsizetype expDigits = j;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        // An exponent counts only with digits: "2e" reads 2, while "1.5e-2x" reads 0.015.
        if (j > expDigits)
            end = j;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toString().toDouble(&ok);
    return ok ? value : 0;
}

int leadingInt(QStringView text)
{
    const double value = leadingNumber(text);
    // Clamps before the cast. std::lround rounds half away from zero, so "2.5" gives 3 and "-2.5"
    // gives -3.
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(std::lround(value));
}

QString signPadded(double value)
{
    // Uses up to 15 significant digits in 'g' form. Zero and positive values get a leading blank,
    // so 0 becomes " 0".
    const QString digits = QString::number(value, 'g', 15);
    return value < 0 ? digits : u' ' + digits;
}

QString TrimPath(const QString& path)
{
    QString result = path.trimmed();
    while (!result.isEmpty() && isSeparator(result.back()))
        result.chop(1);
    return result;
}

QString GetField(const QString& text, const QString& separator, int n)
{
    if (n < 1)
        return {};
    // With an empty separator the whole text is field 1.
    if (separator.isEmpty())
        return n == 1 ? text : QString();
    const QStringList fields = text.split(separator);
    return n <= fields.size() ? fields[n - 1] : QString();
}

QString NormalizeIP(const QString& text)
{
    QStringList parts;
    for (int i = 1; i <= 4; ++i)
        parts << QString::number(static_cast<qint64>(leadingNumber(GetField(text, QStringLiteral("."), i))));
    return parts.join(u'.');
}

QList<bool> FlagsToList(double flags, int count)
{
    if (count == 0)
        count = 29;
    // The fraction is truncated away, and bits at or above count are left out.
    const auto bits = static_cast<qint64>(flags);
    QList<bool> list;
    for (int i = 0; i < count; ++i)
        list << (((bits >> i) & 1) != 0);
    return list;
}

double ListToFlags(const QList<bool>& selected)
{
    qint64 bits = 0;
    for (int i = 0; i < selected.size(); ++i) {
        if (selected[i])
            bits |= qint64(1) << i;
    }
    // Inverts FlagsToList: [true, false, true] gives 5.
    return static_cast<double>(bits);
}

PathParts SplitPath(const QString& path)
{
    // The "?" that the settings use for an unset path gives empty parts.
    if (path == QLatin1String("?"))
        return {};
    qsizetype last = -1;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path[i])) {
            last = i;
            break;
        }
    }
    // With no separator the whole text goes to folder and name stays empty; "C:\data\a.mdb" splits
    // into "C:\data\" and "a.mdb".
    if (last < 0)
        return {path, {}};
    return {path.left(last + 1), path.mid(last + 1)};
}

QString SqlDate(const QDate& date)
{
    // Month, day and year are not zero-padded.
    return QStringLiteral("#%1/%2/%3#").arg(date.month()).arg(date.day()).arg(date.year());
}

QString HtmlText(const QString& text)
{
    QString result = text;
    // "&" is escaped first so the entities added below are not escaped again.
    result.replace(u'&', QLatin1String("&amp;"));
    result.replace(u'\'', QLatin1String("&#39;"));
    result.replace(u'<', QLatin1String("&lt;"));
    result.replace(u'>', QLatin1String("&gt;"));
    // Only CRLF pairs become "<br>"; a lone LF stays as it is.
    result.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    return result;
}

QString ReplacePlaceholder(const QString& text, const QString& placeholder, const QString& value)
{
    if (placeholder.isEmpty())
        return text;
    QString result = text;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = result.indexOf(placeholder, from);
        if (at < 0)
            break;
        result.replace(at, placeholder.size(), value);
        // Searching resumes after the inserted value, so replacing "%" by "%%" in "a%b" gives
        // "a%%b" and ends.
        from = at + value.size();
    }
    return result;
}

} // namespace ruvo
