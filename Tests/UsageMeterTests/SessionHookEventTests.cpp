/*
 * Checks that SessionHookEvent::read turns a hook's JSON payload into a Reading, which holds a
 * typed event and a clearsBackgroundWait flag. Each Claude Code and Codex fixture under
 * USAGE_METER_TEST_DATA/hooks is read and compared whole against the expected Reading. The direct
 * tests cover the rules behind those results: which members are required, how mistyped or empty
 * members are dropped, how Stop lists and failure codes are read, and how denials and tool
 * outcomes are summarised. The last test goes through HeldPermission and PermissionReply and
 * checks the HTTP reply sent back to the agent.
 */
#include "BuiltInModules/UsageMeter/AgentFailure.h"
#include "BuiltInModules/UsageMeter/SessionHookEvent.h"
#include "KestovarCore/AppLanguage.h"
#include "KestovarCore/JsonAccess.h"
#include "ModuleKit/HeldPermission.h"
#include "ModuleKit/HookReply.h"
#include "ModuleKit/PermissionDecision.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using E = SessionHookEvent;
using Json = nlohmann::json;

// The file is read in binary mode and parsed with JsonAccess::parseObject. A missing or unparsable
// fixture records a failure naming the file, then returns an empty object so the calling test
// still runs and fails on its own comparison.
Json fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(USAGE_METER_TEST_DATA) / "hooks" / (name + ".json"),
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto json = JsonAccess::parseObject(text.str());
    EXPECT_TRUE(json) << name;
    return json.value_or(Json::object());
}

// A payload that yields no Reading is a test failure. A default Reading is returned so the
// caller's EXPECT still reports what was expected.
E::Reading reading(const Json& json) {
    auto read = E::read(json);
    EXPECT_TRUE(read);
    return read.value_or(E::Reading{});
}

// The second argument is the expected clearsBackgroundWait. It defaults to true, so the cases that
// pass false are the events that do not clear the wait.
E::Reading mainAgent(E::Case event, bool waking = true) {
    return {E{std::move(event)}, waking};
}

struct FixtureCase {
    std::string file;
    E::Reading expected;
};

// Lets gtest label a failing parameter with its fixture file name instead of dumping the struct's
// bytes.
void PrintTo(const FixtureCase& c, std::ostream* out) {
    *out << c.file;
}

class HookFixtureTests : public ::testing::TestWithParam<FixtureCase> {};

} // namespace

TEST_P(HookFixtureTests, TypesTheEvent) {
    EXPECT_EQ(reading(fixture(GetParam().file)), GetParam().expected);
}

