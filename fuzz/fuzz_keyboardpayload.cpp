// A key takes any plain text dropped on it, from any program: the payload
// reader must never crash, and what it accepts must fit a key row.
#include "designers/KeyboardPayload.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString payload = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<ruvo::KeyboardAssignment> assignment = ruvo::KeyboardPayload::parse(payload);
    if (!assignment)
        return 0;
    if (assignment->text.size() > ruvo::KeyboardAssignment::MaxText)
        std::abort();
    for (const QChar c : assignment->text) {
        if (c.category() == QChar::Other_Control)
            std::abort();
    }
    const qint64 article = assignment->article();
    if (article < 0 || article > 999999)
        std::abort();
    if (assignment->kind == ruvo::KeyboardAssignment::Kind::Article && article == 0)
        std::abort();
    return 0;
}
