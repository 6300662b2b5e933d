/*
 * Builds a plan review from the user's choice and turns it into the reply for a held ExitPlanMode
 * request. The reply goes in the same envelope that permission replies use.
 */
#include "ModuleKit/PlanReview.h"

#include "ModuleKit/PermissionDecision.h"
#include "ModuleKit/PermissionText.h"

std::optional<PlanReview> PlanReview::requestingChanges(std::string_view text) {
    // Feedback is trimmed before the blank check, so "  \n" gives nothing and "  redo step 2 "
    // keeps "redo step 2".
    auto feedback = PermissionText::trim(text);
    if (feedback.empty()) {
        return std::nullopt;
    }
    return PlanReview{Choice::requestChanges, std::move(feedback)};
}

std::string PlanReview::feedbackMessage(std::string_view feedback) {
    // Example: the feedback "split step 2" gives "...The user's feedback: split step 2. Revise the
    // plan and call ExitPlanMode again."
    std::string message =
        "The user reviewed this plan in Kestovar and requested changes. The user's feedback: ";
    message += feedback;
    message += ". Revise the plan and call ExitPlanMode again.";
    return message;
}

nlohmann::json PlanReview::payload(const nlohmann::json& input) const {
    auto decision = nlohmann::json::object();
    switch (choice) {
    case Choice::requestChanges:
        decision["behavior"] = "deny";
        decision["message"] = feedbackMessage(feedback);
        break;
    case Choice::approve:
        decision["behavior"] = "allow";
        // The held input goes back unchanged as updatedInput.
        decision["updatedInput"] = input;
        break;
    case Choice::approveAcceptingEdits:
        decision["behavior"] = "allow";
        decision["updatedInput"] = input;
        // Besides allowing, a setMode rule switches the session to acceptEdits.
        decision["updatedPermissions"] = nlohmann::json::array(
            {{{"type", "setMode"}, {"mode", "acceptEdits"}, {"destination", "session"}}});
        break;
    }
    return PermissionReply::envelope(std::move(decision));
}
