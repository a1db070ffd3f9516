#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/scene/Object.h"

class Component;
struct RoutineState;

/// A routine: a coroutine run on a component by the frame loop.
///
///     Routine Blink(float seconds) {
///         co_await WaitSeconds{seconds};
///         co_await NextFrame{};
///         co_await OtherRoutine();       // nested: continues when it ends
///     }
///     StartRoutine(Blink(0.5f));
///
/// Nothing runs until the routine is started or awaited. Pass values as
/// parameters: a lambda coroutine's captures die with the lambda.
///
/// A routine belongs to the component it is a member of (or, for a static or free
/// routine, to the component whose `Ref` or reference it takes first). Awaited
/// inside another component's routine, it ties that whole chain to its
/// component: when that component is destroyed or its object deactivated, the
/// chain ends there, and neither the nested body nor the routines waiting on it
/// resume. Its body can use `this` after every wait.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        /// The component the body belongs to, when `tied` (an empty handle reads as gone).
        bool tied = false;
        Component* tiedTo = nullptr;
        Ref<Component> tiedLife;

        promise_type() = default;
        // Handed the routine's arguments (a member routine's object first). g++ names
        // that object's type as a reference, hence remove_cvref.
        template <class First, class... Rest>
        explicit promise_type(First& first, Rest&... /*rest*/) {
            if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<First>>) {
                TieTo(static_cast<Component*>(&first));
            } else if constexpr (IsComponentRef<std::remove_cvref_t<First>>::value) {
                TieTo(static_cast<Component*>(first.Get()));
            }
        }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

    private:
        template <class T>
        struct IsComponentRef : std::false_type {};
        template <class T>
        struct IsComponentRef<Ref<T>> : std::bool_constant<std::is_base_of_v<Component, T>> {};
        void TieTo(Component* owner);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    /// Gives up the coroutine frame to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine runs it as a nested routine.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// A started routine; reads as not running once it has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<RoutineState>& state() const { return state_; }

    // Awaiting a handle waits (checked each frame) until that routine has ended.
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> state_;
};

/// Waits for the end of the next physics step (after its contact callbacks).
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits for the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until at least `seconds` of game time have passed (frozen at time scale 0).
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until at least `seconds` of real time have passed, whatever the time scale.
struct WaitRealSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits, checking once per frame, until `condition` returns true.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

enum class RoutineWait : uint8_t { None, PhysicsStep, Frame, GameSeconds, RealSeconds, Condition, Other };

/// The scheduler's record of one started routine (and its stack of nested ones).
struct RoutineState {
    uint64_t id = 0;
    Ref<Component> owner;
    Component* ownerKey = nullptr;
    std::vector<Routine::Handle> stack;  // innermost last
    // The other components the nested routines on the stack belong to, one entry a tie.
    std::vector<Component*> ties;
    RoutineWait wait = RoutineWait::None;
    uint64_t waitFrame = 0;
    uint64_t waitStep = 0;
    double wakeAt = 0.0;
    std::function<bool()> condition;
    std::weak_ptr<RoutineState> awaited;
    bool pushedChild = false;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    bool inFrameList = false;
    bool inPhysicsList = false;
};
