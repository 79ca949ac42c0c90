#pragma once

#include "WorkstationSettings.h"

#include <QRectF>

namespace ruvo {

class MessageText;

// The program name in file names, shared by the editor and the command-line tool.
inline constexpr char ProgramName[] = "ruvo";

QString GetWorkstationName();

// Path of the settings file of computerName below programFolder.
QString settingsFilePath(const QString& programFolder, const QString& computerName);

// Reads the whole settings file below programFolder; missing values take
// their defaults. The computer name is read from the system unless given.
WorkstationSettings ReadSettings(const QString& programFolder, const QString& computerName = {});

// The warning for a value that was out of range, in the user's language.
QString rejectedSettingText(const RejectedSetting& rejected, const MessageText& text);

// Writes the keys the settings dialog edits, creating WS/{computer name}
// when needed, in one replacement of the file. False when the file could not
// be written; the old file is then left as it was.
bool WriteSettings(const WorkstationSettings& settings);

// "Left , Top , Width , Height" of a window in twips.
QString positionText(const QRectF& twips);
bool SavePosition(const WorkstationSettings& settings, const QRectF& twips);

// Returns the backup number to use now and stores the next one (1 .. 99).
int NextBackupNumber(const WorkstationSettings& settings);

} // namespace ruvo
