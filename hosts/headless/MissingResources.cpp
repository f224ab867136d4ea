/*
 * Prints the missing names whether or not the run is strict; `strict` only adds the closing count
 * and makes the result false.
 */
#include "hosts/headless/MissingResources.h"

#include "engine/core/Resources.h"

namespace hosts {

bool reportMissingResources(bool strict, std::ostream& out) {
    const auto& missing = engine::Resources::instance().getMissing();
    for (const auto& name : missing)
        out << "missing resource: " << name << '\n';
    if (missing.empty() || !strict) return true;
    out << "--strict-assets: " << missing.size() << " missing resource(s) fail the run\n";
    return false;
}

}  // namespace hosts
