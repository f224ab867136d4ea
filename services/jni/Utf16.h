#pragma once
// UTF-8 ⇄ UTF-16 for strings crossing into Java. Text from the network may be ill-formed; the JVM's
// own modified-UTF-8 entry points abort on such text, so strings cross as UTF-16 converted here.
#include <string>
#include <string_view>

// Ill-formed sequences (stray or truncated bytes, overlong forms, surrogates, values past U+10FFFF)
// become U+FFFD, one for each maximal ill-formed part.
std::u16string utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);
