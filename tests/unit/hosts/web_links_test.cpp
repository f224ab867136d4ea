// Which links the desktop opener takes and which addresses --api accepts.
#include <gtest/gtest.h>

#include <string>

#include "hosts/bridge/WebLinks.h"

using hosts::isApiBaseUrl;
using hosts::isWebLink;

TEST(WebLinksTest, OnlyPlainWebLinksReachTheOpener) {
    struct Case {
        std::string link;
        bool opened;
    };
    // The last link is 20 characters plus kMaxLinkLength, so it stays over the limit when the
    // constant changes.
    const Case cases[] = {
        {"https://example.com/app?id=7&x=%20", true},
        {"http://127.0.0.1:8787/privacy", true},
        {"HTTPS://Example.com", true},
        {"market://details?id=com.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"httpx://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/\x7f", false},
        {"https://ex\xc3\xa4mple.com", false},
        {"", false},
        {"https://example.com/" + std::string(hosts::kMaxLinkLength, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWebLink(c.link), c.opened) << c.link;
}

TEST(WebLinksTest, ApiAddressesAreASchemeAHostAndAtMostAPort) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8787", true},
        {"https://api.example.com", true},
        {"https://api.example.com/", true},
        {"http://[::1]:8080", true},
        {"http://[::1]", true},
        {"http://localhost:", false},
        {"http://localhost:123456", false},
        {"http://localhost:80a", false},
        {"https://api.example.com/v2", false},
        {"https://user@api.example.com", false},
        {"https://api.example.com?x=1", false},
        {"ftp://api.example.com", false},
        {"api.example.com", false},
        {"http://", false},
        {"http:///", false},
        {"http://a:b:c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isApiBaseUrl(c.url), c.accepted) << c.url;
}
