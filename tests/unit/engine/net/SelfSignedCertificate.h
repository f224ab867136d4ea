#pragma once
// A certificate for 127.0.0.1 that no authority signed, with its key, as PEM files.
#include <filesystem>

namespace engine::testing {

void writeSelfSignedCertificate(const std::filesystem::path& certificate, const std::filesystem::path& key);

}  // namespace engine::testing
