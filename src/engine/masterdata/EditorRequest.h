#pragma once

#include <QString>

namespace ruvo {

// What the record editor and the designers are asked to open; the console
// sets it before it opens one of them. Its text keeps the form the editors
// have always read, parts separated by ";": for an existing row table, first
// key, second key (the database number, or the field number of a label
// field), two empty parts and the band's caption; for a new row the table,
// three empty parts and the band.
class EditorRequest
{
public:
    // How the editor treats the request: an existing row, a new one, or an
    // existing one to be saved as new. None while no row has been opened.
    enum class Mode
    {
        None = -1,
        Edit = 0,
        New = 1,
        Copy = 3
    };

    EditorRequest() = default;
    static EditorRequest forRow(const QString& table, const QString& key1, const QString& key2,
                                const QString& band);
    static EditorRequest forNew(const QString& table, const QString& band);
    static EditorRequest fromText(const QString& text);

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }

    QString table() const { return part(1); }
    QString key1() const { return part(2); }
    QString key2() const { return part(3); }
    // The number the "$X" default of a new record takes.
    double part5Number() const;
    QString band() const;

    bool operator==(const EditorRequest&) const = default;

private:
    QString part(int n) const;

    QString m_text;
};

} // namespace ruvo