// In the Claude set, session start and end, prompt submission, the tool events, Stop, StopFailure,
// PostModelSwitch and PermissionRequest clear the wait. Notification, subagent, task, denial,
// compaction and cwd events do not. Tool and permission events read as Other, yet they still clear
// the wait.
INSTANTIATE_TEST_SUITE_P(
    ClaudeCode, HookFixtureTests,
    ::testing::Values(
        FixtureCase{"claude-SessionStart", mainAgent(E::SessionStart{"resume", 18342})},
        FixtureCase{"claude-SessionEnd", mainAgent(E::SessionEnd{})},
        FixtureCase{"claude-UserPromptSubmit", mainAgent(E::UserPromptSubmit{})},
        FixtureCase{"claude-PreToolUse", mainAgent(E::Other{})},
        FixtureCase{"claude-PostToolUse", mainAgent(E::Other{})},
        FixtureCase{"claude-PostToolUseFailure", mainAgent(E::Other{})},
        FixtureCase{"claude-Stop", mainAgent(E::Stop{"All 42 tests pass now.",
                                                     {{"bash_3", "shell", "running", "npm run dev", ""}},
                                                     {{"cron_1", "*/10 * * * *", true}},
                                                     std::nullopt})},
        FixtureCase{"claude-StopFailure", mainAgent(E::Failure{"rate_limit", StopFailureKind::rateLimit,
                                                               "429 Too Many Requests: retry after 30 s"})},
        FixtureCase{"claude-PostModelSwitch", mainAgent(E::Other{})},
        FixtureCase{"claude-Notification", mainAgent(E::Other{}, false)},
        // A subagent's own events name it in "agent_id", so they never wake the main session.
        FixtureCase{"claude-SubagentStart", mainAgent(E::SubagentStart{"a1b2c3", "code-reviewer"}, false)},
        FixtureCase{"claude-SubagentStop", mainAgent(E::SubagentStop{"a1b2c3", "code-reviewer"}, false)},
        FixtureCase{"claude-TaskCreated",
                    mainAgent(E::TaskCreated{"task-7", "Update the checkout fixtures"}, false)},
        FixtureCase{"claude-TaskCompleted",
                    mainAgent(E::TaskCompleted{"task-7", "Update the checkout fixtures"}, false)},
        FixtureCase{"claude-PermissionDenied",
                    mainAgent(E::Denial{"toolu_02XyZ", "create_issue", "create_issue",
                                        "Denied by auto-mode classifier"},
                              false)},
        FixtureCase{"claude-PreCompact", mainAgent(E::PreCompact{"auto"}, false)},
        FixtureCase{"claude-PostCompact", mainAgent(E::PostCompact{"manual"}, false)},
        FixtureCase{"claude-CwdChanged", mainAgent(E::CwdChanged{"/home/dev/shop/web"}, false)},
        FixtureCase{"claude-PermissionRequest", mainAgent(E::Other{})}));

// Codex fixtures carry no context token count on SessionStart and no background lists on Stop.
// Their Stop and Interrupt carry a turn id instead.
INSTANTIATE_TEST_SUITE_P(
    Codex, HookFixtureTests,
    ::testing::Values(
        FixtureCase{"codex-SessionStart", mainAgent(E::SessionStart{"startup", std::nullopt})},
        FixtureCase{"codex-SessionEnd", mainAgent(E::SessionEnd{})},
        FixtureCase{"codex-UserPromptSubmit", mainAgent(E::UserPromptSubmit{})},
        FixtureCase{"codex-PreToolUse", mainAgent(E::Other{})},
        FixtureCase{"codex-PostToolUse", mainAgent(E::Other{})},
        FixtureCase{"codex-Stop", mainAgent(E::Stop{"Retry added; one test still fails.", {}, {}, "turn-3"})},
        FixtureCase{"codex-SubagentStart", mainAgent(E::SubagentStart{"sub-1", "explorer"}, false)},
        FixtureCase{"codex-SubagentStop", mainAgent(E::SubagentStop{"sub-1", "explorer"}, false)},
        FixtureCase{"codex-PreCompact", mainAgent(E::PreCompact{"auto"}, false)},
        FixtureCase{"codex-PostCompact", mainAgent(E::PostCompact{"auto"}, false)},
        FixtureCase{"codex-Interrupt", mainAgent(E::Interrupt{"turn-4"})},
        FixtureCase{"codex-PermissionRequest", mainAgent(E::Other{})}));

// A Reading exists only for an object whose hook_event_name is a string. Any string counts, but
// names are matched case-sensitively, so "stop" and "" read as Other and do not clear the wait.
TEST(SessionHookEventTests, NoEventNameNoReading) {
    for (const auto& json : {Json::object(), Json{{"hook_event_name", 7}}, Json{{"hook_event_name", nullptr}},
                             Json::array(), Json("Stop")}) {
        EXPECT_FALSE(E::read(json)) << json.dump();
    }
    EXPECT_EQ(reading({{"hook_event_name", "stop"}}), mainAgent(E::Other{}, false));
    EXPECT_EQ(reading({{"hook_event_name", ""}}), mainAgent(E::Other{}, false));
}

