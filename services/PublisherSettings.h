#pragma once
// The publisher's identifiers for this app and the address of its web service, compiled in from the
// build settings. The address can be replaced for a run (a local stand-in of the service).
#include <string>

namespace PublisherSettings {
// Scheme and host, no trailing slash: every endpoint path is appended to it.
const std::string& getApiBaseUrl();
void setApiBaseUrl(std::string url);
// One capital letter and seven digits, assigned by the publisher.
const std::string& getAppCode();
// The Android application id; also how the game finds itself in the publisher's app list.
const std::string& getAppPackageId();
// Whether every link out of the game first asks a question only an adult can answer (the build's
// QUILTORA_PARENTAL_GATE, off unless set; the desktop and headless hosts switch it on unless told
// not to).
bool getParentalGate();
void setParentalGate(bool on);
}  // namespace PublisherSettings
