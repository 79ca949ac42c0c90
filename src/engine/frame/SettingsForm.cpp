#include "SettingsForm.h"

#include "AppContext.h"
#include "base/OptionBits.h"
#include "base/SettingsFile.h"
#include "base/TextOps.h"
#include "store/DatabaseHandle.h"
#include "store/Databases.h"
#include "store/ServerAddress.h"
#include "store/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlRecord>

namespace ruvo {

namespace {

bool unset(const QString& path)
{
    return path.isEmpty() || path == QLatin1String("?");
}

// A folder as the settings file keeps it: one separator at the end, to which
// file names are appended. An empty box stays empty rather than becoming the
// root folder, so it reads back as "no data folder" instead of a valid one.
QString folderWithSeparator(const QString& text)
{
    const QString trimmed = TrimPath(text);
    return trimmed.isEmpty() ? QString() : QDir::toNativeSeparators(trimmed) + QDir::separator();
}

} // namespace

SettingsForm::SettingsForm(AppContext& context) : m_context(context) {}

QStringList SettingsForm::languageItems() const
{
    const BuiltInTexts& builtIn = m_context.texts().builtIn();
    QStringList items;
    for (int n = 1; n <= LanguageCount; ++n)
        items << signPadded(n) + QLatin1String(" - ") + builtIn.value(10 + n);
    return items;
}

QStringList SettingsForm::optionItems() const
{
    QStringList items;
    // A bit without a meaning is named by its value, not by a dash.
    for (int i = 0; i < OptionCount; ++i)
        items << (optionInUse(i) ? m_context.LoadText(1510 + i)
                                 : m_context.messages()(3604, {QString::number(1 << i)}));
    return items;
}

bool SettingsForm::optionInUse(int index)
{
    // Bits 2 to 256: text joining, commas, extra actions, resource editor,
    // article type, keyboard button, text numbers, several printers.
    return index >= 1 && index <= 8;
}

QString SettingsForm::languageNote(int languageBefore) const
{
    const int language = m_context.settings().language;
    if (language == languageBefore)
        return {};
    constexpr int Note = 3605;
    // The built-in table holds German, English and Dutch, 5000 numbers apart.
    const BuiltInTexts& builtIn = m_context.texts().builtIn();
    const int inChosen = Note + (language - 1) * 5000;
    return language <= 3 && builtIn.contains(inChosen) ? builtIn.value(inChosen) : m_context.LoadText(Note);
}

QStringList SettingsForm::interfaceItems() const
{
    return {m_context.LoadText(1533), m_context.LoadText(1535)};
}

SettingsForm::Values SettingsForm::load()
{
    WorkstationSettings& s = m_context.settings();
    if (s.stdPort == 2)
        s.stdPort = 1;
    if (unset(s.ostracomPath))
        s.ostracomPath = QDir::toNativeSeparators(QDir(s.programFolder).filePath(QStringLiteral("Ostracom")));

    Values v;
    v.languageIndex = qBound(0, s.language - 1, LanguageCount - 1);
    v.dataPath = unset(s.dataFolder) ? s.programFolder : s.dataFolder;
    v.ostracomPath = s.ostracomPath;
    v.options = FlagsToList(s.flags, OptionCount);
    v.interfaceIndex = s.stdPort == 3 ? 1 : 0;
    v.comPort = QString::number(s.comPort);
    v.ipAddress = s.ipAddress;
    v.serverEntry = s.serverEntry;
    v.lockTimeout = s.lockTimeoutS;
    return v;
}

QString SettingsForm::serverProblem(const QString& entry) const
{
    if (entry.trimmed().isEmpty())
        return {};
    return ServerAddress::parse(entry).describeProblem(m_context.messages());
}

bool SettingsForm::serverChanged() const
{
    const Databases& databases = m_context.databases();
    const QString running = databases.usesServer() ? databases.server().entry().trimmed() : QString();
    return m_context.settings().serverEntry != running;
}

std::optional<UserMessage> SettingsForm::refusal(const Values& values) const
{
    if (stdPortOfIndex(values.interfaceIndex) == 3 && values.ipAddress.trimmed().isEmpty())
        return UserMessage{UserMessage::Icon::Error, m_context.LoadText(1002), m_context.LoadText(1536)};
    if (const QString problem = serverProblem(values.serverEntry); !problem.isEmpty())
        return UserMessage{UserMessage::Icon::Error, m_context.LoadText(1002), problem};
    return std::nullopt;
}

SettingsForm::Values SettingsForm::SaveData(const Values& values, bool* ok, UserMessage* failure)
{
    WorkstationSettings& s = m_context.settings();
    Values shown = values;

    // By position, not by the leading number of the item's text: in a text
    // mode the items start with their text number instead.
    s.language = qBound(0, values.languageIndex, LanguageCount - 1) + 1;
    s.comPort = leadingInt(values.comPort);
    s.dataFolder = folderWithSeparator(values.dataPath);
    s.flags = ListToFlags(values.options);
    s.ostracomPath = folderWithSeparator(values.ostracomPath);
    s.stdPort = stdPortOfIndex(values.interfaceIndex);
    shown.ipAddress = NormalizeIP(values.ipAddress);
    s.ipAddress = shown.ipAddress.trimmed();
    // The settings file is plain text: an entry with a password is never
    // written, whoever calls this without asking refusal() first.
    const QString server = values.serverEntry.trimmed();
    const bool password = ServerAddress::parse(server).problem() == ServerAddress::Problem::Password;
    s.serverEntry = password ? QString() : server;
    s.lockTimeoutS = qBound(1, values.lockTimeout, int(WorkstationSettings::MaxLockTimeoutS));

    const bool written = WriteSettings(s);
    if (ok)
        *ok = written;
    if (!written && failure)
        *failure = {UserMessage::Icon::Error, m_context.LoadText(1002),
                    m_context.messages()(3600, {QDir::toNativeSeparators(s.settingsFilePath())})};

    const QString programFolder = s.programFolder;
    const QString computerName = s.computerName;
    s = ReadSettings(programFolder, computerName);
    // The wait applies at once, also to the connections open now.
    m_context.databases().setLockTimeout(s.lockTimeoutS);

    if (s.HasOption(Option::MultiPrinter))
        renameFirstPrinter();

    shown.dataPath = s.dataFolder;
    shown.ostracomPath = s.ostracomPath;
    shown.comPort = QString::number(s.comPort);
    shown.serverEntry = s.serverEntry;
    shown.lockTimeout = s.lockTimeoutS;
    return shown;
}

// A new installation names its only printer after the shop number it was
// delivered with; once several printers are served it gets a name that
// tells it apart, and an address still to be set.
void SettingsForm::renameFirstPrinter()
{
    Databases paths;
    paths.setPaths(m_context.settings().dataFolder, m_context.customerFolder());
    DatabaseHandle& shared = m_context.databases().master();
    DatabaseHandle own(QStringLiteral("settings-master"));
    DatabaseHandle* master = &shared;
    // On a server the master is the one the program runs on, never a file.
    if (shared.isServer() && !shared.isOpen())
        return;
    if (!shared.isServer() &&
        (!shared.isOpen() || QFileInfo(shared.path()) != QFileInfo(paths.master().path()))) {
        own.setPath(paths.master().path());
        if (!own.open())
            return;
        master = &own;
    }

    QSqlQuery row = Sql::select(master->db(), QStringLiteral("select * from FIL where storeno = ?"), {1});
    if (!row.next() || row.record().count() < 3 || row.value(1).toString() != QLatin1String("1450"))
        return;
    const QSqlRecord record = row.record();
    const QString name = Sql::quoteIdentifier(record.fieldName(1));
    const QString address = Sql::quoteIdentifier(record.fieldName(2));
    row.finish();
    Sql::exec(master->db(),
              QStringLiteral("update FIL set %1 = ?, %2 = ? where storeno = ? and %1 = ?").arg(name, address),
              {QStringLiteral("Drucker 1"), QStringLiteral("0.0.0.0"), 1, QStringLiteral("1450")});
}

QString SettingsForm::dataFolder() const
{
    return m_context.settings().dataFolder;
}

bool SettingsForm::dataFolderIsEmpty() const
{
    const WorkstationSettings& s = m_context.settings();
    if (!s.dataPathValid)
        return false;
    Databases paths;
    paths.setPaths(s.dataFolder, m_context.customerFolder());
    return !QFileInfo::exists(paths.master().path()) && !QFileInfo::exists(paths.system().path());
}

Installation::Result SettingsForm::createInstallation(const MessageSink& sink)
{
    const WorkstationSettings& s = m_context.settings();
    Installation installation(s.programFolder, s.computerName);
    installation.setCustomerFolder(m_context.customerFolder());
    installation.setMessageText(m_context.messages());
    installation.setStandInProgram(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ostracom")));
    return installation.create(false, sink);
}

} // namespace ruvo