// agent_id stops a Stop from clearing the wait only when it is a non-empty string. An empty or
// numeric agent_id is treated as the main agent.
TEST(SessionHookEventTests, BackgroundWaitFollowsTheMainAgent) {
    EXPECT_TRUE(reading({{"hook_event_name", "Stop"}}).clearsBackgroundWait);
    EXPECT_FALSE(reading({{"hook_event_name", "Stop"}, {"agent_id", "sub"}}).clearsBackgroundWait);
    EXPECT_TRUE(reading({{"hook_event_name", "Stop"}, {"agent_id", ""}}).clearsBackgroundWait);
    EXPECT_TRUE(reading({{"hook_event_name", "Stop"}, {"agent_id", 12}}).clearsBackgroundWait);
    // A known event that lacks its required member is Other but still wakes.
    EXPECT_EQ(reading({{"hook_event_name", "CwdChanged"}}), mainAgent(E::Other{}, false));
    // A mistyped source is dropped on its own. The event stays SessionStart and keeps clearing the
    // wait.
    EXPECT_EQ(reading({{"hook_event_name", "SessionStart"}, {"source", 3}}), mainAgent(E::SessionStart{}));
}

// Each required identifier must be a non-empty string, otherwise the event falls back to Other.
// For the subagent events that means agent_id is missing, empty or numeric; for the task events it
// means an empty task_id; for CwdChanged it means an empty or boolean new_cwd.
TEST(SessionHookEventTests, RequiredMembers) {
    for (const auto* name : {"SubagentStart", "SubagentStop"}) {
        for (const Json& id : {Json(), Json(""), Json(5)}) {
            Json json{{"hook_event_name", name}, {"agent_type", "x"}};
            if (!id.is_null()) {
                json["agent_id"] = id;
            }
            EXPECT_EQ(reading(json).event, (E{E::Other{}})) << name << id.dump();
        }
    }
    for (const auto* name : {"TaskCreated", "TaskCompleted"}) {
        EXPECT_EQ(reading({{"hook_event_name", name}, {"task_id", ""}}).event, (E{E::Other{}}));
    }
    EXPECT_EQ(reading({{"hook_event_name", "CwdChanged"}, {"new_cwd", ""}}).event, (E{E::Other{}}));
    EXPECT_EQ(reading({{"hook_event_name", "CwdChanged"}, {"new_cwd", true}}).event, (E{E::Other{}}));
}

TEST(SessionHookEventTests, EmptyAndMistypedMembers) {
    // An empty agent type is absent; an empty subject or source is kept.
    EXPECT_EQ(reading({{"hook_event_name", "SubagentStop"}, {"agent_id", "a"}, {"agent_type", ""}}).event,
              (E{E::SubagentStop{"a", std::nullopt}}));
    EXPECT_EQ(reading({{"hook_event_name", "TaskCreated"}, {"task_id", "t"}, {"task_subject", ""}}).event,
              (E{E::TaskCreated{"t", ""}}));
    // context_tokens must be a whole number. 12.5 is dropped, 12.0 is accepted as 12, and the
    // string "12" is dropped.
    EXPECT_EQ(reading({{"hook_event_name", "SessionStart"}, {"source", ""}, {"context_tokens", 12.5}}).event,
              (E{E::SessionStart{"", std::nullopt}}));
    EXPECT_EQ(reading({{"hook_event_name", "SessionStart"}, {"context_tokens", 12.0}}).event,
              (E{E::SessionStart{std::nullopt, 12}}));
    EXPECT_EQ(reading({{"hook_event_name", "SessionStart"}, {"context_tokens", "12"}}).event,
              (E{E::SessionStart{}}));
    // An empty turn_id counts as absent for both Stop and Interrupt, unlike the empty source
    // above.
    EXPECT_EQ(reading({{"hook_event_name", "Stop"}, {"turn_id", ""}}).event, (E{E::Stop{}}));
    EXPECT_EQ(reading({{"hook_event_name", "Interrupt"}, {"turn_id", ""}}).event, (E{E::Interrupt{}}));
    // A trigger that is not a string is dropped and leaves PreCompact with no trigger.
    EXPECT_EQ(reading({{"hook_event_name", "PreCompact"}, {"trigger", Json::array()}}).event,
              (E{E::PreCompact{}}));
}

