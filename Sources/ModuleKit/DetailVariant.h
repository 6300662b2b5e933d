#pragma once

#include "ModuleKit/DetailCommand.h"
#include "ModuleKit/DetailSection.h"

#include <optional>
#include <string>
#include <vector>

// The detail popover document of a snapshot.
struct DetailVariant {
    std::string title{};
    // Rows, top to bottom.
    std::vector<DetailSection> sections{};
    // Performed when the popover first shows this document (at most once per
    // module id and command id for the popover's life).
    std::optional<DetailCommand> revealCommand{};

    // The title does not count; no popover opens for an empty document.
    bool isEmpty() const { return sections.empty(); }

    bool operator==(const DetailVariant&) const = default;
};
