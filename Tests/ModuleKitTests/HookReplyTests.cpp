/*
 * Checks the HTTP text sent back for a permission hook. PermissionReply::payload builds the JSON
 * object, and HookReply::message wraps it in a full response whose Content-Length counts bytes.
 * When the object cannot be serialised, message returns a fixed 204 reply instead, and the interim
 * 100 Continue line is a constant.
 */
#include "ModuleKit/HookReply.h"
#include "ModuleKit/PermissionDecision.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

TEST(HookReplyTests, OkMessageCountsBodyBytes) {
    auto object = PermissionReply::payload(PermissionDecision::deny, "Abgelehnt – grüß dich 👋", std::nullopt,
                                           "Bash", {}, true, true);
    // The expected keys appear in alphabetical order at each level, such as behavior before
    // message and decision before hookEventName.
    std::string body =
        R"({"hookSpecificOutput":{"decision":{"behavior":"deny","message":"Abgelehnt – grüß dich 👋"},)"
        R"("hookEventName":"PermissionRequest"}})";
    ASSERT_EQ(body.size(),
              134u); // 127 characters; the dash, ü, ß and the emoji take 2 + 1 + 1 + 3 more bytes
    EXPECT_EQ(HookReply::message(object), "HTTP/1.1 200 OK\r\n"
                                          "Content-Type: application/json\r\n"
                                          "Content-Length: 134\r\n"
                                          "Connection: close\r\n"
                                          "\r\n" +
                                              body);
}

TEST(HookReplyTests, AllowMessage) {
    // For allow, the message text is dropped, which leaves a 92-byte, all-ASCII body, so its byte
    // count and character count agree.
    auto object =
        PermissionReply::payload(PermissionDecision::allow, "unused", std::nullopt, "Bash", {}, true, true);
    EXPECT_EQ(
        HookReply::message(object),
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 92\r\nConnection: close\r\n\r\n"
        R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})");
}

TEST(HookReplyTests, InterimReply) {
    EXPECT_EQ(HookReply::kContinue, "HTTP/1.1 100 Continue\r\n\r\n");
}

TEST(HookReplyTests, UnserialisableObjectGivesNoContent) {
    // The 0xff byte is not valid UTF-8, so this object cannot be written out as JSON text.
    json input = {{"command", "echo \xff"}};
    auto object = PermissionReply::payload(PermissionDecision::allow, "", input, "Bash", {}, true, true);
    EXPECT_EQ(HookReply::message(object),
              "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(HookReply::message(object), HookReply::kNoContent);
}

} // namespace
