#pragma once

#include <QString>

namespace ruvo {

// What the console asks the report view for: "key;;version;title". The
// title becomes the window's caption; a part of it between "=" signs names
// what the report is about and goes into the page header.
class ReportRequest
{
public:
    ReportRequest() = default;
    ReportRequest(QString key, int version, QString title);

    static ReportRequest parse(const QString& request);
    QString toString() const;

    const QString& key() const { return m_key; }
    int version() const { return m_version; }
    const QString& title() const { return m_title; }
    // The text after the title's first "=" up to the next one, left-trimmed;
    // empty when the title holds no "=".
    QString subtitle() const;

private:
    QString m_key;
    int m_version = 0;
    QString m_title;
};

} // namespace ruvo
