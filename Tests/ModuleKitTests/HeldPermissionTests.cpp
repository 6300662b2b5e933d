/*
 * Tests HeldPermission::read, which turns an agent's hook event plus session context into a
 * PendingPermission request. read() also keeps the raw tool name, the tool input and the
 * suggestions needed for the reply. Each parameterised case checks how one event shape gives the
 * tool, summary, files, network target, question and plan. Other tests check the defaults for
 * missing fields, the host and agent flags, the expired copy of a request, and readableToolName.
 */
#include "ModuleKit/HeldPermission.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const Clock::TimePoint kArrival = Clock::TimePoint{} + 1'000'000s;

// A Claude session with a title, a project, a cyan colour and no host.
PermissionSessionContext claudeSession() {
    return {"Fix the cache", "kestovar", RoleColor::cyan, PermissionAgent::claude(), std::nullopt};
}

// The generator supplies the request ID when the event's tool_use_id is empty, and the arrival
// time is fixed.
HeldPermission readEvent(const json& event, const PermissionSessionContext& session = claudeSession()) {
    return HeldPermission::read(event, session, kArrival, [] { return std::string("generated-id"); });
}

// For each optional field, nullopt means the request must not have that field.
struct EventCase {
    const char* name;
    json event;
    std::string tool;
    std::string summary;
    std::vector<std::string> files;
    std::optional<std::string> networkTarget;
    std::optional<std::string> questionText;
    std::optional<std::string> plan;
};

class HookEventTests : public testing::TestWithParam<EventCase> {};

TEST_P(HookEventTests, EventBecomesRequest) {
    const auto& c = GetParam();
    auto request = readEvent(c.event).request;
    EXPECT_EQ(request.tool, c.tool);
    EXPECT_EQ(request.summary, c.summary);
    EXPECT_EQ(request.files, c.files);
    EXPECT_EQ(request.networkTarget, c.networkTarget);
    EXPECT_EQ(request.question ? std::optional(request.question->text) : std::nullopt, c.questionText);
    EXPECT_EQ(request.plan, c.plan);
}

