#pragma once

#include "store/DbError.h"

namespace ruvo {

// How the save of a designer or of the record editor ended. Anything but
// Saved leaves the database as it was and the document changed.
struct SaveOutcome
{
    enum class Status
    {
        Saved,
        Refused,          // a check failed before anything was written
        ChangedElsewhere, // saved elsewhere since it was read: ask, then save with overwrite
        Failed            // the database refused; error says why
    };

    Status status = Status::Saved;
    int refusal = 0; // text number of the failed check
    DbError error;

    bool ok() const { return status == Status::Saved; }

    static SaveOutcome refused(int textNumber) { return {Status::Refused, textNumber, {}}; }
    static SaveOutcome changedElsewhere() { return {Status::ChangedElsewhere, 0, {}}; }
    static SaveOutcome failed(const DbError& why) { return {Status::Failed, 0, why}; }
};

} // namespace ruvo
