#pragma once

#include <stdexcept>
#include <string>

// The one kind of error the exhibition raises: it carries a message in UTF-8 and unwinds out of
// the handler it happened in, up to the event guard, which shows it in the failure box.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& utf8Message) : std::runtime_error(utf8Message) {}
};
