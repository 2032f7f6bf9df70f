/*
 * Times two pieces of work against each other, reads this process's memory figures from Linux's
 * /proc, and starts the program again as a child. compare reduces both series of times to medians.
 * startPeakMeasurement relies on statusBytes for the figure it returns. runChild blocks until the
 * child ends, then hands back its output.
 */
#include "harness.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace harness {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count averages the middle pair: {1, 2, 4, 9} gives (2 + 4) / 2 = 3.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Medians compare(int repetitions, const Run& ours, const Run& floor)
{
    ours();
    floor();
    std::vector<double> oursTimes, floorTimes;
    for (int i = 0; i < repetitions; ++i) {
        if (i % 2 == 0) {
            oursTimes.push_back(ours());
            floorTimes.push_back(floor());
        } else {
            floorTimes.push_back(floor());
            oursTimes.push_back(ours());
        }
    }
    return {median(oursTimes), median(floorTimes)};
}

std::int64_t statusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::size_t length = std::strlen(field);
    for (std::string line; std::getline(status, line);) {
        // The colon rules out longer names with the same beginning. The kernel counts in kB, so
        // "VmRSS: 2000 kB" gives 2048000.
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::int64_t(std::strtoll(line.c_str() + length + 1, nullptr, 10)) * 1024;
    }
    return 0;
}

std::int64_t startPeakMeasurement()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5"; // resets VmHWM (Linux 4.0 and later)
    clearRefs.flush();
    return statusBytes(clearRefs ? "VmRSS" : "VmHWM");
}

QByteArray runChild(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // -1 lifts the default limit of 30 seconds, which a long measurement could exceed.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        std::fprintf(stderr, "virdelon-bench: child %s failed (exit code %d)\n",
                     qPrintable(arguments.join(u' ')), child.exitCode());
        std::exit(1);
    }
    return child.readAllStandardOutput();
}

} // namespace harness
