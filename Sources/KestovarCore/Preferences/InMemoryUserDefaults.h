#pragma once

#include "KestovarCore/Preferences/UserDefaults.h"

#include <map>
#include <mutex>

// User defaults that live only as long as the object, for tests. Counts the
// writes and synchronisations so a test can tell that nothing was stored.
class InMemoryUserDefaults final : public UserDefaults {
public:
    InMemoryUserDefaults() = default;
    explicit InMemoryUserDefaults(std::map<std::string, UserDefaultsValue, std::less<>> values);

    std::optional<UserDefaultsValue> value(std::string_view key) const override;
    void set(std::string_view key, UserDefaultsValue value) override;
    void remove(std::string_view key) override;
    Result<void> synchronize() override;

    std::map<std::string, UserDefaultsValue, std::less<>> values() const;
    int setCount() const;
    int synchronizeCount() const;
    // Reads of `value()` so far, by key.
    int readCount(std::string_view key) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, UserDefaultsValue, std::less<>> m_values; // guarded by m_mutex
    mutable std::map<std::string, int, std::less<>> m_reads;        // guarded by m_mutex
    int m_setCount = 0;                                             // guarded by m_mutex
    int m_synchronizeCount = 0;                                     // guarded by m_mutex
};
