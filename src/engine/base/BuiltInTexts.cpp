/*
 * Builds text tables from tab-separated files: parse() turns each row into numbered texts, merge()
 * folds one table into another, and shipped() parses every .tsv of the resource folder once, in
 * name order, into one static table. A later file overwrites numbers that an earlier one already
 * holds.
 */
#include "BuiltInTexts.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace ruvo {

namespace {

constexpr int LanguageBlock = 5000;

} // namespace

QStringList BuiltInTexts::shippedFiles()
{
    const QDir dir(QStringLiteral(":/ruvo/texts"));
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

const BuiltInTexts& BuiltInTexts::shipped()
{
    // As a function-local static, the files are read only on the first call, and a file that
    // cannot be opened is skipped.
    static const BuiltInTexts table = [] {
        BuiltInTexts all;
        for (const QString& path : shippedFiles()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                all.merge(parse(file.readAll()));
        }
        return all;
    }();
    return table;
}

QList<int> BuiltInTexts::merge(const BuiltInTexts& other)
{
    QList<int> both;
    for (auto it = other.m_texts.cbegin(); it != other.m_texts.cend(); ++it) {
        // The key is checked before the insert so that it is reported as held by both; the insert
        // then lets other's text win.
        if (m_texts.contains(it.key()))
            both << it.key();
        m_texts.insert(it.key(), it.value());
    }
    std::sort(both.begin(), both.end());
    return both;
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
        // A number below 1000 takes only the second column. A row 1200 with three texts becomes
        // 1200, 6200 and 11200, and an empty column adds nothing.
        if (number < 1000) {
            table.m_texts.insert(number, columns.value(1));
            continue;
        }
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
    QList<int> list = m_texts.keys();
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace ruvo
