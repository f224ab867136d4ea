#pragma once
// The one headless 1080 × 1920 render context the benchmarks of a process share.
#include <cstdlib>
#include <memory>

#include "engine/render/RenderContext.h"

namespace bench {

constexpr int kWidth = 1080, kHeight = 1920;

inline engine::RenderContext& headlessContext() {
    static std::unique_ptr<engine::RenderContext> shared = [] {
        engine::RenderContextOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.headless = true;
        return engine::RenderContext::create(options);
    }();
    if (!shared) std::abort();
    return *shared;
}

}  // namespace bench
