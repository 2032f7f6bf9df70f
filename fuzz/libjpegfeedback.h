#pragma once

#include <cstddef>

// Debian's libjpeg-turbo is not built with coverage instrumentation, so libFuzzer sees nothing of
// what happens inside it. This decodes the input once more with libjpeg directly, at 1/8 scale,
// and tells libFuzzer, through its extra counters, what libjpeg did: every trace, warning and
// error message it raised, in which stage, and the shape of the frame. Inputs that make libjpeg
// say something new are then kept and worked on like inputs that reach new code of ours.
namespace libjpegfeedback {

void observe(const unsigned char* data, std::size_t size);

} // namespace libjpegfeedback
