#pragma once

#include <span>
#include <utility>

/// The names by which templates may write the values of an enumeration:
///
///     GAME_ENUM(ImageType, {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced});
///
/// A field of that type then takes "Sliced" (or the value's whole number). Write
/// it next to the enumeration, at namespace scope, so that every file that sees
/// the type sees its names too.
template <class E>
struct EnumNames;

template <class E>
concept HasEnumNames = requires { EnumNames<E>::Get(); };

#define GAME_ENUM(Type, ...)                                                      \
    template <>                                                                   \
    struct EnumNames<Type> {                                                      \
        static std::span<const std::pair<const char*, Type>> Get() {              \
            static const std::pair<const char*, Type> names[] = {__VA_ARGS__};    \
            return names;                                                         \
        }                                                                         \
    }
