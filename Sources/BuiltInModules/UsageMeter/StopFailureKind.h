/*
 * Declares why an agent's turn can stop on an API failure, the text each kind corresponds to, and
 * the coarser categories the interface shows. RawCases pairs the thirteen kinds with their
 * snake_case strings. kStopFailureCategories lists all eleven categories in declaration order so
 * every category can be walked. category() folds each kind into one category; only the three
 * sign-in kinds share a category, and every category is reached by at least one kind.
 */
#pragma once

#include "KestovarCore/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

// Why an agent's turn ended in an API failure, by the agent's own error string.
enum class StopFailureKind {
    authenticationFailed,
    oauthOrgNotAllowed,
    accountOnHold,
    verificationRequired,
    billingError,
    rateLimit,
    overloaded,
    invalidRequest,
    modelNotFound,
    serverError,
    unknown,
    maxOutputTokens,
    cloudCredentialError,
};

// Each of the thirteen kinds appears exactly once, in declaration order, beside its text; a new
// kind needs its pair here as well as a case in category().
template <>
struct RawCases<StopFailureKind> {
    static constexpr std::array kCases{
        std::pair{StopFailureKind::authenticationFailed, std::string_view{"authentication_failed"}},
        std::pair{StopFailureKind::oauthOrgNotAllowed, std::string_view{"oauth_org_not_allowed"}},
        std::pair{StopFailureKind::accountOnHold, std::string_view{"account_on_hold"}},
        std::pair{StopFailureKind::verificationRequired, std::string_view{"verification_required"}},
        std::pair{StopFailureKind::billingError, std::string_view{"billing_error"}},
        std::pair{StopFailureKind::rateLimit, std::string_view{"rate_limit"}},
        std::pair{StopFailureKind::overloaded, std::string_view{"overloaded"}},
        std::pair{StopFailureKind::invalidRequest, std::string_view{"invalid_request"}},
        std::pair{StopFailureKind::modelNotFound, std::string_view{"model_not_found"}},
        std::pair{StopFailureKind::serverError, std::string_view{"server_error"}},
        std::pair{StopFailureKind::unknown, std::string_view{"unknown"}},
        std::pair{StopFailureKind::maxOutputTokens, std::string_view{"max_output_tokens"}},
        std::pair{StopFailureKind::cloudCredentialError, std::string_view{"cloud_credential_error"}},
    };
};

// The groups of failure kinds that the interface tells apart.
enum class StopFailureCategory {
    rateLimit,
    overloaded,
    authentication,
    billing,
    accountOnHold,
    invalidRequest,
    modelNotFound,
    serverError,
    outputLimit,
    cloudCredential,
    unknown,
};

// Each category appears once, in the same order as the enum, so a loop over this array covers
// every category; a new category must be added both here and in the enum.
inline constexpr std::array kStopFailureCategories{
    StopFailureCategory::rateLimit,      StopFailureCategory::overloaded,
    StopFailureCategory::authentication, StopFailureCategory::billing,
    StopFailureCategory::accountOnHold,  StopFailureCategory::invalidRequest,
    StopFailureCategory::modelNotFound,  StopFailureCategory::serverError,
    StopFailureCategory::outputLimit,    StopFailureCategory::cloudCredential,
    StopFailureCategory::unknown,
};

// Example: oauthOrgNotAllowed and verificationRequired give authentication, like
// authenticationFailed, while maxOutputTokens gives outputLimit and cloudCredentialError gives
// cloudCredential.
constexpr StopFailureCategory category(StopFailureKind kind) {
    switch (kind) {
    case StopFailureKind::authenticationFailed:
    case StopFailureKind::oauthOrgNotAllowed:
    case StopFailureKind::verificationRequired:
        return StopFailureCategory::authentication;
    case StopFailureKind::accountOnHold:
        return StopFailureCategory::accountOnHold;
    case StopFailureKind::billingError:
        return StopFailureCategory::billing;
    case StopFailureKind::rateLimit:
        return StopFailureCategory::rateLimit;
    case StopFailureKind::overloaded:
        return StopFailureCategory::overloaded;
    case StopFailureKind::invalidRequest:
        return StopFailureCategory::invalidRequest;
    case StopFailureKind::modelNotFound:
        return StopFailureCategory::modelNotFound;
    case StopFailureKind::serverError:
        return StopFailureCategory::serverError;
    case StopFailureKind::unknown:
        return StopFailureCategory::unknown;
    case StopFailureKind::maxOutputTokens:
        return StopFailureCategory::outputLimit;
    case StopFailureKind::cloudCredentialError:
        return StopFailureCategory::cloudCredential;
    }
    // Reached only for a value outside the enumerators, such as one made by a cast; it falls into
    // unknown instead of running off the end.
    return StopFailureCategory::unknown;
}
