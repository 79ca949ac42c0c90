#pragma once

#include "store/DbError.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace ruvo {

// One field a format can hold, as the field catalogue LabelDef defines it.
struct LabelFieldDefinition
{
    int number = 0;
    int nameText = 0; // the text naming the field; 0 when it has none
    QString name;     // that text, or "?"
    QString sample;   // what the preview shows
};

// An entry of a choice list: its leading number and its text.
struct LabelChoice
{
    int number = 0;
    QString text;
};

// A logo as the preview draws it.
struct LabelLogo
{
    int number = 0;
    QString name;
    QSize size; // width x height in dots
    QByteArray picture;
};

// What the label designer offers: the fields of LabelDef in their order,
// the printer's character sets and the logos.
class LabelCatalogue
{
public:
    using TextOf = std::function<QString(int)>;

    bool load(const QSqlDatabase& system, const QSqlDatabase& master, const TextOf& textOf, DbError& error);

    const QList<LabelFieldDefinition>& definitions() const { return m_definitions; }
    const LabelFieldDefinition* definition(int number) const;
    // Sorted by their text: "07 - [ description ]".
    const QList<LabelChoice>& characterSets() const { return m_characterSets; }
    // In the table's order: "11-name | height".
    const QList<LabelChoice>& logoChoices() const { return m_logoChoices; }
    // "00" to "30".
    const QList<LabelChoice>& barcodeHeights() const { return m_barcodeHeights; }
    const LabelLogo* logo(int number) const;

    // The sample text of a LabelDef row: "#" and four digits name a text,
    // nothing shows "5".
    static QString sampleText(const QString& stored, const TextOf& textOf);
    // The index of the first choice whose number is value, else 0 (FindItem).
    static int FindItem(const QList<LabelChoice>& choices, int value);

private:
    bool loadDefinitions(const QSqlDatabase& system, const TextOf& textOf, DbError& error);
    bool loadCharacterSets(const QSqlDatabase& system, DbError& error);
    bool loadLogos(const QSqlDatabase& master, DbError& error);

    QList<LabelFieldDefinition> m_definitions;
    QList<LabelChoice> m_characterSets;
    QList<LabelChoice> m_logoChoices;
    QList<LabelChoice> m_barcodeHeights;
    QList<LabelLogo> m_logos;
};

} // namespace ruvo
