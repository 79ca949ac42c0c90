#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace ruvo {

// The text table compiled into the program: German texts at their number,
// English at number + 5000, Dutch at number + 10000, and a few numbers below
// 1000 that hold settings of the table itself.
class BuiltInTexts
{
public:
    // The table shipped with the program (loaded once, never changed): every
    // file of the texts folder, by subject.
    static const BuiltInTexts& shipped();
    // The files behind shipped(), by name.
    static QStringList shippedFiles();

    // Parses the tab-separated form: number, German, English, Dutch.
    static BuiltInTexts parse(const QByteArray& tsv);

    bool contains(int number) const { return m_texts.contains(number); }
    QString value(int number) const { return m_texts.value(number); }
    int size() const { return int(m_texts.size()); }
    QList<int> numbers() const;

    // Adds the texts of other; returns the numbers both tables hold.
    QList<int> merge(const BuiltInTexts& other);

private:
    QHash<int, QString> m_texts;
};

} // namespace ruvo
