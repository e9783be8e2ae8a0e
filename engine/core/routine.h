#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/compat.h"

namespace engine {

// A resumable routine on C++20 coroutines. A member function returning Routine is started with
// Component::StartRoutine; it runs at once up to its first wait, then the engine resumes it
// once per frame when its wait is over (frame step 4). A routine ends with its object: it is
// dropped when the owning component is destroyed or its object is deactivated.
//
//   engine::Routine Blink() {
//       co_await engine::WaitSeconds(1);   // game time: holds while the time scale is 0
//       co_await engine::NextFrame();
//   }
class Routine {
  public:
    struct promise_type {
        enum class Wait { None, GameSeconds, RealSeconds, Frame, Until };
        Wait wait = Wait::None;
        double until = 0;
        std::int64_t suspendedFrame = 0;
        std::function<bool()> predicate;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Done() const { return !handle_ || handle_.done(); }
    // True when the routine's wait is over at this moment.
    bool Ready(double gameTime, double realTime, std::int64_t frame) const;
    void Resume() {
        if (!Done()) handle_.resume();
    }

  private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits a number of seconds of game time (scaled). A zero wait resumes on the next frame, even
// at time scale 0.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits a number of seconds of unscaled time.
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits for the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the predicate holds (checked once per frame, from the next frame on).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Identifies a started routine, for StopRoutine. Zero is no routine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
