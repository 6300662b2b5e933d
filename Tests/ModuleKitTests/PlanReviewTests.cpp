/*
 * Tests PlanReview, the reply to a plan sent through ExitPlanMode: approve, approve while
 * accepting edits for the session, or request changes with feedback. Each choice builds a
 * PermissionRequest hook payload. Both approvals echo the tool input as updatedInput, while a
 * change request denies with a fixed message that embeds the feedback.
 */
#include "ModuleKit/PlanReview.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

const json kInput = {{"plan", "## Migrate the cache\n1. Read"}, {"extra", json::array({1, 2})}};

TEST(PlanReviewTests, ChangesNeedFeedback) {
    // Feedback that trims to nothing gives no review at all, so every change request carries some
    // text.
    EXPECT_EQ(PlanReview::requestingChanges("   "), std::nullopt);
    EXPECT_EQ(PlanReview::requestingChanges("\n"), std::nullopt);
    EXPECT_EQ(PlanReview::requestingChanges(""), std::nullopt);
    auto review = PlanReview::requestingChanges(" split step 2 \n");
    ASSERT_TRUE(review);
    EXPECT_EQ(review->choice, PlanReview::Choice::requestChanges);
    // The feedback is stored trimmed: the surrounding spaces and the newline are gone.
    EXPECT_EQ(review->feedback, "split step 2");
    EXPECT_NE(*review, *PlanReview::requestingChanges("split step 3"));
    EXPECT_NE(PlanReview::approve(), PlanReview::approveAcceptingEdits());
    EXPECT_EQ(PlanReview::kTool, "ExitPlanMode");
}

TEST(PlanReviewTests, FeedbackMessageIsNotEscaped) {
    EXPECT_EQ(
        PlanReview::feedbackMessage("split step 2"),
        "The user reviewed this plan in Kestovar and requested changes. The user's feedback: split step 2. "
        "Revise the plan and call ExitPlanMode again.");
    // The feedback is followed by ". " regardless of how it ends, so "Fine." comes out as
    // "Fine..".
    EXPECT_EQ(PlanReview::feedbackMessage("Fine."),
              "The user reviewed this plan in Kestovar and requested changes. The user's feedback: Fine.. "
              "Revise the plan and call ExitPlanMode again.");
}

TEST(PlanReviewTests, Payloads) {
    EXPECT_EQ(PlanReview::approve().payload(kInput),
              (json{{"hookSpecificOutput",
                     {{"hookEventName", "PermissionRequest"},
                      {"decision", {{"behavior", "allow"}, {"updatedInput", kInput}}}}}}));

    auto edits = PlanReview::approveAcceptingEdits().payload(kInput)["hookSpecificOutput"]["decision"];
    // Three keys are expected: behavior, updatedInput and updatedPermissions, where
    // updatedPermissions holds a setMode to acceptEdits for the session.
    EXPECT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits["updatedInput"], kInput);
    EXPECT_EQ(edits["updatedPermissions"].dump(),
              R"([{"destination":"session","mode":"acceptEdits","type":"setMode"}])");

    // A change request is a deny with only a message; unlike the approvals, it has no
    // updatedInput.
    auto changes = PlanReview::requestingChanges("split step 2")->payload(kInput);
    EXPECT_EQ(
        changes.dump(),
        R"({"hookSpecificOutput":{"decision":{"behavior":"deny","message":"The user reviewed this plan in )"
        R"(Kestovar and requested changes. The user's feedback: split step 2. Revise the plan and call )"
        R"(ExitPlanMode again."},"hookEventName":"PermissionRequest"}})");
}

} // namespace
