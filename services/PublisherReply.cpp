#include "services/PublisherReply.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace PublisherReply {

namespace {
// Stands for a number too large for a double. Any text could come from the service, so one sent as
// this string only drops its own entry.
constexpr char kMarker[] = "\0unreadable number";
constexpr std::string_view kUnreadableNumber(kMarker, sizeof kMarker - 1);

bool overflows(const std::string& number) {
    errno = 0;
    double value = std::strtod(number.c_str(), nullptr);
    return errno == ERANGE && std::isinf(value);
}

// The JSON text with every number too large for a double replaced by the marker string: the parser
// refuses a whole document for one such number.
std::string withUnreadableNumbersMarked(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    bool inString = false;
    for (std::size_t i = 0; i < json.size();) {
        char c = json[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < json.size())
                out += json[++i];
            else if (c == '"')
                inString = false;
            ++i;
            continue;
        }
        if (c == '"') inString = true;
        if (c != '-' && (c < '0' || c > '9')) {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < json.size() && std::strchr("0123456789+-.eE", json[end]) && json[end] != '\0')
            ++end;
        std::string number(json.substr(i, end - i));
        if (overflows(number)) {
            out += "\"\\u0000";
            out += kUnreadableNumber.substr(1);
            out += '"';
        } else {
            out += number;
        }
        i = end;
    }
    return out;
}

bool parse(std::string_view json, rapidjson::Document& document) {
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.GetParseError() == rapidjson::kParseErrorNumberTooBig) {
        std::string marked = withUnreadableNumbersMarked(json);
        document.Parse<rapidjson::kParseIterativeFlag>(marked.data(), marked.size());
    }
    return !document.HasParseError();
}
}  // namespace

bool isAccepted(const engine::HttpResponse& reply) {
    return reply.succeeded && reply.status == 200;
}

const rapidjson::Value* findData(const engine::HttpResponse& reply, rapidjson::Document& document) {
    if (!isAccepted(reply) || reply.body.empty()) return nullptr;
    if (!parse({reply.body.data(), reply.body.size()}, document) || !document.IsObject()) return nullptr;
    auto data = document.FindMember("data");
    if (data == document.MemberEnd() || !data->value.IsObject()) return nullptr;
    return &data->value;
}

std::string readString(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return {};
    auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) return {};
    // Built with the stored length, so a zero character inside the text does not cut it short.
    return {member->value.GetString(), member->value.GetStringLength()};
}

bool hasUnreadableNumber(const rapidjson::Value& value) {
    // A stack of its own: replies may nest deeper than the call stack could.
    std::vector<const rapidjson::Value*> pending{&value};
    while (!pending.empty()) {
        const rapidjson::Value* next = pending.back();
        pending.pop_back();
        if (next->IsString() &&
            std::string_view(next->GetString(), next->GetStringLength()) == kUnreadableNumber)
            return true;
        if (next->IsArray())
            for (const auto& element : next->GetArray())
                pending.push_back(&element);
        if (next->IsObject())
            for (const auto& member : next->GetObject())
                pending.push_back(&member.value);
    }
    return false;
}

}  // namespace PublisherReply
