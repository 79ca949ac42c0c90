#pragma once

#include <QString>

namespace ruvo {

class OemConverter;

// How the transfer file reaches the printer.
enum class SendMode
{
    Rs232,
    Lbs,
    Ethernet,
    FileExport
};

// How records are framed in the chosen mode: with the "00" printer address
// and 130 characters through the communication program, without it and 128
// characters for the LBS cable and data files; text fields in the printer's
// code page when oem is set.
struct RecordFormat
{
    bool withAddress = true;
    const OemConverter* oem = nullptr;

    int length() const { return withAddress ? 130 : 128; }
    QString prefix(const QString& code) const { return withAddress ? QStringLiteral("00") + code : code; }

    static RecordFormat forMode(SendMode mode, const OemConverter* oemConverter, bool fileExportOem = false);
};

// The key records always carry the address and 130 characters.
inline constexpr int KeyRecordLength = 130;

} // namespace ruvo
