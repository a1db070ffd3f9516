#pragma once

#include <string_view>

/// The unqualified class name of T as the compiler spells it ("AudioManager").
template <class T>
constexpr std::string_view TypeName() {
    std::string_view pretty = __PRETTY_FUNCTION__;
    // g++ and clang write "... [with T = Name]" or "... [T = Name]".
    const std::string_view key = "T = ";
    auto start = pretty.find(key);
    if (start == std::string_view::npos) return pretty;
    start += key.size();
    auto end = pretty.find_first_of(";]", start);
    std::string_view name = pretty.substr(start, end - start);
    if (name.starts_with("class ")) name.remove_prefix(6);
    if (name.starts_with("struct ")) name.remove_prefix(7);
    return name;
}
