/*
 * Turns a text number into the text shown. With the resource editor option it first asks the
 * STRINGS table; otherwise, or while that table was never reached, it reads the built-in table at
 * the language's offset. A found text gets its "^L" codes turned into line breaks and its
 * placeholders filled, and in the text modes the number is put in front. InitLanguage sets the
 * offset from the settings' language, so it must run before lookups.
 */
#include "TextLookup.h"

#include "base/OptionBits.h"
#include "base/TextOps.h"
#include "base/Version.h"
#include "store/DatabaseHandle.h"
#include "store/Sql.h"

#include <QSqlRecord>

namespace ruvo {

TextLookup::TextLookup(WorkstationSettings& settings, DatabaseHandle& resource, const BuiltInTexts& builtIn)
    : m_settings(settings), m_resource(resource), m_builtIn(builtIn)
{}

// Copies the language offset, the modes, the caption and the substitutions. The error and the
// cached state of the used column start anew.
TextLookup::TextLookup(const TextLookup& other, WorkstationSettings& settings, DatabaseHandle& resource)
    : m_settings(settings), m_resource(resource), m_builtIn(other.m_builtIn),
      m_languageOffset(other.m_languageOffset), m_resourceMode(other.m_resourceMode),
      m_builtInOnly(other.m_builtInOnly), m_appCaption(other.m_appCaption),
      m_substitutions(other.m_substitutions)
{}

void TextLookup::InitLanguage()
{
    // With a block of 10000 at key 2, language 2 gives an offset of 10000, so text 3650 is read at
    // key 13650.
    m_languageOffset = (m_settings.language - 1) * leadingInt(m_builtIn.value(2));
    m_settings.textMode = 0;
    m_settings.textMode = leadingInt(m_builtIn.value(3));
}

void TextLookup::setSubstitution(int index, const QString& value)
{
    // Indexes 1 .. 5 fill slots 0 .. 4; any other index is ignored.
    if (index >= 1 && index <= int(m_substitutions.size()))
        m_substitutions[index - 1] = value;
}

void TextLookup::setError(int number, const QString& description)
{
    m_errorNumber = number;
    m_errorDescription = description;
}

bool TextLookup::lookupResource(int number, QString& result)
{
    if (!m_resource.isOpen()) {
        m_resourceMode = m_resource.open();
        // When the database cannot be opened, m_resourceMode stays false and LoadText falls back
        // to the built-in table.
        if (!m_resourceMode) {
            setError(m_resource.lastError().number, m_resource.lastError().description);
            return false;
        }
    }
    // The start may have opened the database before the first lookup; its
    // texts count from then on all the same.
    m_resourceMode = true;
    DbError error;
    QSqlQuery query =
        Sql::select(m_resource.db(), QStringLiteral("select * from STRINGS where ID=?"), {number}, &error);
    if (error.isError()) {
        setError(error.number, error.description);
        return false;
    }
    // A number with no row leaves result as the caller set it and m_resourceMode true, so no
    // built-in text takes its place.
    if (!query.next())
        return false;
    // Column Ln holds language n; column 0 is the number.
    if (m_settings.language < 1 || m_settings.language >= query.record().count()) {
        setError(9, QStringLiteral("Subscript out of range"));
        return false;
    }
    result = query.value(m_settings.language).toString();
    return true;
}

QString TextLookup::LoadText(int number)
{
    // Cleared first, so %Err.Number and %Err.Description show only what this lookup's resource
    // step set.
    setError(0, {});
    QString result = QString::number(number);
    bool found = false;

    if (m_settings.HasOption(Option::ResourceEditor) && !m_builtInOnly)
        found = lookupResource(number, result);

    if (!m_resourceMode) {
        const int key = number + m_languageOffset;
        found = m_builtIn.contains(key);
        result = found ? m_builtIn.value(key) : QString::number(number);
    }

    // An empty stored or built-in text shows as its number, just as a missing one does.
    if (result.isEmpty())
        result = QString::number(number);

    // Placeholders are filled only in a found text, never in the bare number.
    if (found) {
        result.replace(QLatin1String("^L"), QLatin1String("\n "));
        if (result.contains(u'%'))
            result = fillPlaceholders(result);
    }

    // For example, number 3650 becomes "[3650] " followed by its text.
    if (m_settings.textMode != 0 || m_settings.HasOption(Option::ShowTextNumbers))
        result = QStringLiteral("[%1] ").arg(number) + result;

    if (m_settings.textMode == 2 && !m_resource.path().isEmpty())
        markUsed(number);
    return result;
}

QString TextLookup::fillPlaceholders(const QString& text) const
{
    QString result = text;
    result = ReplacePlaceholder(result, QStringLiteral("%AppCaption"), m_appCaption);
    result = ReplacePlaceholder(result, QStringLiteral("%App.Major"), QString::number(VersionMajor));
    result = ReplacePlaceholder(result, QStringLiteral("%App.Minor"), QString::number(VersionMinor));
    result = ReplacePlaceholder(result, QStringLiteral("%App.Revision"), QString::number(VersionRevision));
    result = ReplacePlaceholder(result, QStringLiteral("%Err.Number"), QString::number(m_errorNumber));
    result = ReplacePlaceholder(result, QStringLiteral("%Err.Description"), m_errorDescription);
    for (int i = 0; i < int(m_substitutions.size()); ++i)
        result = ReplacePlaceholder(result, QStringLiteral("%xF%1").arg(i + 1), m_substitutions[i]);
    return result;
}

void TextLookup::markUsed(int number)
{
    if (!m_resource.isOpen() && !m_resource.open())
        return;
    // Asked once per lookup object: 1 if STRINGS has a column named used (in any case), 0 if not.
    if (m_usedColumn < 0) {
        m_usedColumn = Sql::columnNames(m_resource.db(), QStringLiteral("STRINGS"))
                           .contains(QLatin1String("used"), Qt::CaseInsensitive);
    }
    if (m_usedColumn == 0)
        return;
    Sql::exec(m_resource.db(), QStringLiteral("update STRINGS set used = 1 where ID = ?"), {number});
}

} // namespace ruvo
