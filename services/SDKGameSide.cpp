/*
 * Keeps the one installed game side in a function-local owner; current() lends a plain pointer,
 * null until install() has run.
 */
#include "services/SDKGameSide.h"

namespace {
std::unique_ptr<SDKGameSide>& installed() {
    static auto* side = new std::unique_ptr<SDKGameSide>();  // never destroyed, like the managers
    return *side;
}
}  // namespace

void SDKGameSide::install(std::unique_ptr<SDKGameSide> side) {
    installed() = std::move(side);
}

SDKGameSide* SDKGameSide::current() {
    return installed().get();
}
