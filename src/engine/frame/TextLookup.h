#pragma once

#include "base/BuiltInTexts.h"
#include "base/WorkstationSettings.h"

#include <array>

namespace ruvo {

class DatabaseHandle;

// Turns text numbers into the user's language: from the built-in table, or,
// with the resource editor option, from the STRINGS table that translators
// edit; fills in the placeholders and marks texts in the test modes.
class TextLookup
{
public:
    TextLookup(WorkstationSettings& settings, DatabaseHandle& resource,
               const BuiltInTexts& builtIn = BuiltInTexts::shipped());
    // The same lookup over other settings and another resource connection,
    // for work on a thread of its own (a connection serves one thread).
    TextLookup(const TextLookup& other, WorkstationSettings& settings, DatabaseHandle& resource);

    // Language offset from the settings' language; the text mode at start.
    void InitLanguage();

    QString LoadText(int number);

    void setAppCaption(const QString& caption) { m_appCaption = caption; }
    // The shared substitution texts %xF1 .. %xF5 (index 1 .. 5).
    void setSubstitution(int index, const QString& value);

    bool resourceMode() const { return m_resourceMode; }
    // When the resource database had to be created during this start, texts
    // keep coming from the built-in table until the next start.
    void keepBuiltInForThisRun() { m_builtInOnly = true; }

    int languageOffset() const { return m_languageOffset; }
    const BuiltInTexts& builtIn() const { return m_builtIn; }

private:
    bool lookupResource(int number, QString& result);
    QString fillPlaceholders(const QString& text) const;
    void markUsed(int number);
    void setError(int number, const QString& description);

    WorkstationSettings& m_settings;
    DatabaseHandle& m_resource;
    const BuiltInTexts& m_builtIn;
    int m_languageOffset = 0;
    bool m_resourceMode = false;
    bool m_builtInOnly = false;
    QString m_appCaption;
    std::array<QString, 5> m_substitutions;
    int m_usedColumn = -1; // -1 not known yet, 0 missing, 1 present
    int m_errorNumber = 0;
    QString m_errorDescription;
};

} // namespace ruvo
