#pragma once
// Opens web links with the desktop's opener (xdg-open), started directly with an argument list: no
// shell ever reads the link. Only http and https links are opened; the game hands over links from
// the publisher's app list, which is outside input.
#include <string>

namespace hosts {

// Starts the opener without waiting for it; false when the link is refused or the opener cannot be
// started.
bool openWebLink(const std::string& link);

// Opens a file the host itself wrote (an absolute path to a regular file) in the desktop's viewer for
// it, the same way; false when it is not one or the opener cannot be started.
bool openOwnFile(const std::string& path);

}  // namespace hosts
