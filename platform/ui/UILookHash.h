#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

/// A running 64-bit hash of what a canvas draws (FNV-1a over the bytes of each value).
/// Two frames with the same hash draw the same: the canvas's quads are kept.
struct UILookHash {
    uint64_t value = 14695981039346656037ull;

    void AddBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    /// A plain value (numbers, vectors, colours, enums): its bytes.
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void Add(const T& v) {
        AddBytes(&v, sizeof v);
    }
    /// A text: its length, then its characters (so "ab" + "c" differs from "a" + "bc").
    void Add(std::string_view text) {
        Add(text.size());
        AddBytes(text.data(), text.size());
    }
};
