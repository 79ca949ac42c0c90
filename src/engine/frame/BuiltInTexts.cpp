/*
 * Loads the tab-separated text table from the program's resources once, and spreads each row's
 * three language columns over number blocks 5000 apart.
 */
#include "BuiltInTexts.h"

#include <QFile>

#include <algorithm>

namespace ruvo {

namespace {

constexpr int LanguageBlock = 5000;

} // namespace

const BuiltInTexts& BuiltInTexts::shipped()
{
    // Built on first use; a resource that cannot be opened gives an empty table.
    static const BuiltInTexts table = [] {
        QFile file(QStringLiteral(":/ruvo/texts/texts.tsv"));
        return file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : BuiltInTexts();
    }();
    return table;
}

BuiltInTexts BuiltInTexts::parse(const QByteArray& tsv)
{
    BuiltInTexts table;
    const QStringList lines = QString::fromUtf8(tsv).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList columns = line.split(u'\t');
        bool ok = false;
        const int number = columns.value(0).toInt(&ok);
        if (!ok)
            continue; // the header line
        // Numbers below 1000 keep only their first column and are not spread over languages.
        if (number < 1000) {
            table.m_texts.insert(number, columns.value(1));
            continue;
        }
        // Empty cells are not inserted, so e.g. "1200, A, empty, C" gives 1200 = A and 11200 = C
        // but no 6200.
        for (int language = 0; language < 3; ++language) {
            const QString text = columns.value(1 + language);
            if (!text.isEmpty())
                table.m_texts.insert(number + language * LanguageBlock, text);
        }
    }
    return table;
}

QList<int> BuiltInTexts::numbers() const
{
    // QHash keeps no order, so the keys are sorted before they are returned.
    QList<int> list = m_texts.keys();
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace ruvo
