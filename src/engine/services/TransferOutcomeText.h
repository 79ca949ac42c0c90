#pragma once

#include "TransferOutcome.h"
#include "base/MessageText.h"

namespace ruvo {

// How the end of a transfer is told to the user: the transfer view and the
// command-line tool say it in the same words.
class TransferOutcomeText
{
public:
    // One sentence for how it ended: when done, the printer's answer, the
    // file written (exportPath given) or the records delivered; "nothing to
    // send"; otherwise why the transfer stopped.
    static QString ending(const TransferOutcome& outcome, const MessageText& text,
                          const QString& exportPath = {});
    // That the transfer log did not take the run; empty when it did.
    static QString logWarning(const TransferOutcome& outcome, const MessageText& text);
};

} // namespace ruvo
