#pragma once
// Reading the publisher's replies, which come from the network and are trusted in nothing: the
// transfer must have succeeded with status 200, the body must be a JSON object with an object
// member "data", and every member is type-checked before it is read.
#include <rapidjson/document.h>

#include <string>

#include "engine/net/HttpClient.h"

namespace PublisherReply {
bool isAccepted(const engine::HttpResponse& reply);
// The reply's "data" object, parsed into `document`; null for a reply that is not accepted, not
// JSON, not an object or without an object "data". Parsing is iterative, so deep nesting cannot
// exhaust the stack. A number too large for a double does not spoil the document: it reads as a
// value that hasUnreadableNumber finds.
const rapidjson::Value* findData(const engine::HttpResponse& reply, rapidjson::Document& document);
// Whether the value, or anything in it, was a number too large to read: an entry holding one is
// dropped on its own.
bool hasUnreadableNumber(const rapidjson::Value& value);
// The member as text: empty unless `object` is an object whose member is a string.
std::string readString(const rapidjson::Value& object, const char* name);
}  // namespace PublisherReply
