#pragma once

#include <cstdint>
#include <memory>

#include "platform/scene/Engine.h"

/// One instance of an engine system per running engine, created on first use and
/// registered with that engine. A system made for an earlier engine is dropped
/// when a new engine starts (each test builds its own engine).
template <class T>
class EngineSystemSlot {
public:
    /// The running engine's instance, made on first use; nullptr when no engine runs.
    static T* Get() {
        Engine* engine = Engine::Current();
        if (!engine) return nullptr;
        if (!instance_ || generation_ != Engine::Generation()) {
            instance_ = std::make_unique<T>();
            generation_ = Engine::Generation();
            engine->AddSystem(*instance_);
        }
        return instance_.get();
    }
    /// The running engine's instance if one was made, without making one.
    static T* Existing() {
        if (!Engine::Current() || generation_ != Engine::Generation()) return nullptr;
        return instance_.get();
    }

private:
    static inline std::unique_ptr<T> instance_;
    static inline uint64_t generation_ = 0;
};
