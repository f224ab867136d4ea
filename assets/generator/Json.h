#pragma once
// Reading the generator's hand-written JSON sources. Comments and trailing commas are allowed, and a
// source is checked strictly: a member of the wrong type or one nobody reads (usually a typo) is an
// error naming where it is, because the game would silently ignore it.
#include <rapidjson/document.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/scene/SceneDocument.h"

namespace assetgen {

struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

rapidjson::Document loadJsonFile(const std::string& path);
// A scene source (or a document written from one), read by the game's own reader in its strict mode;
// throws AssetError naming the file and the member at fault.
std::shared_ptr<const engine::SceneDocument> readSceneSource(const std::string& path);
// Pretty, stable text of a document: the same value always gives the same bytes.
std::string toJsonText(const rapidjson::Value& value);

// One JSON object being read; `where` names it in messages ("root/children[2]").
class JsonObject {
public:
    JsonObject(const rapidjson::Value& value, std::string where);

    bool has(const char* key) const { return value_.HasMember(key); }
    // The member, marked as read; null when absent.
    const rapidjson::Value* get(const char* key);
    const rapidjson::Value& require(const char* key);

    double number(const char* key, double fallback);
    double number(const char* key);
    int integer(const char* key, int fallback);
    bool boolean(const char* key, bool fallback);
    std::string string(const char* key, const std::string& fallback);
    std::string string(const char* key);
    // [a, b] of numbers.
    std::pair<double, double> pair(const char* key, std::pair<double, double> fallback);

    // Fails on members that were never read.
    void rejectUnknown() const;
    const std::string& where() const { return where_; }
    [[noreturn]] void fail(const std::string& message) const;

private:
    const rapidjson::Value& value_;
    std::string where_;
    std::set<std::string> read_;
};

bool isNumberPair(const rapidjson::Value& v);

}  // namespace assetgen
