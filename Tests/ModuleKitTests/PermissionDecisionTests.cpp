/*
 * Tests how a permission decision becomes the JSON reply for a PermissionRequest hook. The helper
 * reply() sends a fixed question input, optional answers, a tool name and rule suggestions through
 * PermissionReply::updatedInput and PermissionReply::payload, together with the agent profile's
 * two flags. wrapped() builds the expected envelope. The cases cover raw text round trips, how
 * dontAsk turns into allow for an agent without always-allow support, when answers and permission
 * rules appear, and that deny carries only its message.
 */
#include "ModuleKit/PermissionDecision.h"
#include "ModuleKit/PermissionAgent.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// The input already holds an "old" answer, so the tests can show that updatedInput replaces the
// answers object instead of merging into it.
const json kInput = {{"questions", json::array({{{"question", "Proceed?"}}})}, {"answers", {{"old", "x"}}}};

// Every call passes kDeniedReason as the message, but only deny replies show it;
// DenyIgnoresEverythingButTheReason pins the text it produces.
json reply(PermissionDecision decision, const PermissionAgent& agent,
           const std::map<std::string, std::string>& answers = {}, std::string_view tool = "Bash",
           const std::vector<json>& suggestions = {}) {
    return PermissionReply::payload(decision, PermissionReply::kDeniedReason,
                                    PermissionReply::updatedInput(kInput, answers), tool, suggestions,
                                    agent.supportsAlwaysAllow, agent.acceptsUpdatedInput);
}

// The expected envelope puts the decision under hookSpecificOutput, next to hookEventName
// "PermissionRequest".
json wrapped(json decision) {
    return {
        {"hookSpecificOutput", {{"hookEventName", "PermissionRequest"}, {"decision", std::move(decision)}}}};
}

TEST(PermissionDecisionTests, RawTextsAndProfiles) {
    EXPECT_EQ(rawValue(PermissionDecision::dontAsk), "dontAsk");
    EXPECT_EQ(fromRaw<PermissionDecision>("deny"), PermissionDecision::deny);
    // Raw matching is case sensitive: "dontask" differs from "dontAsk" only in letter case and
    // still gives nullopt.
    EXPECT_EQ(fromRaw<PermissionDecision>("dontask"), std::nullopt);
    EXPECT_EQ(PermissionAgent::claude(), (PermissionAgent{"Claude Code", true, true}));
    EXPECT_EQ(PermissionAgent::codex(), (PermissionAgent{"Codex", false, false}));
    // answered turns dontAsk into allow when its flag is false and keeps dontAsk when the flag is
    // true; deny passes through unchanged.
    EXPECT_EQ(PermissionReply::answered(PermissionDecision::dontAsk, false), PermissionDecision::allow);
    EXPECT_EQ(PermissionReply::answered(PermissionDecision::dontAsk, true), PermissionDecision::dontAsk);
    EXPECT_EQ(PermissionReply::answered(PermissionDecision::deny, false), PermissionDecision::deny);
}

TEST(PermissionDecisionTests, AllowCarriesAnswersOnlyForAgentsThatTakeThem) {
    auto claude = PermissionAgent::claude();
    auto codex = PermissionAgent::codex();
    EXPECT_EQ(reply(PermissionDecision::allow, claude), wrapped({{"behavior", "allow"}}));
    // Comparing dump() output also fixes key order: nlohmann::json sorts object keys, so
    // "decision" comes before "hookEventName".
    EXPECT_EQ(
        reply(PermissionDecision::allow, claude).dump(),
        R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})");

    json updated = {{"questions", json::array({{{"question", "Proceed?"}}})},
                    {"answers", {{"Proceed?", "Yes"}}}};
    // With answers, the claude() profile gets an updatedInput that keeps the original questions
    // and holds only the new answers.
    EXPECT_EQ(reply(PermissionDecision::allow, claude, {{"Proceed?", "Yes"}}),
              wrapped({{"behavior", "allow"}, {"updatedInput", updated}}));
    // The codex() profile has acceptsUpdatedInput false, so the same answers are left out of its
    // reply.
    EXPECT_EQ(reply(PermissionDecision::allow, codex, {{"Proceed?", "Yes"}}),
              wrapped({{"behavior", "allow"}}));
    // For codex(), dontAsk with an allow rule suggestion produces exactly the plain allow reply,
    // with no updatedPermissions. This matches answered mapping dontAsk to allow when always-allow
    // is unsupported.
    EXPECT_EQ(reply(PermissionDecision::dontAsk, codex, {{"Proceed?", "Yes"}}, "Bash",
                    {{{"type", "addRules"}, {"behavior", "allow"}}}),
              reply(PermissionDecision::allow, codex, {{"Proceed?", "Yes"}}));
}

