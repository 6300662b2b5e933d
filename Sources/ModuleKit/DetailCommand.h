#pragma once

#include <optional>
#include <string>
#include <string_view>

// A command that a row, action or card sends back to the module named by
// `moduleID`. `id` is "<verb>:<key>"; the module recognises it by its verb.
struct DetailCommand {
    std::string id{};
    std::string moduleID{};
    // The button's label.
    std::string title{};
    // Shown with a way to cancel before the command is sent.
    std::optional<std::string> confirmation{};
    bool isDestructive = false;
    std::optional<std::string> inputPlaceholder{};
    // The editor's starting text; after editing, the text the user entered.
    std::optional<std::string> inputText{};
    std::optional<std::string> inputSuggestion{};
    std::optional<std::string> inputNote{};

    // The copy sent when the user submits the inline editor.
    DetailCommand withInput(std::string text) const;

    bool operator==(const DetailCommand&) const = default;
};

// Command ids: a verb, a colon, a key. Keys may themselves hold colons.
namespace CommandID {

std::string make(std::string_view verb, std::string_view key);

// The key of `id` when it begins with `verb` and a colon; nothing otherwise.
std::optional<std::string_view> key(std::string_view id, std::string_view verb);

} // namespace CommandID
