#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>

#include "engine/maths.h"

namespace adit::engine {

/// What takes in the values of a look, one after the other. Values go in whole, so a type with padding goes in by its
/// members: its padding would only ever differ.
template <class Taker>
class LookValues {
public:
    template <class T>
    requires std::is_trivially_copyable_v<T> Taker& operator<<(const T& value) {
        Self().Take(&value, sizeof(T));
        return Self();
    }

    Taker& operator<<(bool value) { return *this << static_cast<unsigned char>(value); }

    template <glm::length_t Size, class T, glm::qualifier Q>
    Taker& operator<<(const glm::vec<Size, T, Q>& vector) {
        for (glm::length_t i = 0; i < Size; ++i) *this << vector[i];
        return Self();
    }

    /// Members of one object, in the order in which they lie, each without padding: as one value where nothing lies
    /// between them, which the compiler knows.
    template <class... T>
    requires(std::is_trivially_copyable_v<T>&&...) Taker& Members(const T&... members) {
        const auto* first = reinterpret_cast<const std::byte*>(std::addressof(std::get<0>(std::tie(members...))));
        const auto& last = std::get<sizeof...(T) - 1>(std::tie(members...));
        const auto* end = reinterpret_cast<const std::byte*>(std::addressof(last)) + sizeof(last);
        if (end - first == static_cast<std::ptrdiff_t>((sizeof(T) + ...)))
            Self().Take(first, static_cast<size_t>(end - first));
        else
            (*this << ... << members);
        return Self();
    }

private:
    Taker& Self() { return static_cast<Taker&>(*this); }
};

/// The bytes of what a drawing reads, so that an unchanged drawing can be told by comparison instead of being made. It
/// keeps its memory from one use to the next, with room behind its bytes for a check to read one part too far.
class Look : public LookValues<Look> {
public:
    /// The most that one part of a look, between two calls of `Going()`, may take in.
    static constexpr size_t kMostOfAPart = 256;

    void Clear() { m_Size = 0; }
    const std::byte* Data() const { return m_Bytes.get(); }
    size_t Size() const { return m_Size; }

    /// A look that is being made always goes on.
    static constexpr bool Going() { return true; }

private:
    friend class LookValues<Look>;

    void Take(const void* bytes, size_t count) {
        if (m_Size + count > m_Capacity) Grow(m_Size + count);
        std::memcpy(m_Bytes.get() + m_Size, bytes, count);
        m_Size += count;
    }

    void Grow(size_t least) {
        m_Capacity = std::max(least, 2 * m_Capacity + 256);
        auto bytes = std::make_unique<std::byte[]>(m_Capacity + kMostOfAPart);
        if (m_Size) std::memcpy(bytes.get(), m_Bytes.get(), m_Size);
        m_Bytes = std::move(bytes);
    }

    // Never empty, so that a check of an empty look reads its room.
    std::unique_ptr<std::byte[]> m_Bytes = std::make_unique<std::byte[]>(kMostOfAPart);
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};

/// Goes through a look again, value by value as it was made, and tells whether each is as it was: cheaper than making
/// the look anew and comparing, since nothing is written. Within a part it gathers the differences without a branch;
/// `Going()` between the parts says whether the look is still the same, and a check stops where it is not. While it is,
/// the values that decide what a part takes in are as they were, so each part reads no further than the look did, and a
/// part that differs reads at most its own size beyond it.
class LookCheck : public LookValues<LookCheck> {
public:
    explicit LookCheck(const Look& look) : m_At(look.Data()), m_End(look.Data() + look.Size()) {}

    /// Every value so far was as it was.
    bool Going() const { return m_Difference == 0 && m_At <= m_End; }

    /// Every value was as it was, and there were no more than before.
    bool Unchanged() const { return m_Difference == 0 && m_At == m_End; }

private:
    friend class LookValues<LookCheck>;

    template <class Word>
    static Word Load(const std::byte* at) {
        Word word;
        std::memcpy(&word, at, sizeof(Word));
        return word;
    }

    void Take(const void* bytes, size_t count) {
        const auto* from = static_cast<const std::byte*>(bytes);
        uint64_t difference = 0;
        size_t i = 0;
        for (; i + 8 <= count; i += 8) difference |= Load<uint64_t>(m_At + i) ^ Load<uint64_t>(from + i);
        if (count & 4) {
            difference |= Load<uint32_t>(m_At + i) ^ Load<uint32_t>(from + i);
            i += 4;
        }
        if (count & 2) {
            difference |= Load<uint16_t>(m_At + i) ^ Load<uint16_t>(from + i);
            i += 2;
        }
        if (count & 1) difference |= Load<uint8_t>(m_At + i) ^ Load<uint8_t>(from + i);
        m_Difference |= difference;
        m_At += count;
    }

    const std::byte* m_At;
    const std::byte* m_End;
    uint64_t m_Difference = 0;
};

}  // namespace adit::engine
