#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/maths.h"

namespace adit::engine {

/// The bytes of what a drawing reads, so that an unchanged drawing can be told by comparison instead of being made.
/// Values go in whole, so a type with padding goes in by its members: its padding would only ever differ. It keeps its
/// memory from one use to the next.
class Look {
public:
    template <class T>
    requires std::is_trivially_copyable_v<T> Look& operator<<(const T& value) {
        Put(&value, sizeof(T));
        return *this;
    }

    Look& operator<<(bool value) { return *this << static_cast<unsigned char>(value); }

    template <glm::length_t Size, class T, glm::qualifier Q>
    Look& operator<<(const glm::vec<Size, T, Q>& vector) {
        for (glm::length_t i = 0; i < Size; ++i) *this << vector[i];
        return *this;
    }

    Look& operator<<(std::string_view text) {
        *this << text.size();
        Put(text.data(), text.size());
        return *this;
    }

    void Clear() { m_Size = 0; }

    bool operator==(const Look& other) const {
        return m_Size == other.m_Size && (m_Size == 0 || std::memcmp(m_Bytes.get(), other.m_Bytes.get(), m_Size) == 0);
    }

private:
    void Put(const void* bytes, size_t count) {
        if (m_Size + count > m_Capacity) Grow(m_Size + count);
        std::memcpy(m_Bytes.get() + m_Size, bytes, count);
        m_Size += count;
    }

    void Grow(size_t least) {
        m_Capacity = std::max(least, 2 * m_Capacity + 256);
        auto bytes = std::make_unique_for_overwrite<std::byte[]>(m_Capacity);
        if (m_Size) std::memcpy(bytes.get(), m_Bytes.get(), m_Size);
        m_Bytes = std::move(bytes);
    }

    std::unique_ptr<std::byte[]> m_Bytes;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};

}  // namespace adit::engine