TEST(SessionHookEventTests, StopLists) {
    // Inside a task object, a member of the wrong type is dropped on its own and the task is still
    // kept. Here the numeric id and the null type become nullopt.
    const Json tasks = Json::parse(R"([{"id":1,"status":"running"},{"id":"b","type":null}])");
    const auto stopReading = reading({{"hook_event_name", "Stop"}, {"background_tasks", tasks}});
    const auto* stop = stopReading.event.as<E::Stop>();
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->backgroundTasks, (std::vector<E::BackgroundTask>{
                                         {std::nullopt, std::nullopt, "running", std::nullopt, std::nullopt},
                                         {"b", std::nullopt, std::nullopt, std::nullopt, std::nullopt}}));

    // If any element of the list is not an object, the whole list is discarded. This holds for
    // both background_tasks and session_crons.
    const Json mixed = Json::parse(R"([{"id":"a"}, 3])");
    const auto mixedStopReading =
        reading({{"hook_event_name", "Stop"}, {"background_tasks", mixed}, {"session_crons", mixed}});
    const auto* mixedStop = mixedStopReading.event.as<E::Stop>();
    ASSERT_TRUE(mixedStop);
    EXPECT_TRUE(mixedStop->backgroundTasks.empty());
    EXPECT_TRUE(mixedStop->sessionCrons.empty());

    // recurring must be a boolean, so "yes" becomes nullopt. A cron holding only recurring:false
    // is still kept as an entry.
    const Json crons =
        Json::parse(R"([{"id":"c","schedule":"@daily","recurring":"yes"},{"recurring":false}])");
    const auto cronStopReading = reading({{"hook_event_name", "Stop"}, {"session_crons", crons}});
    const auto* cronStop = cronStopReading.event.as<E::Stop>();
    ASSERT_TRUE(cronStop);
    EXPECT_EQ(cronStop->sessionCrons, (std::vector<E::SessionCron>{{"c", "@daily", std::nullopt},
                                                                   {std::nullopt, std::nullopt, false}}));
    // A background_tasks value that is an object rather than an array gives an empty list, so the
    // event equals a default Stop.
    EXPECT_EQ(reading({{"hook_event_name", "Stop"}, {"background_tasks", Json::object()}}).event,
              (E{E::Stop{}}));
}

TEST(SessionHookEventTests, StopFailureKinds) {
    // Codes are matched case-sensitively. "RATE_LIMIT" keeps the raw code but gets no kind.
    EXPECT_EQ(reading({{"hook_event_name", "StopFailure"}, {"error", "RATE_LIMIT"}}).event,
              (E{E::Failure{"RATE_LIMIT", std::nullopt, std::nullopt}}));
    EXPECT_EQ(reading({{"hook_event_name", "StopFailure"}, {"error_details", "x"}}).event,
              (E{E::Failure{std::nullopt, std::nullopt, "x"}}));
    // Every kind's raw value maps back to that same kind through fromCode.
    for (const auto kind : allCases<StopFailureKind>()) {
        EXPECT_EQ(E::Failure::fromCode(std::string(rawValue(kind)), std::nullopt).kind, kind);
    }
    // Pins the number of kinds at 13, so adding one makes this test fail until the round trip and
    // categories are revisited.
    EXPECT_EQ(allCases<StopFailureKind>().size(), 13u);
}

