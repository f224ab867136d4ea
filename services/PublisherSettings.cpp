/*
 * Keeps the build's settings behind accessors; the address and the parental gate can be changed
 * while running, the app code and package id cannot.
 */
#include "services/PublisherSettings.h"

#if !defined(QUILTORA_API_BASE_URL) || !defined(QUILTORA_APP_CODE) || !defined(QUILTORA_APP_PACKAGE_ID)
#error "the publisher build settings must be set by the build"
#endif
#ifndef QUILTORA_PARENTAL_GATE
#define QUILTORA_PARENTAL_GATE 0
#endif

namespace PublisherSettings {
namespace {
// Created at first use and never destroyed, so references stay valid until exit.
std::string& apiBaseUrl() {
    static auto* url = new std::string(QUILTORA_API_BASE_URL);
    return *url;
}
bool parentalGate = QUILTORA_PARENTAL_GATE;
}  // namespace

const std::string& getApiBaseUrl() {
    return apiBaseUrl();
}

// Drops every trailing slash, as endpoint paths bring their own. Requests already built keep the
// old address.
void setApiBaseUrl(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    apiBaseUrl() = std::move(url);
}

const std::string& getAppCode() {
    static const auto* code = new std::string(QUILTORA_APP_CODE);
    return *code;
}

const std::string& getAppPackageId() {
    static const auto* id = new std::string(QUILTORA_APP_PACKAGE_ID);
    return *id;
}

bool getParentalGate() {
    return parentalGate;
}

void setParentalGate(bool on) {
    parentalGate = on;
}
}  // namespace PublisherSettings
