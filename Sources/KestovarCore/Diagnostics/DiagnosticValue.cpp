/*
 * Produces the rendered text of log values. Each factory either checks its input against a narrow
 * byte set and length, or substitutes a fixed word such as "none", "other" or "plain". Errors are
 * reduced to a type name plus a case label or number. The name comes from the demangled RTTI name,
 * stripped of template arguments, ABI tags and scopes. Run-time text reaches the private `Checked`
 * constructor only after one of these checks, as formatted digits, or through the flattening and
 * cutting in `audited`.
 */
#include "KestovarCore/Diagnostics/DiagnosticValue.h"

#include "KestovarCore/GraphemeText.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

bool isSafeNameByte(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_';
}

// This is the safe-name set without ".", so a short ID never holds a dot.
bool isShortIDByte(unsigned char byte) {
    return byte != '.' && isSafeNameByte(byte);
}

// `__cxa_demangle` returns a malloc'd buffer, which is released with `std::free`. On a nonzero
// status or a null result, the mangled name is returned unchanged.
std::string demangled(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// Also without ABI tags: "failure[abi:cxx11]" is the type "failure".
std::string withoutTemplateArguments(std::string_view name) {
    std::string result;
    // Depth counts the open "<" so that nested arguments are skipped. For example,
    // "Store::Box<std::vector<int>>::failure" yields "Store::Box::failure". An "[abi:" tag with no
    // closing "]" ends the scan and keeps what came before it.
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (depth == 0 && name.substr(i).starts_with("[abi:")) {
            std::size_t close = name.find(']', i);
            if (close == std::string_view::npos) {
                break;
            }
            i = close;
        } else if (c == '<') {
            ++depth;
        } else if (c == '>' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            result += c;
        }
    }
    return result;
}

long long wholeDimension(double value) {
    // Non-finite and huge values are filtered before llround, which has no usable result for them.
    // For example, 12.5 gives 13 and -12.5 gives -13.
    if (!std::isfinite(value) || std::fabs(value) >= 1e9) {
        return 0;
    }
    return std::llround(value); // halves away from zero
}

} // namespace

bool DiagnosticValue::isSafeName(std::string_view text) {
    // The limit counts bytes, but every allowed byte is ASCII, so it also counts characters.
    return !text.empty() && text.size() <= kNameLimit && std::all_of(text.begin(), text.end(), [](char c) {
        return isSafeNameByte(static_cast<unsigned char>(c));
    });
}

DiagnosticValue DiagnosticValue::name(std::optional<std::string_view> text) {
    if (!text) {
        return DiagnosticValue("none");
    }
    return isSafeName(*text) ? DiagnosticValue(Checked{}, std::string(*text)) : DiagnosticValue("other");
}

DiagnosticValue DiagnosticValue::shortID(std::optional<std::string_view> text) {
    if (!text || text->empty()) {
        return DiagnosticValue("none");
    }
    // Only the first few characters matter; a combining mark after the eighth
    // letter still belongs to it, so cut by user-perceived characters.
    std::string head =
        GraphemeText::prefix(text->substr(0, std::min<std::size_t>(text->size(), 64)), kShortIDLength);
    // Every byte of the head is checked, so a dot or a non-ASCII scalar anywhere in the first
    // eight characters gives "other" rather than a shorter ID.
    bool safe = std::all_of(head.begin(), head.end(),
                            [](char c) { return isShortIDByte(static_cast<unsigned char>(c)); });
    return safe ? DiagnosticValue(Checked{}, std::move(head)) : DiagnosticValue("other");
}

DiagnosticValue DiagnosticValue::kindOfID(std::string_view id) {
    // Only the first colon counts: "user:ab:c" gives "user". ":x" gives an empty kind, which fails
    // `isSafeName` and so becomes "other".
    std::size_t colon = id.find(':');
    if (colon == std::string_view::npos) {
        return DiagnosticValue("plain");
    }
    std::string_view kind = id.substr(0, colon);
    return isSafeName(kind) ? DiagnosticValue(Checked{}, std::string(kind)) : DiagnosticValue("other");
}

