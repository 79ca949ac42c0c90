#include "SettingsFile.h"

#include "IniFile.h"
#include "MessageText.h"
#include "OptionBits.h"
#include "TextOps.h"

#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QSysInfo>
#include <charconv>

namespace ruvo {

namespace {

const QString General = QStringLiteral("General");
const QString Database = QStringLiteral("Database");
const QString Backup = QStringLiteral("Backup");

quint32 buttonFaceColor()
{
    QColor face(0xF0, 0xF0, 0xF0);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        face = QGuiApplication::palette().color(QPalette::Button);
    // Colours are stored the way the settings file holds them: red in the low byte.
    return quint32(face.red()) | quint32(face.green()) << 8 | quint32(face.blue()) << 16;
}

// A timing value of the driver. A value that is no number or lies outside
// its range takes the default and is recorded, so a typing error gives a
// warning instead of a driver that waits for weeks.
void readBounded(const IniFile& ini, WorkstationSettings& s, const QString& section, const QString& key,
                 int& value, int minimum, int maximum)
{
    const QString missing(QChar(1));
    const QString text = ini.read(section, key, missing);
    if (text == missing)
        return;
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?[0-9]"));
    const double read = leadingNumber(text);
    if (number.match(text).hasMatch() && read >= minimum && read <= maximum) {
        value = static_cast<int>(read);
        return;
    }
    s.rejectedSettings.append({section, key, text, minimum, maximum, value});
}

void readCommunication(const IniFile& ini, WorkstationSettings& s)
{
    const QString section = QStringLiteral("Communication");
    readBounded(ini, s, section, QStringLiteral("StartDelay"), s.startDelayMs, 1, 120000);
    readBounded(ini, s, section, QStringLiteral("CommandDelay"), s.commandDelayMs, 1, 60000);
    readBounded(ini, s, section, QStringLiteral("PollInterval"), s.pollIntervalMs, 1, 60000);
    readBounded(ini, s, section, QStringLiteral("StallLimit"), s.stallLimit, 1, 1000);
    readBounded(ini, s, section, QStringLiteral("GracePeriod"), s.gracePeriodMs, 0, 60000);
    readBounded(ini, s, section, QStringLiteral("AnswerLimit"), s.answerLimitS, 1, 3600);
}

} // namespace

QString rejectedSettingText(const RejectedSetting& rejected, const MessageText& text)
{
    return text(3300, {QStringLiteral("[%1] %2").arg(rejected.section, rejected.key), rejected.value,
                       QString::number(rejected.minimum), QString::number(rejected.maximum),
                       QString::number(rejected.used)});
}

bool WorkstationSettings::HasOption(qint64 mask) const
{
    return hasOption(static_cast<qint64>(flags), mask);
}

QString WorkstationSettings::settingsFilePath() const
{
    return ruvo::settingsFilePath(programFolder, computerName);
}

QString GetWorkstationName()
{
    QString name = QSysInfo::machineHostName().left(255);
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0)
        name.truncate(nul);
    // The name becomes a folder name; a host name never holds a separator, but
    // an odd one must not lead the file elsewhere.
    name.replace(u'/', u'_').replace(u'\\', u'_');
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("localhost");
    return name;
}

QString settingsFilePath(const QString& programFolder, const QString& computerName)
{
    return QDir(programFolder)
        .filePath(QStringLiteral("WS/%1/%2.ini").arg(computerName, QLatin1String(ProgramName)));
}