// Several kinds share a category; for example both oauthOrgNotAllowed and verificationRequired map
// to authentication. There are 11 categories, and text gives each one's display words, with the
// unknown category shown as "error".
TEST(SessionHookEventTests, CategoriesAndTexts) {
    EXPECT_EQ(category(StopFailureKind::rateLimit), StopFailureCategory::rateLimit);
    EXPECT_EQ(category(StopFailureKind::oauthOrgNotAllowed), StopFailureCategory::authentication);
    EXPECT_EQ(category(StopFailureKind::verificationRequired), StopFailureCategory::authentication);
    EXPECT_EQ(category(StopFailureKind::accountOnHold), StopFailureCategory::accountOnHold);
    EXPECT_EQ(category(StopFailureKind::maxOutputTokens), StopFailureCategory::outputLimit);
    EXPECT_EQ(category(StopFailureKind::cloudCredentialError), StopFailureCategory::cloudCredential);
    EXPECT_EQ(category(StopFailureKind::unknown), StopFailureCategory::unknown);
    EXPECT_EQ(kStopFailureCategories.size(), 11u);
    EXPECT_EQ(AgentFailure::text(StopFailureCategory::rateLimit), "rate limit");
    EXPECT_EQ(AgentFailure::text(StopFailureCategory::unknown), "error");
    EXPECT_EQ(AgentFailure::text(StopFailureCategory::cloudCredential), "cloud credential error");
}

TEST(SessionHookEventTests, PermissionDenied) {
    // Sets the event name, then unwraps the Denial. A read that yields some other event fails the
    // test and returns an empty Denial.
    const auto denied = [](Json json) {
        json["hook_event_name"] = "PermissionDenied";
        const auto read = reading(json);
        const auto* denial = read.event.as<E::Denial>();
        EXPECT_TRUE(denial);
        return denial ? *denial : E::Denial{};
    };
    // Without a tool name there is nothing to summarise.
    EXPECT_EQ(denied({{"tool_input", {{"command", "ls"}}}}), E::Denial{});
    // An empty tool_name counts as missing, so even with a command present the denial stays empty.
    EXPECT_EQ(denied({{"tool_name", ""}, {"tool_input", {{"command", "ls"}}}}), E::Denial{});
    // For a tool with a command, the command becomes the summary. The id and the reason stay
    // absent when the payload lacks them.
    EXPECT_EQ(denied({{"tool_name", "Bash"}, {"tool_input", {{"command", "rm -rf build"}}}}),
              (E::Denial{std::nullopt, "Bash", "rm -rf build", std::nullopt}));
    // The summary is the one the permission card shows: readable name, controls made visible.
    EXPECT_EQ(denied({{"tool_name", "mcp__fs__write"},
                      {"tool_input", {{"path", "a\u202Eb.txt"}}},
                      {"tool_use_id", "toolu_9"},
                      {"reason", 3}}),
              (E::Denial{"toolu_9", "write", "a\\u{202E}b.txt", std::nullopt}));
    // A tool_input that is not an object gives no summary rule to apply, so the readable tool name
    // is used as the summary.
    EXPECT_EQ(denied({{"tool_name", "Bash"}, {"tool_input", "ls"}}),
              (E::Denial{std::nullopt, "Bash", "Bash", std::nullopt}));
}

// The name is split on "__", scanning left to right without overlap, and the last piece is kept.
// For example, "a___b" splits into "a" and "_b", giving "_b", and "mcp__" gives "". A name without
// "__" is returned whole, and an empty or missing name gives nullopt.
TEST(SessionHookEventTests, ReadableTool) {
    EXPECT_EQ(E::readableTool(std::nullopt), std::nullopt);
    EXPECT_EQ(E::readableTool(""), std::nullopt);
    EXPECT_EQ(E::readableTool("Bash"), "Bash");
    EXPECT_EQ(E::readableTool("mcp__github__create_issue"), "create_issue");
    EXPECT_EQ(E::readableTool("a___b"), "_b");
    EXPECT_EQ(E::readableTool("mcp__"), "");
    EXPECT_EQ(E::readableTool("single_underscore"), "single_underscore");
}

