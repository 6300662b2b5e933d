#include "ModuleKit/DetailStep.h"

// Renders a step as one line of text: its name, then its detail.
std::string DetailStep::line() const {
    if (!detail) {
        return name;
    }
    std::string text = name;
    text.append(kDetailSeparator).append(*detail);
    return text;
}
