/*
 * Checks a reply in stages, from transfer and status through the JSON to the "data" object, and
 * answers null or empty text at the first mismatch instead of failing.
 */
#include "services/PublisherReply.h"

namespace PublisherReply {

bool isAccepted(const engine::HttpResponse& reply) {
    return reply.succeeded && reply.status == 200;
}

// The returned pointer leads into `document`, so the caller must keep that alive and unchanged
// while reading.
const rapidjson::Value* findData(const engine::HttpResponse& reply, rapidjson::Document& document) {
    if (!isAccepted(reply) || reply.body.empty()) return nullptr;
    document.Parse<rapidjson::kParseIterativeFlag>(reply.body.data(), reply.body.size());
    if (document.HasParseError() || !document.IsObject()) return nullptr;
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

}  // namespace PublisherReply