// Only the exact lowercase source "compact" keeps live state. Any other source, a differently
// cased one, or no source at all clears it.
TEST(SessionHookEventTests, StartClearsLiveState) {
    EXPECT_FALSE(E::startClearsLiveState("compact"));
    EXPECT_TRUE(E::startClearsLiveState("Compact"));
    EXPECT_TRUE(E::startClearsLiveState("resume"));
    EXPECT_TRUE(E::startClearsLiveState(std::nullopt));
}

TEST(SessionHookEventTests, ToolOutcomes) {
    // Parses the response text and passes a pointer to it; legacy stands for the payload's
    // top-level error string.
    const auto outcome = [](const char* event, const char* response, std::optional<std::string> legacy = {}) {
        const Json json = Json::parse(response);
        return E::toolOutcome(event, &json, legacy);
    };
    using O = E::ToolOutcome;
    // A PostToolUseFailure event is always a failure. The legacy error text becomes the message
    // only when it is non-empty.
    EXPECT_EQ(E::toolOutcome("PostToolUseFailure", nullptr, ""), (O{true, std::nullopt}));
    EXPECT_EQ(E::toolOutcome("PostToolUseFailure", nullptr, "boom"), (O{true, "boom"}));
    // success:true in the response does not override the failure event.
    EXPECT_EQ(outcome("PostToolUseFailure", R"({"success":true})"), (O{true, std::nullopt}));
    // For PostToolUse the legacy text is ignored, and a missing or non-object response counts as
    // success.
    EXPECT_EQ(E::toolOutcome("PostToolUse", nullptr, "ignored"), O{});
    EXPECT_EQ(outcome("PostToolUse", R"("text")"), O{});
    // A true is_error outweighs an exit_code of 0, and the message is taken from "message".
    EXPECT_EQ(outcome("PostToolUse", R"({"exit_code":0,"is_error":true,"message":"m"})"), (O{true, "m"}));
    // A non-zero exitCode fails, with stderr as the message; the empty output does not replace it.
    EXPECT_EQ(outcome("PostToolUse", R"({"exitCode":2,"stderr":"bad","output":""})"), (O{true, "bad"}));
    // The exit code may sit under metadata. Content texts are joined with newlines and empty texts
    // are skipped, so the message is "one\ntwo".
    EXPECT_EQ(
        outcome("PostToolUse",
                R"({"metadata":{"exit_code":1},"content":[{"text":"one"},{"text":""},{"text":"two"}]})"),
        (O{true, "one\ntwo"}));
    EXPECT_EQ(outcome("PostToolUse", R"({"exit_code":0})"), O{});
    // When exit_code is a number it decides alone, so exitCode:1 is never consulted here.
    EXPECT_EQ(outcome("PostToolUse", R"({"exit_code":0,"exitCode":1})"), O{});
    // A string exit_code is passed over and exitCode 3 decides, so the call fails but has no
    // message.
    EXPECT_EQ(outcome("PostToolUse", R"({"exit_code":"1","exitCode":3})"), (O{true, std::nullopt}));
    // A fractional code of 1.7 counts as failing, while 0.4 counts as zero. 1e300 and true count
    // as no exit code, so those calls succeed.
    EXPECT_EQ(outcome("PostToolUse", R"({"exit_code":1.7})"), (O{true, std::nullopt}));
    EXPECT_EQ(outcome("PostToolUse", R"({"exit_code":0.4})"), O{});
    EXPECT_EQ(outcome("PostToolUse", R"({"exit_code":1e300})"), O{});
    EXPECT_EQ(outcome("PostToolUse", R"({"exit_code":true})"), O{});
    // Any true error flag fails the call; isError:false does not cancel is_error:true.
    EXPECT_EQ(outcome("PostToolUse", R"({"isError":false,"is_error":true})"), (O{true, std::nullopt}));
    EXPECT_EQ(outcome("PostToolUse", R"({"success":false,"error":"denied"})"), (O{true, "denied"}));
    // success must be a real boolean; the string "false" is ignored.
    EXPECT_EQ(outcome("PostToolUse", R"({"success":"false"})"), O{});
    // One non-object element in content discards the whole list, so the failure carries no
    // message.
    EXPECT_EQ(outcome("PostToolUse", R"({"is_error":true,"content":[{"text":"a"},"b"]})"),
              (O{true, std::nullopt}));
    EXPECT_EQ(outcome("PostToolUse", R"({"metadata":{"exitCode":-1}})"), (O{true, std::nullopt}));
}

