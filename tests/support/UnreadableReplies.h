#pragma once

#include "support/FakeOrganiserServer.h"

#include <vector>

namespace orvotest {

// Replies the reply parser cannot read as a reply object; it hands them on with code 0, so a caller that
// looks at the code alone takes them for a success.
struct UnreadableReply {
    const char *name;
    FakeReply reply;
};

inline std::vector<UnreadableReply> unreadableReplies() {
    FakeReply cut;
    cut.body = R"({"code":0,"msg":"请求成功","data":{"list":[{"id":)";
    FakeReply array;
    array.body = R"([{"code":0,"msg":"请求成功"}])";
    return {
        {"an HTML page", FakeReply::page("<html><body><h1>502 Bad Gateway</h1></body></html>")},
        {"a cut reply", cut},
        {"a JSON array", array},
    };
}

}  // namespace orvotest