WorkstationSettings ReadSettings(const QString& programFolder, const QString& computerName)
{
    WorkstationSettings s;
    s.programFolder = TrimPath(QDir::toNativeSeparators(programFolder));
    s.computerName = computerName.isEmpty() ? GetWorkstationName() : computerName;
    const IniFile ini(s.settingsFilePath());

    s.dataFolder = ini.read(Database, QStringLiteral("Datapath"), QStringLiteral("?"));
    s.dataPathValid = !s.dataFolder.isEmpty() && !s.dataFolder.startsWith(u'?');
    s.serverEntry = ini.readWhole(Database, QStringLiteral("Server")).trimmed();
    readBounded(ini, s, Database, QStringLiteral("LockTimeout"), s.lockTimeoutS, 1,
                WorkstationSettings::MaxLockTimeoutS);

    s.ostracomPath = ini.read(General, QStringLiteral("OstracomPath"), QStringLiteral("?"));
    s.flags = leadingNumber(ini.read(General, QStringLiteral("Flags"), QStringLiteral("0")));
    // A language the program does not have would turn every text into a gap.
    readBounded(ini, s, General, QStringLiteral("Language"), s.language, 1, 9);
    s.position = ini.read(General, QStringLiteral("Position"), QStringLiteral("?"));
    s.comPort = leadingInt(ini.read(General, QStringLiteral("COM-Port"), QStringLiteral("1")));
    s.textMode = leadingInt(ini.read(General, QStringLiteral("Testmode"), QStringLiteral("0")));
    s.stdPort = leadingInt(ini.read(General, QStringLiteral("StdPort"), QStringLiteral("1")));
    s.ipAddress = ini.read(General, QStringLiteral("IP"));
    const auto color = static_cast<quint32>(leadingNumber(ini.read(
        General, QStringLiteral("bgColor"), QString::number(WorkstationSettings::DefaultHighlightColor))));
    s.highlightColor = color == 0 ? WorkstationSettings::DefaultHighlightColor : color;
    s.ansiCodePage =
        leadingInt(ini.read(General, QStringLiteral("AnsiCodePage"), QString::number(s.ansiCodePage)));
    s.oemCodePage =
        leadingInt(ini.read(General, QStringLiteral("OemCodePage"), QString::number(s.oemCodePage)));
    readCommunication(ini, s);
    s.paintProgram = ini.read(General, QStringLiteral("PaintProgram")).trimmed();
    s.systemDbPassword = ini.read(Database, QStringLiteral("Password"), s.systemDbPassword);
    s.lockedColor = buttonFaceColor();
    return s;
}

bool WriteSettings(const WorkstationSettings& s)
{
    IniFile ini(s.settingsFilePath());
    // One replacement of the whole file: a crash while saving leaves the old
    // settings, never a file that holds half of the new ones.
    QList<IniFile::Entry> entries{
        {General, QStringLiteral("Language"), signPadded(s.language)},
        {General, QStringLiteral("Flags"), signPadded(s.flags)},
        {General, QStringLiteral("COM-Port"), signPadded(s.comPort)},
        {General, QStringLiteral("StdPort"), signPadded(s.stdPort)},
        {General, QStringLiteral("IP"), s.ipAddress},
        {General, QStringLiteral("OstracomPath"), s.ostracomPath},
        {Database, QStringLiteral("Datapath"), s.dataFolder},
    };
    // A workstation that never chose a server keeps its file as it was.
    if (!s.serverEntry.isEmpty() || !ini.readWhole(Database, QStringLiteral("Server")).isEmpty())
        entries.append({Database, QStringLiteral("Server"), s.serverEntry});
    if (s.lockTimeoutS != WorkstationSettings::DefaultLockTimeoutS ||
        !ini.read(Database, QStringLiteral("LockTimeout")).isEmpty())
        entries.append({Database, QStringLiteral("LockTimeout"), QString::number(s.lockTimeoutS)});
    if (ini.write(entries))
        return true;
    // A new workstation has no folder of its own yet.
    QDir(s.programFolder).mkpath(QStringLiteral("WS/") + s.computerName);
    return ini.write(entries);
}

QString positionText(const QRectF& twips)
{
    // The shortest text that reads back to the same single-precision value.
    const auto number = [](qreal v) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v));
        return QString::fromLatin1(buffer, result.ptr - buffer);
    };
    return QStringList{number(twips.left()), number(twips.top()), number(twips.width()),
                       number(twips.height())}
        .join(QLatin1String(" , "));
}

bool SavePosition(const WorkstationSettings& settings, const QRectF& twips)
{
    return IniFile(settings.settingsFilePath())
        .write(General, QStringLiteral("Position"), positionText(twips));
}

int NextBackupNumber(const WorkstationSettings& settings)
{
    IniFile ini(settings.settingsFilePath());
    const int current = leadingInt(ini.read(Backup, QStringLiteral("NextNumber"), QStringLiteral("1")));
    const int next = current + 1 >= 100 ? 1 : current + 1;
    ini.write(Backup, QStringLiteral("NextNumber"), signPadded(next));
    return current;
}

} // namespace ruvo
