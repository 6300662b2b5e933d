/*
 * Turns an IoError into one log line (operation, path, then the errno's generic-category message)
 * and builds IoError values.
 */
#include "KestovarCore/IoError.h"

#include <system_error>

std::string IoError::message() const {
    std::string text = operation;
    if (!path.empty()) {
        text += text.empty() ? "" : " ";
        text += path.string();
    }
    // The ": " separator appears only when an operation or path came before it.
    text += text.empty() ? "" : ": ";
    text += std::generic_category().message(code);
    return text;
}

IoError ioError(std::filesystem::path path, int code, std::string operation) {
    return IoError{std::move(operation), std::move(path), code};
}
