/*
 * Builds and reads the ";"-separated request text: forRow and forNew lay out the parts, fromText
 * keeps any text as given, and the readers pick parts by position from 1.
 */
#include "EditorRequest.h"

#include "base/TextOps.h"

#include <QStringList>

namespace ruvo {

EditorRequest EditorRequest::forRow(const QString& table, const QString& key1, const QString& key2,
                                    const QString& band)
{
    // Six parts, the fourth and fifth empty: table D10 with keys 5 and 2 gives "D10;5;2;;;" and
    // the band.
    return fromText(QStringList{table, key1, key2, QString(), QString(), band}.join(u';'));
}

EditorRequest EditorRequest::forNew(const QString& table, const QString& band)
{
    return fromText(QStringList{table, QString(), QString(), QString(), band}.join(u';'));
}

EditorRequest EditorRequest::fromText(const QString& text)
{
    EditorRequest request;
    request.m_text = text;
    return request;
}

QString EditorRequest::part(int n) const
{
    return GetField(m_text, QStringLiteral(";"), n);
}

double EditorRequest::part5Number() const
{
    return leadingNumber(part(5));
}

QString EditorRequest::band() const
{
    // A row's request carries the band as its sixth part, a new row's as its fifth.
    const QStringList parts = m_text.split(u';');
    // A row's band is everything from the sixth part on, so a caption holding ";" stays whole;
    // otherwise the fifth part, "" when missing.
    return parts.size() >= 6 ? parts.mid(5).join(u';') : parts.value(4);
}

} // namespace ruvo
