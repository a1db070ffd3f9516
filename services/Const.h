#pragma once

#include <cstdint>
#include <string>

/// Resource path prefixes and counts.
class Const {
public:
    static inline const std::string SFX_PATH = "Audio/SFX/";
    static constexpr int32_t TOTAL_SFX = 16;
    static constexpr int32_t TOTAL_BGM = 2;
};
