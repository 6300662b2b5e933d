/*
 * Holds values in a map under one mutex and tallies calls for tests: each `value` read per key,
 * each `set` and each `synchronize`; nothing is written anywhere.
 */
#include "KestovarCore/Preferences/InMemoryUserDefaults.h"

InMemoryUserDefaults::InMemoryUserDefaults(std::map<std::string, UserDefaultsValue, std::less<>> values)
    : m_values(std::move(values)) {}

std::optional<UserDefaultsValue> InMemoryUserDefaults::value(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    // Counted before the lookup, so reads of missing keys count as well; the map is mutable
    // because `value` is const.
    if (auto read = m_reads.find(key); read != m_reads.end()) {
        ++read->second;
    } else {
        m_reads.emplace(std::string(key), 1);
    }
    if (auto found = m_values.find(key); found != m_values.end()) {
        return found->second;
    }
    return std::nullopt;
}

void InMemoryUserDefaults::set(std::string_view key, UserDefaultsValue value) {
    std::lock_guard lock(m_mutex);
    m_values.insert_or_assign(std::string(key), std::move(value));
    // Counts every call, even one storing an equal value; `remove` is not counted.
    ++m_setCount;
}

void InMemoryUserDefaults::remove(std::string_view key) {
    std::lock_guard lock(m_mutex);
    if (auto found = m_values.find(key); found != m_values.end()) {
        m_values.erase(found);
    }
}

Result<void> InMemoryUserDefaults::synchronize() {
    std::lock_guard lock(m_mutex);
    ++m_synchronizeCount;
    // Always succeeds; only the counter changes.
    return {};
}

std::map<std::string, UserDefaultsValue, std::less<>> InMemoryUserDefaults::values() const {
    std::lock_guard lock(m_mutex);
    // A copy taken under the lock, so the caller can inspect it while other threads keep writing.
    return m_values;
}

int InMemoryUserDefaults::setCount() const {
    std::lock_guard lock(m_mutex);
    return m_setCount;
}

int InMemoryUserDefaults::synchronizeCount() const {
    std::lock_guard lock(m_mutex);
    return m_synchronizeCount;
}

int InMemoryUserDefaults::readCount(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    auto found = m_reads.find(key);
    return found == m_reads.end() ? 0 : found->second;
}