TEST(PermissionDecisionTests, DontAskTakesTheFirstAllowRuleSuggestion) {
    json chosen = {{"type", "addRules"},
                   {"rules", json::array({{{"toolName", "Bash"}, {"ruleContent", "npm test:*"}}})},
                   {"behavior", "allow"},
                   {"destination", "localSettings"}};
    // The empty object, the setMode entry and the deny rule are all skipped. chosen is the first
    // addRules entry whose behavior is allow, and it is copied whole. The later session allow rule
    // is ignored.
    std::vector<json> suggestions{json::object(),
                                  {{"type", "setMode"}, {"mode", "acceptEdits"}},
                                  {{"type", "addRules"}, {"behavior", "deny"}},
                                  chosen,
                                  {{"type", "addRules"}, {"behavior", "allow"}, {"destination", "session"}}};
    EXPECT_EQ(reply(PermissionDecision::dontAsk, PermissionAgent::claude(), {}, "Bash", suggestions),
              wrapped({{"behavior", "allow"}, {"updatedPermissions", json::array({chosen})}}));
}

TEST(PermissionDecisionTests, DontAskBuildsASessionRuleForTheRawToolName) {
    // Neither entry is an addRules allow: one denies and one has no behavior at all. The reply
    // therefore builds its own rule.
    std::vector<json> unusable{{{"type", "addRules"}, {"behavior", "deny"}}, {{"type", "addRules"}}};
    auto object = reply(PermissionDecision::dontAsk, PermissionAgent::claude(), {{"Proceed?", "Yes"}},
                        "mcp__github__create_issue", unusable);
    auto decision = object["hookSpecificOutput"]["decision"];
    EXPECT_EQ(decision["behavior"], "allow");
    EXPECT_TRUE(decision.contains("updatedInput"));
    // The built rule names the tool exactly as passed, has no ruleContent and uses the session
    // destination.
    EXPECT_EQ(
        decision["updatedPermissions"].dump(),
        R"([{"behavior":"allow","destination":"session","rules":[{"toolName":"mcp__github__create_issue"}],)"
        R"("type":"addRules"}])");
}

TEST(PermissionDecisionTests, DenyIgnoresEverythingButTheReason) {
    std::vector<json> suggestions{{{"type", "addRules"}, {"behavior", "allow"}}};
    auto expected = wrapped({{"behavior", "deny"}, {"message", "Denied by the user on Kestovar"}});
    // Answers and an allow suggestion are both passed here, yet neither shows up. The bare codex()
    // call below produces the same object.
    EXPECT_EQ(reply(PermissionDecision::deny, PermissionAgent::claude(), {{"Proceed?", "Yes"}}, "Bash",
                    suggestions),
              expected);
    EXPECT_EQ(reply(PermissionDecision::deny, PermissionAgent::codex()), expected);
}

TEST(PermissionDecisionTests, UpdatedInputReplacesOnlyTheAnswers) {
    // Without answers, updatedInput is nullopt rather than a copy of the input. That is why an
    // allow reply with no answers has no updatedInput.
    EXPECT_EQ(PermissionReply::updatedInput(kInput, {}), std::nullopt);
    auto updated = PermissionReply::updatedInput(kInput, {{"Proceed?", "Yes"}, {"Port?", "8080"}});
    ASSERT_TRUE(updated);
    // The questions array is kept as it was, while the answers object is replaced whole, so the
    // "old" entry disappears.
    EXPECT_EQ((*updated)["questions"], kInput["questions"]);
    EXPECT_EQ((*updated)["answers"], (json{{"Proceed?", "Yes"}, {"Port?", "8080"}}));
}

} // namespace
