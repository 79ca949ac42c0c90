#pragma once

#include <QString>

namespace ruvo {

// A copy of an SQLite database that is whole even while the program or
// another one writes to it: SQLite's online backup reads a consistent
// state, the copy is checked with integrity_check and appears under its
// name only when it passed.
class DatabaseCopy
{
public:
    struct Result
    {
        bool ok = false;
        QString error; // why there is no good copy
    };

    enum class Verify
    {
        Yes,
        No, // only for measuring the copy alone
    };

    // Copies source into target (replacing a file of that name). The copy is
    // made under a temporary name in target's folder first.
    static Result copy(const QString& source, const QString& target, Verify verify = Verify::Yes);

    // Opens path read-only and runs integrity_check; the first complaint, or
    // empty when the database is sound.
    static QString check(const QString& path);
};

} // namespace ruvo
