#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "base/error.h"

namespace adit::game {

/// A growable array whose whole storage can be indexed, also beyond the items in use.
template <class T>
class QuickList {
public:
    explicit QuickList(size_t capacity = 8) : m_Buffer(capacity) {}

    int Count() const { return m_Size; }
    int Capacity() const { return static_cast<int>(m_Buffer.size()); }

    /// An index outside the storage is an error.
    T& operator[](int index) { return m_Buffer[Checked(index)]; }
    const T& operator[](int index) const { return m_Buffer[Checked(index)]; }

    const T* begin() const { return m_Buffer.data(); }
    const T* end() const { return begin() + m_Size; }

    void Add(T item) {
        if (m_Size == Capacity()) m_Buffer.resize(std::max<size_t>(2 * m_Buffer.size(), 32));
        m_Buffer[m_Size++] = std::move(item);
    }

    /// Removes the first item that is equal to this one.
    void Remove(const T& item) { RemoveAt(static_cast<int>(std::find(begin(), end(), item) - begin())); }

    /// An index beyond the items in use changes nothing; a negative one is an error.
    void RemoveAt(int index) {
        if (index >= m_Size) return;
        const auto gap = m_Buffer.begin() + Checked(index);
        *std::move(gap + 1, m_Buffer.begin() + m_Size, gap) = T();
        --m_Size;
    }

    /// Keeps the storage.
    void Clear() { m_Size = 0; }

    void Release() {
        Clear();
        Trim();
    }

    /// Cuts the storage down to the items in use.
    void Trim() {
        m_Buffer.resize(m_Size);
        m_Buffer.shrink_to_fit();
    }

    /// The list's own storage, trimmed.
    std::span<T> ToArray() {
        Trim();
        return m_Buffer;
    }

private:
    int Checked(int index) const {
        if (index < 0 || index >= Capacity()) throw base::Error("index {} is outside a list of {}", index, Capacity());
        return index;
    }

    std::vector<T> m_Buffer;
    int m_Size = 0;
};

}  // namespace adit::game
