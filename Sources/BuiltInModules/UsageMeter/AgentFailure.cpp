/*
 * Maps each stop-failure category to a short phrase looked up in the built-in modules' string
 * table. Every case returns a separate literal, so each phrase can be translated on its own, and
 * the unknown category falls back to the generic "error".
 */
#include "BuiltInModules/UsageMeter/AgentFailure.h"

#include "BuiltInModules/Strings.h"

namespace AgentFailure {

std::string text(StopFailureCategory category) {
    switch (category) {
    case StopFailureCategory::rateLimit:
        return BuiltInModules::t("rate limit");
    case StopFailureCategory::overloaded:
        return BuiltInModules::t("overloaded");
    case StopFailureCategory::authentication:
        return BuiltInModules::t("authentication failed");
    case StopFailureCategory::billing:
        return BuiltInModules::t("billing");
    case StopFailureCategory::accountOnHold:
        return BuiltInModules::t("account on hold");
    case StopFailureCategory::invalidRequest:
        return BuiltInModules::t("invalid request");
    case StopFailureCategory::modelNotFound:
        return BuiltInModules::t("model not found");
    case StopFailureCategory::serverError:
        return BuiltInModules::t("server error");
    case StopFailureCategory::outputLimit:
        return BuiltInModules::t("output limit");
    case StopFailureCategory::cloudCredential:
        return BuiltInModules::t("cloud credential error");
    case StopFailureCategory::unknown:
        return BuiltInModules::t("error");
    }
    // Reached only for a value outside the listed enumerators, such as one cast from an integer;
    // it keeps the function from running off its end.
    return BuiltInModules::t("error");
}

} // namespace AgentFailure
