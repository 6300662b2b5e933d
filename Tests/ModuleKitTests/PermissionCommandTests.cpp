/*
 * Checks the text form of permission commands and how a command is matched against pending
 * requests. Ids take the shape permission:answer:<request>:<number> or
 * permission:decide:<request>:<decision>. parse rebuilds a command from such text, and id() writes
 * it back. response looks up the pending request and returns a PermissionResponse only when that
 * request can take this kind of answer.
 */
#include "ModuleKit/PermissionCommand.h"

#include <gtest/gtest.h>

namespace {

TEST(PermissionCommandTests, ParsesAndRebuildsIds) {
    // The request id may itself contain colons, so the number is taken after the last one, giving
    // request a:b:c and number 10.
    auto answer = PermissionCommand::parse("permission:answer:a:b:c:10");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, PermissionCommand::answer("a:b:c", 10));
    EXPECT_EQ(answer->requestID(), "a:b:c");
    EXPECT_EQ(answer->id(), "permission:answer:a:b:c:10");

    auto decide = PermissionCommand::parse("permission:decide:toolu_01:dontAsk");
    ASSERT_TRUE(decide);
    EXPECT_EQ(*decide, PermissionCommand::decide("toolu_01", PermissionDecision::dontAsk));
    EXPECT_EQ(decide->requestID(), "toolu_01");

    // Leading zeros are accepted, and the largest signed 64-bit value still parses.
    EXPECT_EQ(PermissionCommand::parse("permission:answer:x:007"), PermissionCommand::answer("x", 7));
    EXPECT_EQ(PermissionCommand::parse("permission:answer:x:9223372036854775807"),
              PermissionCommand::answer("x", 9223372036854775807));

    // Each of these must come back unchanged from id() followed by parse, including a request id
    // that ends in a colon and one with a non-ASCII letter.
    for (auto command : {PermissionCommand::answer("toolu_9", 0), PermissionCommand::answer("u:v", 3),
                         PermissionCommand::decide("r", PermissionDecision::allow),
                         PermissionCommand::decide("r:", PermissionDecision::deny),
                         PermissionCommand::decide("ü:1", PermissionDecision::dontAsk)}) {
        EXPECT_EQ(PermissionCommand::parse(command.id()), command) << command.id();
    }
    EXPECT_EQ(PermissionCommand::decide("r", PermissionDecision::deny).id(), "permission:decide:r:deny");
}

class MalformedCommandTests : public testing::TestWithParam<const char*> {};

TEST_P(MalformedCommandTests, GiveNothing) {
    EXPECT_EQ(PermissionCommand::parse(GetParam()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, MalformedCommandTests,
    testing::Values("", "permission:", "permission", "permission:answer",
                    "permission:answer:", "permission:answer:x",
                    "permission:answer:x:", "permission:answer::3", "permission:answer:x:+1",
                    "permission:answer:x:-1", "permission:answer:x:1a", "permission:answer:x: 1",
                    "permission:answer:x:\xef\xbc\x91",         // fullwidth one
                    "permission:answer:x:\xd9\xa1",             // Arabic-Indic one
                    "permission:answer:x:99999999999999999999", // beyond 64 bits
                    "permission:answer:x:9223372036854775808", "permission:ANSWER:x:1",
                    "Permission:answer:x:1", " permission:answer:x:1", "permission:decide:toolu_01:maybe",
                    "permission:decide:toolu_01:Allow", "permission:decide:toolu_01:dontask",
                    "permission:decide::allow", "permission:decide:allow", "permission:refuse:x:allow",
                    "permission::x:1"));

// A pending Bash request that supports always-allow and sets no question or plan; it is the base
// for the cases below.
PendingPermission request(std::string id) {
    PendingPermission pending;
    pending.id = std::move(id);
    pending.tool = "Bash";
    pending.summary = "ls";
    pending.supportsAlwaysAllow = true;
    return pending;
}

// Adds a question whose options are numbered 1 and 3, so 2 is not a valid choice; allowsMultiple
// and total vary between tests.
PendingPermission questionRequest(std::string id, bool allowsMultiple = false, std::int64_t total = 1) {
    auto pending = request(std::move(id));
    pending.question =
        AgentQuestion{"", "Proceed?", {{1, "Yes", std::nullopt}, {3, "No", "stop"}}, allowsMultiple, total};
    return pending;
}

TEST(PermissionCommandTests, AnswersFitOnlySingleChoiceQuestions) {
    std::vector<PendingPermission> pending{questionRequest("q"), questionRequest("multi", true),
                                           questionRequest("two", false, 2), request("plain")};
    // Answering 3 picks the option titled No and gives an allow response that maps the question
    // text to that title.
    EXPECT_EQ(PermissionCommand::answer("q", 3).response(pending),
              (PermissionResponse{"q", PermissionDecision::allow, {{"Proceed?", "No"}}}));
    EXPECT_EQ(PermissionCommand::answer("q", 2).response(pending), std::nullopt);
    // A multiple-choice question, a total other than 1, no question at all, or an unknown id each
    // give nothing.
    EXPECT_EQ(PermissionCommand::answer("multi", 1).response(pending), std::nullopt);
    EXPECT_EQ(PermissionCommand::answer("two", 1).response(pending), std::nullopt);
    EXPECT_EQ(PermissionCommand::answer("plain", 1).response(pending), std::nullopt);
    EXPECT_EQ(PermissionCommand::answer("gone", 1).response(pending), std::nullopt);
}

TEST(PermissionCommandTests, DecisionsFitOnlyAnswerableToolRequests) {
    auto codex = request("codex");
    codex.supportsAlwaysAllow = false;
    auto plan = request("plan");
    plan.plan = "# Plan";
    auto hosted = request("hosted");
    hosted.host = PermissionHost::unknownApp;
    // There is one request for each reason to refuse a decision: expired, hosted by an unknown
    // app, carrying a plan, or carrying a question. codex is added as a request without
    // always-allow support.
    std::vector<PendingPermission> pending{request("r"), request("lapsed").expired(), hosted,
                                           plan,         questionRequest("q"),        codex};

    EXPECT_EQ(PermissionCommand::decide("r", PermissionDecision::dontAsk).response(pending),
              (PermissionResponse{"r", PermissionDecision::dontAsk, {}}));
    for (const char* id : {"lapsed", "hosted", "plan", "q", "missing"}) {
        EXPECT_EQ(PermissionCommand::decide(id, PermissionDecision::allow).response(pending), std::nullopt)
            << id;
    }
    // Without always-allow support, dontAsk is refused, but plain allow and deny still go through.
    EXPECT_EQ(PermissionCommand::decide("codex", PermissionDecision::dontAsk).response(pending),
              std::nullopt);
    EXPECT_EQ(PermissionCommand::decide("codex", PermissionDecision::allow).response(pending),
              (PermissionResponse{"codex", PermissionDecision::allow, {}}));
    EXPECT_EQ(PermissionCommand::decide("codex", PermissionDecision::deny).response(pending),
              (PermissionResponse{"codex", PermissionDecision::deny, {}}));
}

TEST(PermissionCommandTests, TheFirstRequestWithTheIdDecides) {
    std::vector<PendingPermission> pending{request("r").expired(), request("r")};
    // The lookup stops at the first request with this id. That request has expired, so the live
    // duplicate behind it is never used.
    EXPECT_EQ(PermissionCommand::decide("r", PermissionDecision::allow).response(pending), std::nullopt);
}

} // namespace
