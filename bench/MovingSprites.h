#pragma once
// The sprite benchmarks' shared workload: where sprite i of many small moving ones is in a frame,
// so that the engine and its peer draw the very same picture.
#include <cstdint>

#include "bench/HeadlessContext.h"

namespace bench {

constexpr int kMovingSide = 8;

struct MovingPoint {
    float x, y;
};

inline MovingPoint movingPointAt(int i, int frame) {
    uint32_t h = uint32_t(i) * 2654435761u;
    float x = float(h % uint32_t(kWidth)), y = float((h >> 11) % uint32_t(kHeight));
    float vx = float(int(h >> 5) % 7 - 3), vy = float(int(h >> 9) % 7 - 3);
    auto wrap = [](float v, int size) {
        float r = v - float(size) * float(int(v / float(size)));
        return r < 0 ? r + float(size) : r;
    };
    return {wrap(x + vx * float(frame), kWidth), wrap(y + vy * float(frame), kHeight)};
}

}  // namespace bench
