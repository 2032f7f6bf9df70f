#pragma once

// A small harness: ours and its floor run side by side, their medians compared, and the memory
// figures of this process and of its child processes.

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace harness {

// One repetition; returns the seconds of the part that is measured, so that set-up and tear-down
// can stay outside the clock.
using Run = std::function<double()>;

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A Run that times all of `body`.
template <typename Body> Run timed(Body body)
{
    return [body]() mutable {
        const auto start = Clock::now();
        body();
        return secondsSince(start);
    };
}

double median(std::vector<double> values);

struct Medians {
    double ours = 0, floor = 0; // seconds
    double ratio() const { return ours / floor; }
};

// One untimed warm-up of each, then `repetitions` of each, interleaved and alternating which of
// the two goes first, so that drift (clock, caches, the heap) falls on both alike.
Medians compare(int repetitions, const Run& ours, const Run& floor);

// A figure of /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 when it cannot be read.
std::int64_t statusBytes(const char* field);

// Lowers this process's peak resident size (VmHWM) to its current one and returns that, the
// baseline of a peak measured next. Where the kernel does not allow it, returns the peak so far.
std::int64_t startPeakMeasurement();

// Runs this program again with `arguments` and returns what it wrote to its standard output.
// Exits the benchmark when the child fails.
QByteArray runChild(const QStringList& arguments);

} // namespace harness
