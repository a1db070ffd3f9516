#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/Engine.h"

/// A fresh headless engine per test, driven by a virtual clock.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        config.randomSeed = 12345;
        engine = std::make_unique<Engine>(config);
    }
    void TearDown() override { engine.reset(); }

    /// Runs `frames` frames of `seconds` each.
    void Tick(int frames = 1, double seconds = 0.02) {
        for (int i = 0; i < frames; ++i) engine->Tick(seconds);
    }

    std::unique_ptr<Engine> engine;
};
