#pragma once

#include <QHash>
#include <QString>

namespace ruvo {

// The text table compiled into the program: German texts at their number,
// English at number + 5000, Dutch at number + 10000, and a few numbers below
// 1000 that hold settings of the table itself.
class BuiltInTexts
{
public:
    // The table shipped with the program (loaded once, never changed).
    static const BuiltInTexts& shipped();

    // Parses the tab-separated form: number, German, English, Dutch.
    static BuiltInTexts parse(const QByteArray& tsv);

    bool contains(int number) const { return m_texts.contains(number); }
    QString value(int number) const { return m_texts.value(number); }
    int size() const { return int(m_texts.size()); }
    QList<int> numbers() const;

private:
    QHash<int, QString> m_texts;
};

} // namespace ruvo
