/*
 * Keeps the hook folder's two files: a secret token that hook commands present and the listener
 * checks, and an endpoint file naming the listener's local URL. A usable stored token is read
 * back, so it survives restarts; otherwise one is generated and stored. Publishing and withdrawing
 * the endpoint bracket the time this run owns a port. The same trimming is applied when the token
 * is read and when a new one is accepted, so the stored and the compared token agree.
 */
#include "BuiltInModules/UsageMeter/HookFiles.h"

#include "KestovarCore/AtomicFile.h"
#include "KestovarCore/FileDescriptor.h"
#include "KestovarCore/SecretFile.h"
#include "KestovarCore/XdgPaths.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A token is 36 bytes; anything near this size is not one of ours.
constexpr std::size_t kLargestTokenFile = 64 * 1024;

// The token file's content, unless it is missing, not a regular file, a
// symlink or too large to be a token.
std::optional<std::string> readRegularFile(const std::filesystem::path& file) {
    // O_NOFOLLOW makes the open fail on a symlink, and O_NONBLOCK keeps it from waiting on a FIFO;
    // fstat then turns away anything that is not a regular file.
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::string content;
    std::array<char, 4096> buffer{};
    for (;;) {
        const auto got = ::read(fd.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return content;
        content.append(buffer.data(), static_cast<std::size_t>(got));
        // Checked after each chunk, so at most one buffer past the limit is read before giving up.
        if (content.size() > kLargestTokenFile)
            return std::nullopt;
    }
}

} // namespace

namespace HookToken {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    // Example: "  ab\n" gives first 2 and last 3, so the substring of length 2 is "ab".
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool matches(std::string_view token, const std::optional<std::string>& presented) {
    // Differing lengths return at once, so only the length, never the content, affects the timing.
    if (token.empty() || !presented || presented->size() != token.size())
        return false;
    return CRYPTO_memcmp(token.data(), presented->data(), token.size()) == 0;
}

} // namespace HookToken

HookFiles::HookFiles(std::filesystem::path folder, TokenGenerator generateToken)
    : m_folder(std::move(folder)), m_generateToken(std::move(generateToken)) {}

HookFiles HookFiles::inHome(const XdgPaths& paths) {
    return HookFiles(paths.home() / ".kestovar");
}

std::string HookFiles::loadOrCreateToken() const {
    // Errors here only mean the token lives for this run alone.
    (void)SecretFile::ensureFolder(m_folder);
    if (auto content = readRegularFile(tokenFile())) {
        if (const auto token = HookToken::trimmed(*content); !token.empty()) {
            (void)SecretFile::tighten(tokenFile());
            return std::string(token);
        }
    }
    std::string token = m_generateToken();
    // A token with surrounding blanks would be read back trimmed on the next run and no longer
    // match, so such a token, or an empty one, is replaced by a random one.
    if (HookToken::trimmed(token).size() != token.size() || token.empty())
        token = randomToken();
    (void)SecretFile::write(tokenFile(), token);
    return token;
}

Result<void> HookFiles::publishEndpoint(std::uint16_t port) const {
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/event";
    // The folder is made first; a failure there or in the write reaches the withdrawal below.
    auto written = SecretFile::ensureFolder(m_folder);
    if (written)
        written = AtomicFile::write(endpointFile(), url, {.followSymlinks = false});
    if (!written)
        withdrawEndpoint();
    return written;
}

void HookFiles::withdrawEndpoint() const {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove(endpointFile(), ignored);
}

std::string HookFiles::randomToken() {
    std::array<unsigned char, 16> bytes{};
    // Falls back to std::random_device, one call per byte, when OpenSSL reports a failure.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device; // reads the kernel's random source
        for (auto& byte : bytes)
            byte = static_cast<unsigned char>(device());
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    std::string text;
    text.reserve(36);
    constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 hex digits: 32 digits and 4
        // dashes, 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0f];
    }
    return text;
}
