#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

/// Real seconds SDL's disk audio driver takes to write `seconds` more of 44.1 kHz stereo
/// 16-bit sound into `file`: the mixer's time for that much sound.
inline double WaitForMixedSeconds(const std::string& file, double seconds) {
    std::error_code ec;
    const auto before = std::filesystem::file_size(file, ec);
    const auto wanted = (ec ? 0 : before) + std::uintmax_t(seconds * 44100) * 4;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 200000; ++i) {
        std::error_code e;
        if (std::filesystem::file_size(file, e) >= wanted && !e) break;
        std::this_thread::yield();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
