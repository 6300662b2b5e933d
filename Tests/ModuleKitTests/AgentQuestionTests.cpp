/*
 * Tests how AgentQuestion reads an agent's question payload and turns a user's picks into an
 * answer. AgentQuestion::read accepts only the tool names "AskUserQuestion" and
 * "request_user_input", with exact case. It reads the first entry of a "questions" array and
 * numbers that entry's options. isAnsweredByOneChoice then decides whether a single pick can
 * settle the question. answer() combines the picked option numbers with optional free text.
 */
#include "ModuleKit/AgentQuestion.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Wraps one question under "questions" with the fixed header "Go". The options are taken as any
// json value, so a test can pass something that is not an array.
json questionInput(json options, bool multiSelect = false) {
    return {{"questions", json::array({{{"question", "Proceed?"},
                                        {"header", "Go"},
                                        {"options", std::move(options)},
                                        {"multiSelect", multiSelect}}})}};
}

// Built directly rather than read: empty header, options 1 "Yes" and 2 "No" with no descriptions,
// and a total of 1, matching a single question.
AgentQuestion yesNo(bool allowsMultiple) {
    return {"", "Proceed?", {{1, "Yes", std::nullopt}, {2, "No", std::nullopt}}, allowsMultiple, 1};
}

TEST(AgentQuestionTests, ReadsTheFirstQuestionAndCountsUnlabeledOptions) {
    json input = {
        {"questions", json::array({{{"question", "Which?"},
                                    {"options", json::array({{{"label", "A"}},
                                                             {{"description", "no label"}},
                                                             {{"label", "C"}, {"description", ""}},
                                                             {{"label", "D"}, {"description", "d"}}})}},
                                   {{"question", "Second?"}},
                                   {{"question", "Third?"}}})}};
    auto question = AgentQuestion::read("AskUserQuestion", input);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text, "Which?");
    EXPECT_EQ(question->header, "");
    EXPECT_FALSE(question->allowsMultiple);
    // The total is 3 because the input holds three questions; the four options do not set it.
    EXPECT_EQ(question->total, 3);
    // The option with no label is dropped but still uses number 2, so the kept options are 1, 3
    // and 4. An empty description is stored as nullopt, while "d" is kept.
    EXPECT_EQ(question->options, (std::vector<AgentQuestion::Option>{
                                     {1, "A", std::nullopt}, {3, "C", std::nullopt}, {4, "D", "d"}}));
    // This is false even though the question is single-select and has options, because the total
    // is 3 rather than 1.
    EXPECT_FALSE(question->isAnsweredByOneChoice());

    // The second accepted tool name reads the same shape and takes both the header and the
    // multiSelect flag.
    auto codex =
        AgentQuestion::read("request_user_input", questionInput(json::array({{{"label", "Yes"}}}), true));
    ASSERT_TRUE(codex);
    EXPECT_EQ(codex->header, "Go");
    EXPECT_TRUE(codex->allowsMultiple);
    EXPECT_FALSE(codex->isAnsweredByOneChoice());
}

TEST(AgentQuestionTests, OneChoiceNeedsSingleSelectAloneWithOptions) {
    EXPECT_TRUE(yesNo(false).isAnsweredByOneChoice());
    // An "options" value that is not a list still yields a question, just one with no options.
    auto noOptions = AgentQuestion::read("AskUserQuestion", questionInput("not a list"));
    ASSERT_TRUE(noOptions);
    EXPECT_TRUE(noOptions->options.empty());
    EXPECT_FALSE(noOptions->isAnsweredByOneChoice());
}

TEST(AgentQuestionTests, MalformedInputsGiveNoQuestion) {
    auto valid = questionInput(json::array({{{"label", "Yes"}}}));
    // Any other tool name gives no question, and so does the right name in a different case.
    EXPECT_FALSE(AgentQuestion::read("Bash", valid));
    EXPECT_FALSE(AgentQuestion::read("askuserquestion", valid));
    // Each input lacks a non-empty "questions" array of objects whose first entry has a string
    // "question". The last case shows that a non-object anywhere in the list rejects the whole
    // input.
    for (const json& input :
         {json::object(), json::array(), json(nullptr), json{{"questions", json::array()}},
          json{{"questions", "Proceed?"}}, json{{"questions", json::array({"Proceed?"})}},
          json{{"questions", json::array({json::object()})}},
          json{{"questions", json::array({{{"question", 3}}})}},
          json{{"questions", json::array({{{"header", "h"}}})}},
          json{{"questions", json::array({{{"question", "q"}}, 5})}}}) {
        EXPECT_FALSE(AgentQuestion::read("AskUserQuestion", input)) << input.dump();
    }
}

TEST(AgentQuestionTests, Answers) {
    auto single = yesNo(false);
    auto multiple = yesNo(true);
    // With both 1 and 2 picked on a single-select question, the answer is the label of option 1
    // alone.
    EXPECT_EQ(single.answer({1, 2}, std::nullopt), "Yes");
    EXPECT_EQ(single.answer({2}, std::nullopt), "No");
    // Trimmed free text replaces the picked label. In the next line, text made only of whitespace
    // is ignored and the label is used.
    EXPECT_EQ(single.answer({1, 2}, "  maybe \n"), "maybe");
    EXPECT_EQ(single.answer({1}, " \n"), "Yes");
    // Labels are listed in option order, not pick order, so {2, 1} gives "Yes, No". The trimmed
    // text follows, joined with ", ".
    EXPECT_EQ(multiple.answer({2, 1}, "  maybe \n"), "Yes, No, maybe");
    // An option number that does not exist, such as 9, is skipped.
    EXPECT_EQ(multiple.answer({2, 9}, std::nullopt), "No");
    // With no usable pick and no usable text, there is no answer.
    EXPECT_EQ(single.answer({}, std::nullopt), std::nullopt);
    EXPECT_EQ(multiple.answer({7}, "   "), std::nullopt);
}

} // namespace
