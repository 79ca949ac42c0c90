/*
 * Loads the choices the label designer offers, each into its own list: barcode heights, field
 * definitions from LabelDef, character sets from D16x and logos from D20. It also looks entries up
 * by number. load rebuilds the lists in that order and stops at the first failing read.
 */
#include "LabelCatalogue.h"

#include "LabelField.h"
#include "store/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace ruvo {

namespace {

QString twoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

bool LabelCatalogue::load(const QSqlDatabase& system, const QSqlDatabase& master, const TextOf& textOf,
                          DbError& error)
{
    m_barcodeHeights.clear();
    // 31 heights, 0 to 30, shown as "00" to "30".
    for (int step = 0; step <= 30; ++step)
        m_barcodeHeights.append({step, twoDigits(step)});
    // A failed step leaves the lists after it as they were before this call.
    return loadDefinitions(system, textOf, error) && loadCharacterSets(system, error) &&
           loadLogos(master, error);
}

QString LabelCatalogue::sampleText(const QString& stored, const TextOf& textOf)
{
    // A leading # names a text number taken from the next four characters. "#0123" gives the text
    // of 123, and "#12345" gives the text of 1234.
    if (stored.startsWith(u'#'))
        return textOf(stored.mid(1, 4).toInt());
    return stored.isEmpty() ? QStringLiteral("5") : stored;
}

bool LabelCatalogue::loadDefinitions(const QSqlDatabase& system, const TextOf& textOf, DbError& error)
{
    m_definitions.clear();
    QSqlQuery rows = Sql::select(system, QStringLiteral("select * from LabelDef order by Feld"), {}, &error);
    if (error.isError())
        return false;
    // A table without F3 gives every field the name "?".
    const int nameColumn = rows.record().indexOf(QStringLiteral("F3"));
    while (rows.next()) {
        LabelFieldDefinition def;
        def.number = rows.value(0).toInt();
        // Fields outside the slots of a format cannot be placed.
        if (!LabelField::isInRange(def.number))
            continue;
        const QVariant nameText = nameColumn >= 0 ? rows.value(nameColumn) : QVariant();
        def.nameText = nameText.toInt();
        def.name = def.nameText != 0 ? textOf(def.nameText) : QStringLiteral("?");
        def.sample = sampleText(rows.value(1).toString(), textOf);
        m_definitions.append(def);
    }
    return true;
}

bool LabelCatalogue::loadCharacterSets(const QSqlDatabase& system, DbError& error)
{
    m_characterSets.clear();
    QSqlQuery rows = Sql::select(system, QStringLiteral("select * from D16x order by F0"), {}, &error);
    if (error.isError())
        return false;
    while (rows.next()) {
        const int number = rows.value(0).toInt();
        // Number 7 with name X becomes "07 - [ X ]".
        m_characterSets.append({number, twoDigits(number) + QStringLiteral(" - [ ") +
                                            rows.value(1).toString() + QStringLiteral(" ]")});
    }
    // Sorted by that text. The sort is stable, so equal texts keep the order of F0.
    std::stable_sort(m_characterSets.begin(), m_characterSets.end(),
                     [](const LabelChoice& a, const LabelChoice& b) { return a.text < b.text; });
    return true;
}

bool LabelCatalogue::loadLogos(const QSqlDatabase& master, DbError& error)
{
    m_logos.clear();
    m_logoChoices.clear();
    QSqlQuery rows = Sql::select(master, QStringLiteral("select * from D20"), {}, &error);
    if (error.isError())
        return false;
    while (rows.next()) {
        LabelLogo logo;
        logo.number = rows.value(0).toInt();
        logo.name = rows.value(1).toString();
        logo.picture = rows.value(2).toByteArray();
        // Width comes from column 4 and height from column 3, and the choice text repeats column
        // 3's value. Logo 3 named Top with 120 there reads "03-Top | 120".
        logo.size = QSize(rows.value(4).toInt(), rows.value(3).toInt());
        m_logoChoices.append({logo.number, twoDigits(logo.number) + u'-' + logo.name + QStringLiteral(" | ") +
                                               rows.value(3).toString()});
        m_logos.append(logo);
    }
    return true;
}

const LabelFieldDefinition* LabelCatalogue::definition(int number) const
{
    const auto it = std::find_if(m_definitions.begin(), m_definitions.end(),
                                 [number](const LabelFieldDefinition& d) { return d.number == number; });
    // Takes the first match. The pointer points into the list and holds only until the next load
    // clears it.
    return it == m_definitions.end() ? nullptr : &*it;
}

const LabelLogo* LabelCatalogue::logo(int number) const
{
    const auto it = std::find_if(m_logos.begin(), m_logos.end(),
                                 [number](const LabelLogo& l) { return l.number == number; });
    // Same rule here: first match, valid until loadLogos runs again.
    return it == m_logos.end() ? nullptr : &*it;
}

int LabelCatalogue::FindItem(const QList<LabelChoice>& choices, int value)
{
    const auto it = std::find_if(choices.begin(), choices.end(),
                                 [value](const LabelChoice& c) { return c.number == value; });
    // A missing value gives 0, the same as the first choice's index.
    return it == choices.end() ? 0 : int(it - choices.begin());
}

} // namespace ruvo