DiagnosticValue DiagnosticValue::oneOf(std::optional<std::string_view> text,
                                       std::initializer_list<DiagnosticLiteral> allowed) {
    return oneOf(text, std::span<const DiagnosticLiteral>(allowed.begin(), allowed.size()));
}

DiagnosticValue DiagnosticValue::oneOf(std::optional<std::string_view> text,
                                       std::span<const DiagnosticLiteral> allowed) {
    if (!text) {
        return DiagnosticValue("none");
    }
    for (const DiagnosticLiteral& entry : allowed) {
        // The match is exact and byte-wise. The rendered entry has its spaces replaced, so "full
        // screen" renders as "full_screen".
        if (entry.text() == *text) {
            std::string rendered(entry.text());
            std::replace(rendered.begin(), rendered.end(), ' ', '_');
            return DiagnosticValue(Checked{}, std::move(rendered));
        }
    }
    return DiagnosticValue("other");
}

DiagnosticValue DiagnosticValue::errorKind(const std::exception& error) {
    // A system_error is described by its error_code (category name and value) rather than by its
    // type name.
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        return errorKind(system->code());
    }
    // Exceptions are records without cases: one code for all of them.
    return typedCode(errorTypeName(typeid(error)), 1);
}

DiagnosticValue DiagnosticValue::errorKind(const std::error_code& error) {
    // For example, the generic category with value 13 renders as "generic#13". A category name
    // that is not a safe name becomes "other#13".
    std::string_view domain = error.category().name();
    return typedCode(isSafeName(domain) ? std::string(domain) : std::string("other"), error.value());
}

DiagnosticValue DiagnosticValue::errorKind(const std::exception_ptr& error) {
    if (!error) {
        return DiagnosticValue("none");
    }
    // Rethrowing is how the stored exception's dynamic type is reached. A thrown value that is not
    // a std::exception is named from `__cxa_current_exception_type`, or "Error" when that is null.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return errorKind(thrown);
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return typedCode(type ? errorTypeName(*type) : std::string("Error"), 1);
    }
}

DiagnosticValue DiagnosticValue::audited(std::string_view text) {
    std::string flat(text);
    // Both CR and LF become spaces, so the value stays on a single log line.
    std::replace(flat.begin(), flat.end(), '\r', ' ');
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    if (flat.size() <= kAuditedLimit) {
        return DiagnosticValue(Checked{}, std::move(flat)); // never more characters than bytes
    }
    // Longer texts are cut to 600 user-perceived characters, which can be far more than 600 bytes.
    return DiagnosticValue(Checked{}, GraphemeText::prefix(flat, kAuditedLimit));
}

DiagnosticValue DiagnosticValue::count(std::int64_t value) {
    return DiagnosticValue(Checked{}, std::to_string(value));
}

DiagnosticValue DiagnosticValue::milliseconds(std::int64_t value) {
    return DiagnosticValue(Checked{}, std::to_string(value) + "ms");
}

DiagnosticValue DiagnosticValue::bytes(std::int64_t value) {
    return DiagnosticValue(Checked{}, std::to_string(value) + "B");
}

DiagnosticValue DiagnosticValue::boolean(bool value) {
    return value ? DiagnosticValue("yes") : DiagnosticValue("no");
}

// For example, size(12.5, -0.4) renders as "13x0", and size(NAN, 5) as "0x5".
DiagnosticValue DiagnosticValue::size(double width, double height) {
    return DiagnosticValue(Checked{}, std::to_string(wholeDimension(width)) + "x" +
                                          std::to_string(wholeDimension(height)));
}

std::string DiagnosticValue::innermostTypeName(const std::type_info& type) {
    std::string name = withoutTemplateArguments(demangled(type.name()));
    // The last "::" marks the innermost scope: "Store::Failure" becomes "Failure". Scopes inside
    // template arguments were already removed.
    std::size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

std::string DiagnosticValue::errorTypeName(const std::type_info& type) {
    std::string name = innermostTypeName(type);
    return isSafeName(name) ? name : std::string("Error");
}

DiagnosticValue DiagnosticValue::typedCode(std::string type, std::int64_t code) {
    // Renders as "type#code": typedCode("Failure", 3) gives "Failure#3".
    return DiagnosticValue(Checked{}, std::move(type) + "#" + std::to_string(code));
}