// MCP tool names keep only their last part. A "path" input becomes the summary, and without one
// the summary is the tool name. A "network-access" description yields a trimmed target only when a
// host follows it. A plan summary is its first line without "## ". Patch file lines give the
// files, joined with newlines. A CR LF pair shows as one return symbol, and 0x03 shows as "^C". A
// missing or empty tool name, or an event that is not an object, shows "?". A server tool called
// AskUserQuestion gives no question, because the question is read by the raw name.
INSTANTIATE_TEST_SUITE_P(
    Events, HookEventTests,
    testing::Values(
        EventCase{"McpTool",
                  {{"tool_name", "mcp__github__create_issue"}, {"tool_input", {{"title", "Bug"}}}},
                  "create_issue",
                  "create_issue",
                  {},
                  std::nullopt,
                  std::nullopt,
                  std::nullopt},
        EventCase{"McpToolWithGenericKey",
                  {{"tool_name", "mcp__fs__read"}, {"tool_input", {{"path", "/etc/hosts"}}}},
                  "read",
                  "/etc/hosts",
                  {},
                  std::nullopt,
                  std::nullopt,
                  std::nullopt},
        EventCase{
            "BashNetworkAccess",
            {{"tool_name", "Bash"},
             {"tool_input", {{"command", "curl example"}, {"description", "network-access  host:443 "}}}},
            "Bash",
            "curl example",
            {},
            "host:443",
            std::nullopt,
            std::nullopt},
        EventCase{
            "BashPlainDescription",
            {{"tool_name", "Bash"}, {"tool_input", {{"command", "ls"}, {"description", "network-access"}}}},
            "Bash",
            "ls",
            {},
            std::nullopt,
            std::nullopt,
            std::nullopt},
        EventCase{
            "AskUserQuestion",
            {{"tool_name", "AskUserQuestion"},
             {"tool_input",
              {{"questions",
                json::array({{{"question", "Which DB?"},
                              {"options", json::array({{{"description", "d"}}, {{"label", "SQLite"}}})}},
                             {{"question", "Port?"}}})}}}},
            "AskUserQuestion",
            "AskUserQuestion",
            {},
            std::nullopt,
            "Which DB?",
            std::nullopt},
        EventCase{"QuestionOfAServerToolIsReadByItsRawName",
                  {{"tool_name", "mcp__x__AskUserQuestion"},
                   {"tool_input", {{"questions", json::array({{{"question", "Q"}}})}}}},
                  "AskUserQuestion",
                  "AskUserQuestion",
                  {},
                  std::nullopt,
                  std::nullopt,
                  std::nullopt},
        EventCase{
            "ExitPlanMode",
            {{"tool_name", "ExitPlanMode"}, {"tool_input", {{"plan", "## Migrate the cache\n1. Read"}}}},
            "ExitPlanMode",
            "Migrate the cache",
            {},
            std::nullopt,
            std::nullopt,
            "## Migrate the cache\n1. Read"},
        EventCase{
            "ApplyPatch",
            {{"tool_name", "apply_patch"},
             {"tool_input", {{"command", "*** Update File: src/a.c\n@@\n-x\n+y\n*** Add File: b.c\n"}}}},
            "apply_patch",
            "src/a.c\nb.c",
            {"src/a.c", "b.c"},
            std::nullopt,
            std::nullopt,
            std::nullopt},
        EventCase{"WriteStdinCrLf",
                  {{"tool_name", "write_stdin"}, {"tool_input", {{"chars", "ls\r\n"}, {"session_id", 3}}}},
                  "write_stdin",
                  "ls\u23CE",
                  {},
                  std::nullopt,
                  std::nullopt,
                  std::nullopt},
        EventCase{"WriteStdinInterrupt",
                  {{"tool_name", "write_stdin"}, {"tool_input", {{"chars", "\x03"}}}},
                  "write_stdin",
                  "^C",
                  {},
                  std::nullopt,
                  std::nullopt,
                  std::nullopt},
        EventCase{"NoToolName",
                  {{"tool_input", {{"command", "ls"}}}},
                  "?",
                  "ls",
                  {},
                  std::nullopt,
                  std::nullopt,
                  std::nullopt},
        EventCase{"EmptyToolNameAndMistypedInput",
                  {{"tool_name", ""}, {"tool_input", "ls"}},
                  "?",
                  "?",
                  {},
                  std::nullopt,
                  std::nullopt,
                  std::nullopt},
        EventCase{
            "NotAnObject", json::array({1, 2}), "?", "?", {}, std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeldPermissionTests, FillsSessionFieldsAndKeepsWhatTheReplyNeeds) {
    json input = {{"command", "rm -rf build"}};
    json event = {{"hook_event_name", "PermissionRequest"},
                  {"session_id", "s-1"},
                  {"tool_use_id", "toolu_01"},
                  {"tool_name", "Bash"},
                  {"tool_input", input},
                  {"cwd", "/home/u/kestovar"},
                  {"permission_suggestions", json::array({{{"type", "addRules"}}, "junk", json::object()})}};
    auto held = readEvent(event);
    EXPECT_EQ(held.rawTool, "Bash");
    EXPECT_EQ(held.toolInput, input);
    // Object suggestions are kept, the empty one included, and the string "junk" is dropped.
    EXPECT_EQ(held.suggestions, (std::vector<json>{{{"type", "addRules"}}, json::object()}));

    // The ID and session come from the event, and the summary is the command. The title, project,
    // directory and colour come from the session or the event. The agent label is "Claude Code",
    // always-allow is supported, and the request is not expired.
    PendingPermission expected{"toolu_01",   "s-1",           "Bash",     "rm -rf build",     {},
                               std::nullopt, "Fix the cache", "kestovar", "/home/u/kestovar", RoleColor::cyan,
                               std::nullopt, std::nullopt,    kArrival,   "Claude Code",      true,
                               false,        std::nullopt};
    EXPECT_EQ(held.request, expected);
    EXPECT_TRUE(held.request.isAnswerable());
}

TEST(HeldPermissionTests, MissingPartsTakeTheirDefaults) {
    PermissionSessionContext codexOnDesktop{std::nullopt, std::nullopt, std::nullopt,
                                            PermissionAgent::codex(), PermissionHost::claudeDesktop};
    auto held = readEvent({{"tool_name", "Bash"}, {"cwd", ""}, {"tool_use_id", ""}}, codexOnDesktop);
    // An empty tool_use_id falls back to the generated ID. A missing session_id reads as "", and
    // an empty cwd gives no directory.
    EXPECT_EQ(held.request.id, "generated-id");
    EXPECT_EQ(held.request.sessionID, "");
    EXPECT_EQ(held.request.directory, std::nullopt);
    EXPECT_EQ(held.toolInput, json::object());
    EXPECT_TRUE(held.suggestions.empty());
    EXPECT_EQ(held.request.agentLabel, "Codex");
    EXPECT_FALSE(held.request.supportsAlwaysAllow);
    // A session hosted by Claude Desktop is answered by the host, so the request cannot be
    // answered here.
    EXPECT_TRUE(held.request.answeredByHost());
    EXPECT_FALSE(held.request.isAnswerable());
}

TEST(HeldPermissionTests, InlineSummaryAndExpiry) {
    auto request = readEvent({{"tool_name", "apply_patch"},
                              {"tool_input", {{"command", "*** Update File: src/a.c\n*** Add File: b.c"}}}})
                       .request;
    // The inline summary joins the files with ", ", while the summary joins them with newlines.
    EXPECT_EQ(request.inlineSummary(), "src/a.c, b.c");
    auto lapsed = request.expired();
    EXPECT_TRUE(lapsed.isExpired);
    EXPECT_FALSE(lapsed.isAnswerable());
    lapsed.isExpired = false;
    // expired() changes only the isExpired flag.
    EXPECT_EQ(lapsed, request);

    auto bash = readEvent({{"tool_name", "Bash"}, {"tool_input", {{"command", "ls"}}}}).request;
    EXPECT_EQ(bash.inlineSummary(), "ls");
}

TEST(HeldPermissionTests, ReadableToolNames) {
    EXPECT_EQ(readableToolName("mcp__github__create_issue"), "create_issue");
    EXPECT_EQ(readableToolName("Bash"), "Bash");
    // With an odd number of underscores, the leftover underscore stays in the name.
    EXPECT_EQ(readableToolName("a___b"), "_b");
    EXPECT_EQ(readableToolName("mcp__srv__"), "");
    // An empty name reads as "?", while a name that ends in its separator reads as "".
    EXPECT_EQ(readableToolName(""), "?");
}

} // namespace
