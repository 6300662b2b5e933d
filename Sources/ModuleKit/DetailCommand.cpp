/*
 * Builds "<verb>:<key>" command ids, reads the key back out of them, and copies a command with the
 * text the user typed.
 */
#include "ModuleKit/DetailCommand.h"

DetailCommand DetailCommand::withInput(std::string text) const {
    DetailCommand copy = *this;
    copy.inputText = std::move(text);
    return copy;
}

namespace CommandID {

std::string make(std::string_view verb, std::string_view key) {
    std::string id;
    id.reserve(verb.size() + 1 + key.size());
    id.append(verb).append(":").append(key);
    return id;
}

std::optional<std::string_view> key(std::string_view id, std::string_view verb) {
    // The key starts after the first colon that follows the verb, so key("open:a:b", "open") gives
    // "a:b", while "open" and "opener:x" give nothing.
    if (id.size() <= verb.size() || id.substr(0, verb.size()) != verb || id[verb.size()] != ':') {
        return std::nullopt;
    }
    return id.substr(verb.size() + 1);
}

} // namespace CommandID
