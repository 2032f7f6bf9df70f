/*
 * Paints a synthetic picture in memory and hands it to JpegWriter as a finished JPEG. Each pixel
 * is computed from its position, the size and the seed alone, so the same arguments give the same
 * samples. The scene writes RGB row by row into one buffer; gray and CMYK are converted from that
 * buffer, so all three show the same picture. The shorter make() only fills in settings and passes
 * them to the longer one, which does the work.
 */
#include "photographs.h"

#include "jpegwriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace photographs {
namespace {

// Hashes a position and seed to 32 bits. The arithmetic is unsigned because it relies on wrapping
// around on overflow.
std::uint32_t mix(std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// A value in [-1, 1] that varies smoothly over cells of `cell` pixels.
float valueNoise(int x, int y, int cell, std::uint32_t seed)
{
    // With cell 12, x = 30 lies in cell 2, halfway across (fx = 0.5). cell must not be zero, and x
    // and y must not be negative.
    const int cx = x / cell, cy = y / cell;
    const float fx = float(x % cell) / float(cell), fy = float(y % cell) / float(cell);
    // Corners are hashed by their grid position, so neighbouring cells share them and the blend
    // has no seams. The low 16 bits, 0 to 65535, map to -1 to 1.
    auto corner = [&](int i, int j) {
        return float(mix(std::uint32_t(cx + i), std::uint32_t(cy + j), seed) & 0xffff) / 32767.5f -
               1.0f;
    };
    const float top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * fx;
    const float bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * fx;
    return top + (bottom - top) * fy;
}

unsigned char clamp8(float v)
{
    // The clamp has to come before the cast, since converting an out-of-range float to unsigned
    // char is undefined. Fractions are cut off, not rounded.
    return static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f));
}

// One row of RGB samples of the photograph.
class Scene {
public:
    Scene(QSize size, unsigned seed) : width_(size.width()), height_(size.height()), seed_(seed)
    {
        const float hues[][3] = {{150, 24, 30}, {20, 60, 120}, {30, 100, 50}, {200, 190, 170}};
        // Seeds 1 and 5 share a body colour but still differ in texture and grain, which use the
        // whole seed.
        const auto& hue = hues[seed % 4];
        std::copy(hue, hue + 3, body_);
        // The texture's cells scale with the picture, as a subject's detail does.
        cell_ = std::max(4, height_ / 90);
    }

    // Writes width_ * 3 bytes at rgb. Later shapes overwrite earlier ones, so the wheels must
    // follow the body.
    void row(int y, unsigned char* rgb) const
    {
        const float h = float(height_), w = float(width_);
        const float fy = float(y) / h;
        for (int x = 0; x < width_; ++x, rgb += 3) {
            const float fx = float(x) / w;
            float c[3];
            if (fy < 0.55f) { // sky, lighter towards the horizon
                c[0] = 110 + 70 * fy;
                c[1] = 150 + 60 * fy;
                c[2] = 210 + 20 * fy;
            } else { // ground
                c[0] = 95 - 20 * fy;
                c[1] = 85 - 15 * fy;
                c[2] = 70 - 10 * fy;
            }
            // The car's body: an ellipse shaded from its top edge down.
            const float ex = (fx - 0.5f) / 0.34f, ey = (fy - 0.58f) / 0.15f;
            const float body = ex * ex + ey * ey;
            if (body < 1.0f) {
                // ey runs from -1 at the top of the ellipse to 1 at the bottom, so shade falls
                // from 1.25 to 0.65.
                const float shade = 1.25f - 0.6f * (ey + 1.0f) / 2.0f;
                const float glint = std::abs(ey + 0.45f) < 0.04f ? 70.0f : 0.0f;
                for (int i = 0; i < 3; ++i)
                    c[i] = body_[i] * shade + glint;
            }
            // Two wheels with a lighter rim.
            for (const float wx : {0.33f, 0.67f}) {
                // Scaling by w / h measures dx in picture heights, like dy, which keeps the wheels
                // round at any aspect ratio.
                const float dx = (fx - wx) * w / h, dy = fy - 0.71f;
                const float r = std::sqrt(dx * dx + dy * dy);
                if (r < 0.075f) {
                    const float tone = r < 0.035f ? 170.0f : 28.0f;
                    c[0] = c[1] = c[2] = tone;
                }
            }
            // Adds up to 25 either way, equally to all three channels, so it changes brightness
            // rather than hue.
            const float texture = 18.0f * valueNoise(x, y, cell_, seed_) +
                                  7.0f * valueNoise(x, y, std::max(2, cell_ / 6), seed_ + 1);
            // One hash serves all three channels: five bits from each of its low three bytes,
            // giving -16 to 15 apiece.
            const std::uint32_t grain = mix(std::uint32_t(x), std::uint32_t(y), seed_ + 2);
            for (int i = 0; i < 3; ++i)
                rgb[i] = clamp8(c[i] + texture + float(int((grain >> (8 * i)) & 31) - 16));
        }
    }

private:
    int width_, height_;
    std::uint32_t seed_;
    float body_[3];
    int cell_;
};

} // namespace

