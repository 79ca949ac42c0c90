/*
 * Holds the look of the HTML reports as an ordered list of key/value pairs, laid out in the order
 * of the Keys table. open() reads each key from the ini file with its default, applyRules() puts
 * out-of-range numbers back to their defaults and clamps the padding, and save() writes every pair
 * back with a ReportsSetup marker. Keys are matched without regard to case, and every stored value
 * is cut to IniFile::MaxValueLength.
 */
#include "ReportSettings.h"

#include "base/IniFile.h"
#include "base/SettingsFile.h"
#include "base/TextOps.h"

#include <QDir>

namespace ruvo {

namespace {

struct Key
{
    const char* name;
    const char* fallback; // nullptr: computed
};

// The keys in the order the file lists them.
constexpr Key Keys[] = {
    {"WebDirectory", nullptr},
    {"WebFilename", "WebReport.htm"},
    {"ReportTitle", "Web Report"},
    {"ReportSubtitle", "Created by RUVO"},
    {"PageTitle", "Web Report"},
    {"PageBackground", "#FFFFFF"},
    {"PageLogo", ""},
    {"PageFont", "Verdana"},
    {"PageHeight", "60"},
    {"PageHeightL", "45"},
    {"TableColor", "#C0C0C0"},
    {"TableShadowColor", "#D5F5D5"},
    {"TableTextColor", "#FFFFFF"},
    {"TableWidth", "670"},
    {"TableWidthL", "980"},
    {"TableCellPadding", "3"},
    {"TableCellSpacing", "0"},
    {"TableBorder", "0"},
    {"FooterString", "RUVO - list report"},
    {"IndexTitle", "Reports Index"},
};

// Numbers that end up in the page layout, with the range a page can use.
struct Bound
{
    const char* name;
    int minimum;
    int maximum;
};
// The default of each name here is taken from Keys, so a name added here needs a matching entry
// there.
constexpr Bound Bounds[] = {
    {"PageHeight", 1, 1000},   {"PageHeightL", 1, 1000},     {"TableWidth", 1, 10000},
    {"TableWidthL", 1, 10000}, {"TableCellSpacing", 0, 100}, {"TableBorder", 0, 100},
};

QString fallbackOf(const Key& key, const QString& home)
{
    if (key.fallback)
        return QString::fromLatin1(key.fallback);
    // Only WebDirectory has no fixed default: the home's Reports folder with a trailing separator,
    // in the platform's separators.
    return QDir::toNativeSeparators(home + QStringLiteral("/Reports/"));
}

} // namespace

ReportSettings::ReportSettings(QString home) : m_home(std::move(home)) {}

QString ReportSettings::filePath(const QString& home)
{
    return home + u'/' + QString::fromLatin1(ProgramName) + QStringLiteral("Rep.ini");
}

ReportSettings ReportSettings::defaults(const QString& home)
{
    ReportSettings settings(home);
    // The defaults are neither checked against Bounds nor written to the file.
    for (const Key& key : Keys)
        settings.m_values.append({QString::fromLatin1(key.name), fallbackOf(key, home)});
    return settings;
}

ReportSettings ReportSettings::open(const QString& home, QString* writeError)
{
    ReportSettings settings(home);
    const IniFile file(filePath(home));
    const QString section = QString::fromLatin1(Section);
    for (const Key& key : Keys) {
        const QString name = QString::fromLatin1(key.name);
        // A key absent from the file takes its fallback, so the list always holds every key in
        // Keys order.
        settings.m_values.append({name, file.read(section, name, fallbackOf(key, home))});
    }
    settings.applyRules();
    QString error;
    // The file is written even when nothing changed; a failed write leaves the values read in
    // place.
    if (!settings.save(&error) && writeError)
        *writeError = error;
    return settings;
}

void ReportSettings::applyRules()
{
    const QString section = QString::fromLatin1(Section);
    for (const Bound& bound : Bounds) {
        const QString name = QString::fromLatin1(bound.name);
        const QString text = value(name).trimmed();
        bool ok = false;
        const int number = text.toInt(&ok);
        // The text is trimmed before parsing, so " 45 " passes, while "45px" or a PageHeight of
        // "0" (below 1) is replaced by the default "60".
        if (ok && number >= bound.minimum && number <= bound.maximum)
            continue;
        QString fallback;
        for (const Key& key : Keys)
            if (name == QLatin1String(key.name))
                fallback = QString::fromLatin1(key.fallback);
        // Kept with the text as read and the default as a number, so the caller can report what
        // was replaced.
        m_rejected.append({section, name, text, bound.minimum, bound.maximum, fallback.toInt()});
        setValue(name, fallback);
    }
    // A padding above four would leave too few rows on a page; it is written
    // back as four so that the file shows what the reports use.
    const int padding = std::clamp(leadingInt(value(QStringLiteral("TableCellPadding"))), 0, MaxPadding);
    // Example: a padding of "7" is stored as "4", and "-2" as "0".
    setValue(QStringLiteral("TableCellPadding"), QString::number(padding));
}

QString ReportSettings::value(const QString& key) const
{
    // A linear search that returns the first match; an unknown key gives an empty string, which
    // the int getters turn into 0.
    for (const auto& [name, value] : m_values)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

void ReportSettings::setValue(const QString& key, const QString& value)
{
    for (auto& [name, current] : m_values)
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            current = value.left(IniFile::MaxValueLength);
            return;
        }
    // A key not yet present is added at the end and is saved after all the known keys.
    m_values.append({key, value.left(IniFile::MaxValueLength)});
}

bool ReportSettings::save(QString* error) const
{
    const QString section = QString::fromLatin1(Section);
    QList<IniFile::Entry> entries;
    for (const auto& [name, value] : m_values)
        entries.append({section, name, value});
    // The marker is written on every save but is never held in m_values.
    entries.append({section, QStringLiteral("ReportsSetup"), QStringLiteral("1")});
    IniFile file(filePath(m_home));
    if (file.write(entries))
        return true;
    if (error)
        *error = QDir::toNativeSeparators(file.path());
    return false;
}

int ReportSettings::rowsPerPage() const
{
    // Example: height 60 with padding 3 gives 60 - 18 = 42 rows; height 20 with padding 4 gives
    // -4, raised to 1.
    return std::max(1, pageHeight() - 6 * cellPadding());
}

} // namespace ruvo
