#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The first question of a question tool's input, as the card and the popover
// rows offer it.
struct AgentQuestion {
    struct Option {
        // Position in the input's option list counted from 1; entries without
        // a label still count.
        std::int64_t id = 0;
        std::string label;
        std::optional<std::string> detail; // absent when none or empty

        bool operator==(const Option&) const = default;
    };

    // The tools whose input carries questions.
    static constexpr std::array<std::string_view, 2> kTools{"AskUserQuestion", "request_user_input"};

    std::string header; // empty when none
    std::string text;
    std::vector<Option> options;
    bool allowsMultiple = false;
    std::int64_t total = 0; // questions in the input; only the first is read

    // The first question of `input` when `tool` is a question tool and the
    // input holds one; nothing otherwise.
    static std::optional<AgentQuestion> read(std::string_view tool, const nlohmann::json& input);

    // A single-choice question alone in its input, with something to choose.
    bool isAnsweredByOneChoice() const;

    // The answer text for the chosen option ids and typed text; nothing when
    // neither gives anything.
    std::optional<std::string> answer(const std::set<std::int64_t>& selecting,
                                      const std::optional<std::string>& freeText) const;

    bool operator==(const AgentQuestion&) const = default;
};
