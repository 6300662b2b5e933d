/*
 * Reads the first question of a question tool's JSON input and later turns the user's choices back
 * into answer text. read refuses anything unless the tool is in kTools, the input is a non-empty
 * object, and every entry of `questions` is an object. It then copies the first question's text,
 * header, multi-select flag, the question count and its labelled options, numbered by position.
 * answer matches chosen ids against those numbers and combines the labels with typed text.
 */
#include "ModuleKit/AgentQuestion.h"

#include "ModuleKit/PermissionText.h"

#include "KestovarCore/JsonAccess.h"

#include <algorithm>

std::optional<AgentQuestion> AgentQuestion::read(std::string_view tool, const nlohmann::json& input) {
    if (std::find(kTools.begin(), kTools.end(), tool) == kTools.end() || !input.is_object() ||
        input.empty()) {
        return std::nullopt;
    }
    const auto* questions = JsonAccess::array(input, "questions");
    if (!questions || questions->empty()) {
        return std::nullopt;
    }
    for (const auto& entry : *questions) {
        if (!entry.is_object()) {
            return std::nullopt;
        }
    }
    const auto& first = questions->front();
    // The first question must have at least one member, and it must hold a "question" string.
    if (first.empty()) {
        return std::nullopt;
    }
    auto text = JsonAccess::string(first, "question");
    if (!text) {
        return std::nullopt;
    }

    AgentQuestion question;
    question.text = std::move(*text);
    question.header = JsonAccess::string(first, "header").value_or("");
    question.allowsMultiple = JsonAccess::boolean(first, "multiSelect").value_or(false);
    question.total = static_cast<std::int64_t>(questions->size());
    const auto* options = JsonAccess::array(first, "options");
    // A list holding anything but objects reads as no options.
    if (options && std::all_of(options->begin(), options->end(),
                               [](const nlohmann::json& option) { return option.is_object(); })) {
        std::int64_t position = 0;
        for (const auto& entry : *options) {
            // The position is counted before the label check, so options [{label A}, {no label},
            // {label B}] get ids 1 and 3.
            ++position;
            auto label = JsonAccess::string(entry, "label");
            if (!label) {
                continue;
            }
            auto detail = JsonAccess::string(entry, "description");
            if (detail && detail->empty()) {
                detail.reset();
            }
            question.options.push_back({position, std::move(*label), std::move(detail)});
        }
    }
    return question;
}

bool AgentQuestion::isAnsweredByOneChoice() const {
    return !allowsMultiple && total == 1 && !options.empty();
}

std::optional<std::string> AgentQuestion::answer(const std::set<std::int64_t>& selecting,
                                                 const std::optional<std::string>& freeText) const {
    std::vector<std::string> labels;
    for (const auto& option : options) {
        // Labels follow option order, not the order of `selecting`. Ids that match no option are
        // ignored.
        if (selecting.contains(option.id)) {
            labels.push_back(option.label);
        }
    }
    std::optional<std::string> free;
    if (freeText) {
        if (auto trimmed = PermissionText::trim(*freeText); !trimmed.empty()) {
            free = std::move(trimmed);
        }
    }

    std::vector<std::string> parts;
    // Multi-select joins every chosen label and then the typed text. Single choice lets trimmed
    // typed text win over any selection, otherwise it uses the first chosen label. For example,
    // choices A and C plus " other " give "A, C, other" for a multi-select question and "other"
    // for a single-choice one.
    if (allowsMultiple) {
        parts = std::move(labels);
        if (free) {
            parts.push_back(*free);
        }
    } else if (free) {
        parts.push_back(*free);
    } else if (!labels.empty()) {
        parts.push_back(labels.front());
    }
    if (parts.empty()) {
        return std::nullopt;
    }
    std::string joined = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        joined += ", ";
        joined += parts[i];
    }
    return joined;
}
