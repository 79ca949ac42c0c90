#pragma once

#include "printer/CodePage.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace ruvo {

// Lines of a report on their way to the file, encoded as they come and
// handed to the device in large pieces, so a report of any length needs the
// same little memory. HTML is written in ISO-8859-1, as its head declares,
// with every other character as a numeric character reference; the files
// for office programs are written in the workstation's ANSI code page.
class ReportOutput
{
public:
    static ReportOutput html(QIODevice& device);
    static ReportOutput ansi(QIODevice& device, const CodePage& page);

    // Text followed by CR LF.
    void line(QStringView text);
    void write(QStringView text);
    // Bytes already encoded (a block repeated on every page).
    void writeBytes(const QByteArray& bytes);
    // Hands the rest to the device; false when the device refused bytes.
    bool flush();
    bool failed() const { return m_failed; }
    QString errorString() const { return m_device->errorString(); }

    // Characters of the ANSI page's text that the page lacks ("?" instead).
    qint64 replaced() const { return m_replaced; }

    // Text from the database made safe for HTML: the markup characters and
    // the quote as entities, a line break as "<br>".
    static QString escape(const QString& text);
    // text encoded the way html() writes it.
    static QByteArray latin1WithReferences(QStringView text);

private:
    ReportOutput(QIODevice& device, const CodePage& page);
    static void appendLatin1(QStringView text, QByteArray& bytes);

    QIODevice* m_device;
    CodePage m_page; // invalid: ISO-8859-1 with references
    QByteArray m_buffer;
    qint64 m_replaced = 0;
    bool m_failed = false;
};

} // namespace ruvo
