/*
 * Maps a send mode to its record framing: the address only for RS232 and Ethernet, the printer's
 * code page for LBS always and for file export on request.
 */
#include "SendMode.h"

namespace ruvo {

RecordFormat RecordFormat::forMode(SendMode mode, const OemConverter* oemConverter, bool fileExportOem)
{
    switch (mode) {
    case SendMode::Rs232:
    case SendMode::Ethernet:
        return {true, nullptr};
    case SendMode::Lbs:
        return {false, oemConverter};
    case SendMode::FileExport:
        return {false, fileExportOem ? oemConverter : nullptr};
    }
    return {};
}

} // namespace ruvo