TEST(SessionHookEventTests, FixturesOfToolCalls) {
    const Json claude = fixture("claude-PostToolUse");
    // The fixtures show that each agent's failure text ends up as the message by a different
    // route.
    EXPECT_EQ(E::toolOutcome("PostToolUse", JsonAccess::member(claude, "tool_response"),
                             JsonAccess::string(claude, "error")),
              (E::ToolOutcome{true, "1 failing"}));
    const Json codex = fixture("codex-PostToolUse");
    EXPECT_EQ(E::toolOutcome("PostToolUse", JsonAccess::member(codex, "tool_response"),
                             JsonAccess::string(codex, "error")),
              (E::ToolOutcome{true, "test result: FAILED. 3 passed; 1 failed"}));
    const Json failure = fixture("claude-PostToolUseFailure");
    EXPECT_EQ(E::toolOutcome("PostToolUseFailure", JsonAccess::member(failure, "tool_response"),
                             JsonAccess::string(failure, "error")),
              (E::ToolOutcome{true, "Command exited with code 1"}));
}

TEST(SessionHookEventTests, PermissionRequestFixturesBecomeHeldRequests) {
    // The clock is fixed and the id generator always returns "new-id", so the held request's
    // fields can be compared exactly.
    const auto hold = [](const std::string& name, const PermissionAgent& agent) {
        return HeldPermission::read(fixture(name),
                                    {std::nullopt, std::nullopt, std::nullopt, agent, std::nullopt},
                                    Clock::TimePoint{}, [] { return std::string("new-id"); });
    };
    const auto claude = hold("claude-PermissionRequest", PermissionAgent::claude());
    EXPECT_EQ(claude.request.id, "new-id");
    EXPECT_EQ(claude.request.summary, "npm test -- --watch=false");
    EXPECT_EQ(claude.request.directory, "/home/dev/shop");
    EXPECT_TRUE(claude.request.isAnswerable());
    // "Don't ask again" hands the agent's own rule back unchanged.
    const auto reply = PermissionReply::payload(PermissionDecision::dontAsk, PermissionReply::kDeniedReason,
                                                std::nullopt, claude.rawTool, claude.suggestions, true, true);
    // Keys appear in alphabetical order, as nlohmann::json writes object members sorted by
    // default.
    const std::string body = R"({"hookSpecificOutput":{"decision":{"behavior":"allow","updatedPermissions":[)"
                             R"({"behavior":"allow","destination":"localSettings","rules":[{"ruleContent":)"
                             R"("npm test:*","toolName":"Bash"}],"type":"addRules"}]},"hookEventName":)"
                             R"("PermissionRequest"}})";
    // The reply is a complete HTTP/1.1 200 response whose Content-Length is the body's byte count,
    // followed by Connection: close.
    EXPECT_EQ(HookReply::message(reply),
              "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);

    // Codex sends its command as a list, which no summary rule reads.
    const auto codex = hold("codex-PermissionRequest", PermissionAgent::codex());
    // With no readable command, the summary falls back to the tool name. The Codex agent offers no
    // always-allow choice.
    EXPECT_EQ(codex.request.tool, "shell");
    EXPECT_EQ(codex.request.summary, "shell");
    EXPECT_EQ(codex.request.agentLabel, "Codex");
    EXPECT_FALSE(codex.request.supportsAlwaysAllow);
}
