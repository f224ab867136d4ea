/*
 * Loads JSON into a rapidjson document, reads it through JsonObject, and writes values back as
 * text. JsonObject's typed readers all go through get, which records each key it finds;
 * rejectUnknown then compares that record with the members present, so it belongs after the last
 * read. Optional readers return the fallback only when a member is absent, and a wrong type
 * throws.
 */
#include "assets/generator/Json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>

#include "assets/generator/Files.h"

namespace assetgen {

rapidjson::Document loadJsonFile(const std::string& path) {
    std::string text = readFile(path);
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        auto offset = doc.GetErrorOffset();
        auto line = 1 + std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n');
        throw AssetError(path + ":" + std::to_string(line) + ": " +
                         rapidjson::GetParseError_En(doc.GetParseError()));
    }
    return doc;
}

std::shared_ptr<const engine::SceneDocument> readSceneSource(const std::string& path) {
    std::string error;
    auto scene = engine::parseSceneDocument(readFile(path), error, engine::SceneReadMode::Strict);
    if (!scene) throw AssetError(path + ": " + error);
    return scene;
}

std::string toJsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    // Arrays stay on one line while objects are indented by two spaces.
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool isNumberPair(const rapidjson::Value& v) {
    return v.IsArray() && v.Size() == 2 && v[0].IsNumber() && v[1].IsNumber();
}

// Only a reference to the value is kept, so the document it belongs to must outlive this object.
JsonObject::JsonObject(const rapidjson::Value& value, std::string where)
    : value_(value), where_(std::move(where)) {
    if (!value_.IsObject()) fail("must be an object");
}

void JsonObject::fail(const std::string& message) const {
    throw AssetError(where_ + ": " + message);
}

// An absent key is not recorded, which does no harm because rejectUnknown walks the members that
// exist. The pointer refers into the document.
const rapidjson::Value* JsonObject::get(const char* key) {
    auto it = value_.FindMember(key);
    if (it == value_.MemberEnd()) return nullptr;
    read_.insert(key);
    return &it->value;
}

const rapidjson::Value& JsonObject::require(const char* key) {
    const auto* v = get(key);
    if (!v) fail(std::string("\"") + key + "\" is missing");
    return *v;
}

double JsonObject::number(const char* key, double fallback) {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!v->IsNumber()) fail(std::string("\"") + key + "\" must be a number");
    return v->GetDouble();
}

double JsonObject::number(const char* key) {
    require(key);
    // The 0 is never returned, because require has already thrown if the member is absent.
    return number(key, 0);
}

int JsonObject::integer(const char* key, int fallback) {
    const auto* v = get(key);
    if (!v) return fallback;
    // IsInt also refuses a whole number written as 5.0, and one too large for an int, such as
    // 3000000000.
    if (!v->IsInt()) fail(std::string("\"") + key + "\" must be an integer");
    return v->GetInt();
}

bool JsonObject::boolean(const char* key, bool fallback) {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!v->IsBool()) fail(std::string("\"") + key + "\" must be true or false");
    return v->GetBool();
}

std::string JsonObject::string(const char* key, const std::string& fallback) {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!v->IsString()) fail(std::string("\"") + key + "\" must be a string");
    // Passing the length keeps a string that contains a null character whole.
    return {v->GetString(), v->GetStringLength()};
}

std::string JsonObject::string(const char* key) {
    require(key);
    return string(key, "");
}

std::pair<double, double> JsonObject::pair(const char* key, std::pair<double, double> fallback) {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!isNumberPair(*v)) fail(std::string("\"") + key + "\" must be [number, number]");
    return {(*v)[0].GetDouble(), (*v)[1].GetDouble()};
}

// Testing a member with has does not mark it as read, so a member that is only tested is still
// reported here.
void JsonObject::rejectUnknown() const {
    for (auto it = value_.MemberBegin(); it != value_.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        if (!read_.count(key)) fail("unknown member \"" + key + "\"");
    }
}

}  // namespace assetgen
