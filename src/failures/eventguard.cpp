/*
 * Rethrows the exception being handled to tell its type, then reports its message, or a fixed text
 * for other types.
 */
#include "failures/eventguard.h"

#include "failures/failure.h"
#include "failures/failurereport.h"

#include <exception>
#include <new>

namespace eventguard {

void reportCurrentException() noexcept
{
    try {
        throw;
    } catch (const std::exception& error) {
        failurereport::report(error.what());
    } catch (...) {
        failurereport::report("Unknown failure");
    }
}

} // namespace eventguard