QSize ofMegapixels(double megapixels)
{
    auto to16 = [](double v) { return std::max(16, int(std::lround(v / 16.0)) * 16); };
    // At 3:2 the area is width² * 2 / 3, hence the factor 1.5. For 12 megapixels, 4242.6 rounds to
    // 4240, and the height taken from that is 2832.
    const int width = to16(std::sqrt(megapixels * 1e6 * 1.5));
    return {width, to16(width * 2.0 / 3.0)};
}

QByteArray make(QSize size, unsigned seed, Coding coding, Components components)
{
    // libjpeg's defaults but for the quality.
    JpegWriter::Settings settings;
    settings.quality = 90;
    settings.optimizeCoding = false;
    settings.progressive = coding == Coding::Progressive;
    return make(size, seed, components, settings);
}

QByteArray make(QSize size, unsigned seed, Components components,
                const JpegWriter::Settings& settings)
{
    const Scene scene(size, seed);
    const qsizetype bytesPerLine = qsizetype(size.width()) * 3;
    std::vector<unsigned char> rgb(std::size_t(bytesPerLine) * std::size_t(size.height()));
    for (int y = 0; y < size.height(); ++y)
        scene.row(y, rgb.data() + y * bytesPerLine);

    JpegWriter::Input input = JpegWriter::Input::Rgb;
    qsizetype samplesPerLine = bytesPerLine;
    std::vector<unsigned char> samples;
    // For Colour, samples stays empty, and the encode call below takes that as the sign to use
    // rgb.
    if (components != Components::Colour) {
        const int perPixel = components == Components::Gray ? 1 : 4;
        input = components == Components::Gray ? JpegWriter::Input::Gray : JpegWriter::Input::Cmyk;
        samplesPerLine = qsizetype(size.width()) * perPixel;
        samples.resize(std::size_t(samplesPerLine) * std::size_t(size.height()));
        for (std::size_t pixel = 0; pixel < rgb.size() / 3; ++pixel) {
            const unsigned char* in = rgb.data() + 3 * pixel;
            unsigned char* out = samples.data() + perPixel * pixel;
            if (perPixel == 1) {
                // The weights add up to 1000, so white stays 255; (150, 24, 30) gives 62.
                out[0] =
                    static_cast<unsigned char>((299 * in[0] + 587 * in[1] + 114 * in[2]) / 1000);
            } else {
                for (int i = 0; i < 3; ++i)
                    out[i] = static_cast<unsigned char>(255 - in[i]);
                out[3] = 0;
            }
        }
    }
    QString error;
    const QByteArray bytes = JpegWriter::encode(samples.empty() ? rgb.data() : samples.data(),
                                                samplesPerLine, size, input, settings, &error);
    // An empty result counts as failure and ends the program with status 2, so callers need not
    // check for one.
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "virdelon-bench: libjpeg cannot encode: %s\n", qPrintable(error));
        std::exit(2);
    }
    return bytes;
}

} // namespace photographs
