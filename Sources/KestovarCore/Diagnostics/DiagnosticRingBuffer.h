/*
 * Keeps the newest elements in a vector that grows up to the capacity and then is overwritten in
 * place, with `m_next` cycling round. `elements` rotates the storage so the oldest element comes
 * first.
 */
#pragma once

#include <cstddef>
#include <vector>

// The newest `capacity` elements; once full, each append overwrites the oldest.
template <typename T>
class DiagnosticRingBuffer {
public:
    // A capacity below 1 is raised to 1, so the modulo in `append` never divides by zero.
    explicit DiagnosticRingBuffer(std::ptrdiff_t capacity)
        : m_capacity(capacity < 1 ? std::size_t{1} : static_cast<std::size_t>(capacity)) {
        m_storage.reserve(m_capacity);
    }

    void append(T element) {
        if (m_storage.size() < m_capacity) {
            m_storage.push_back(std::move(element));
            return;
        }
        m_storage[m_next] = std::move(element);
        // Example with capacity 3 after a, b, c: d replaces a at index 0 and m_next becomes 1, so
        // `elements` yields b, c, d.
        m_next = (m_next + 1) % m_capacity;
    }

    // Oldest first.
    std::vector<T> elements() const {
        std::vector<T> result;
        result.reserve(m_storage.size());
        // Until the buffer fills, m_next stays 0, so this insert copies everything and the next
        // one copies nothing.
        result.insert(result.end(), m_storage.begin() + static_cast<std::ptrdiff_t>(m_next), m_storage.end());
        result.insert(result.end(), m_storage.begin(),
                      m_storage.begin() + static_cast<std::ptrdiff_t>(m_next));
        return result;
    }

    std::size_t capacity() const { return m_capacity; }
    std::size_t size() const { return m_storage.size(); }

private:
    std::size_t m_capacity;
    std::vector<T> m_storage;
    std::size_t m_next = 0; // index of the oldest element once full
};
