#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// The user's review of a plan the agent asks to run.
struct PlanReview {
    enum class Choice {
        requestChanges,        // send it back with feedback
        approve,               // run it
        approveAcceptingEdits, // run it, and accept file edits for the rest of the session
    };

    // The tool whose requests are plan reviews.
    static constexpr std::string_view kTool = "ExitPlanMode";

    Choice choice = Choice::approve;
    std::string feedback; // only for requestChanges

    static PlanReview approve() { return {Choice::approve, {}}; }
    static PlanReview approveAcceptingEdits() { return {Choice::approveAcceptingEdits, {}}; }
    // Sending a plan back needs feedback: nothing when `text` is blank.
    static std::optional<PlanReview> requestingChanges(std::string_view text);

    // What the agent is told along with the feedback.
    static std::string feedbackMessage(std::string_view feedback);

    // The reply object for the held tool input `input`. Approval always
    // carries the input back, whatever the agent.
    nlohmann::json payload(const nlohmann::json& input) const;

    bool operator==(const PlanReview&) const = default;
};
