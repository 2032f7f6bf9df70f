#include "pictures/drawingrule.h"

#include <cstdint>

namespace drawingrule {

QRect destination(QSize picture, QSize box)
{
    const std::int32_t pw = picture.width(), ph = picture.height();
    const std::int32_t bw = box.width(), bh = box.height();
    std::int32_t w = pw, h = ph;
    if ((pw > bw || ph > bh) && pw > 0 && ph > 0) {
        // 64-bit products: a 65535-pixel side times another overflows 32 bits, the result fits.
        w = bw;
        h = std::int32_t(std::int64_t(ph) * w / pw);
        if (h > bh) {
            h = bh;
            w = std::int32_t(std::int64_t(pw) * h / ph);
        }
    }
    return QRect(0, 0, w, h);
}

} // namespace drawingrule
