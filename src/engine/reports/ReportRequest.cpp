/*
 * Parses and rebuilds the console's semicolon-separated report request and takes the page-header
 * subtitle out of its title.
 */
#include "ReportRequest.h"

#include "base/TextOps.h"

namespace ruvo {

ReportRequest::ReportRequest(QString key, int version, QString title)
    : m_key(std::move(key)), m_version(version), m_title(std::move(title))
{}

ReportRequest ReportRequest::parse(const QString& request)
{
    // Only the key is trimmed; the title is kept exactly as it is, and leadingInt reads the
    // version field.
    return ReportRequest(GetField(request, QStringLiteral(";"), 1).trimmed(),
                         leadingInt(GetField(request, QStringLiteral(";"), 3)),
                         GetField(request, QStringLiteral(";"), 4));
}

QString ReportRequest::toString() const
{
    // The field between key and version is written empty, in the shape parse reads.
    return m_key + QStringLiteral(";;") + QString::number(m_version) + u';' + m_title;
}

QString ReportRequest::subtitle() const
{
    const qsizetype first = m_title.indexOf(u'=');
    if (first < 0)
        return {};
    const qsizetype next = m_title.indexOf(u'=', first + 1);
    // For the title "List = Shop 3 = x" the part is " Shop 3 ", returned as "Shop 3 ", since only
    // leading spaces are removed.
    const QString part = m_title.mid(first + 1, next < 0 ? -1 : next - first - 1);
    qsizetype start = 0;
    while (start < part.size() && part[start].isSpace())
        ++start;
    return part.mid(start);
}

} // namespace ruvo
