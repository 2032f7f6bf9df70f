#pragma once

#include <utility>

namespace eventguard {

// Hands the exception being handled to the failure report. Must be called from inside a catch
// block.
void reportCurrentException() noexcept;

// Runs one piece of the program's code that Qt calls into (a click binding, an event method) and
// hands any failure escaping it to the failure report, so that no exception ever unwinds through
// Qt's own frames.
template <typename Body> void run(Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        reportCurrentException();
    }
}

// The same, for event methods that must answer whether they handled the event: a failed one
// answers `onFailure`.
template <typename Body> bool runHandled(Body&& body, bool onFailure) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        reportCurrentException();
        return onFailure;
    }
}

} // namespace eventguard
