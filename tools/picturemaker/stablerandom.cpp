/*
 * Turns a seed, or a text hashed to one, into a repeatable number sequence; each draw advances the
 * one state word, so the order of calls decides the values.
 */
#include "stablerandom.h"

std::uint64_t StableRandom::hash(std::string_view text)
{
    std::uint64_t value = 14695981039346656037ull;
    for (const char c : text) {
        // The cast gives bytes above 127 the same hash whether char is signed or not.
        value ^= static_cast<unsigned char>(c);
        value *= 1099511628211ull;
    }
    return value;
}

// SplitMix64
std::uint64_t StableRandom::next()
{
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double StableRandom::uniform()
{
    // The top 53 bits fill a double's precision exactly, so the largest result is 1 - 2^-53 and
    // never rounds up to 1.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double StableRandom::between(double low, double high)
{
    return low + (high - low) * uniform();
}

int StableRandom::below(int bound)
{
    return bound <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(bound));
}
