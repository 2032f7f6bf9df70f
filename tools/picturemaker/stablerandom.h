#pragma once

#include <cstdint>
#include <string_view>

// Pseudo-random numbers from a fixed algorithm, so that a picture drawn from the same seed comes
// out the same on every run.
class StableRandom {
public:
    explicit StableRandom(std::uint64_t seed) : state_(seed) {}
    explicit StableRandom(std::string_view seedText) : state_(hash(seedText)) {}

    // FNV-1a: a stable text hash, unlike std::hash.
    static std::uint64_t hash(std::string_view text);

    std::uint64_t next();
    double uniform(); // in [0, 1)
    double between(double low, double high);
    int below(int bound); // in [0, bound)

private:
    std::uint64_t state_;
};
