/*
 * Converts each text to a key number in 1..105, stops at the first bad text, and keeps the numbers
 * already appended to keys.
 */
#include "KeyList.h"

namespace ruvo::cli {

bool parseKeys(const QStringList& texts, QList<int>& keys, CliEnvironment& env)
{
    for (const QString& key : texts) {
        bool ok = false;
        const int number = key.toInt(&ok);
        if (!ok || number < 1 || number > 105) {
            env.fail(env.text(3414, {key}));
            return false;
        }
        keys << number;
    }
    return true;
}

} // namespace ruvo::cli
