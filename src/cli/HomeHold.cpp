/*
 * Takes the editor's instance lock, then the exchange lock, and stops at the first one that fails,
 * naming its holder.
 */
#include "HomeHold.h"

#include "frame/InstanceLock.h"
#include "printer/ExchangeLock.h"

namespace ruvo::cli {

bool holdHomeAndExchange(CliEnvironment& env, InstanceLock& editor, ExchangeLock& transfer)
{
    if (!editor.acquire()) {
        env.fail(env.text(3898, editor.holder()));
        return false;
    }
    if (!transfer.tryLock()) {
        env.fail(env.text(3116, transfer.holder()));
        return false;
    }
    return true;
}

} // namespace ruvo::cli
