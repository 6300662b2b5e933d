#pragma once

#include "KestovarCore/Diagnostics/DiagnosticLiteral.h"
#include "KestovarCore/Diagnostics/DiagnosticValue.h"

#include <string_view>
#include <vector>

// One "key=value" of a log line; the key is always a literal of the code.
struct DiagnosticField {
    DiagnosticField(DiagnosticLiteral key, DiagnosticValue value)
        : key(key.text()), value(std::move(value)) {}
    DiagnosticField(DiagnosticLiteral key, DiagnosticLiteral literal) : key(key.text()), value(literal) {}

    std::string_view key;
    DiagnosticValue value;

    bool operator==(const DiagnosticField&) const = default;
};

using DiagnosticFields = std::vector<DiagnosticField>;
