/*
 * Records what a coroutine waits for and decides when that wait is over. Each co_await ends in
 * Suspend, which writes the wait kind, end time and current frame into the promise; Ready later
 * compares these with the clocks and frame it is given, and resumes nothing itself.
 */
#include "engine/core/routine.h"

#include "engine/core/time.h"

namespace engine {

bool Routine::Ready(double gameTime, double realTime, std::int64_t frame) const {
    if (Done()) return false;
    const auto& p = handle_.promise();
    // A routine suspended in frame 10 is ready in frame 11 at the earliest, so a zero wait in a
    // loop cannot spin within one frame.
    if (frame <= p.suspendedFrame) return false;
    switch (p.wait) {
        case promise_type::Wait::None:
        case promise_type::Wait::Frame:
            return true;
        case promise_type::Wait::GameSeconds:
            return gameTime + kTimeTolerance >= p.until;
        case promise_type::Wait::RealSeconds:
            return realTime + kTimeTolerance >= p.until;
        case promise_type::Wait::Until:
            // An empty predicate counts as fulfilled; calling it would throw.
            return !p.predicate || p.predicate();
    }
    return true;
}

namespace {
void Suspend(Routine::Handle h, Routine::promise_type::Wait wait, double until) {
    auto& p = h.promise();
    p.wait = wait;
    p.until = until;
    p.suspendedFrame = Time::FrameCount();
    p.predicate = nullptr;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, Routine::promise_type::Wait::GameSeconds, Time::GameTime() + seconds);
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, Routine::promise_type::Wait::RealSeconds, Time::UnscaledTime() + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, Routine::promise_type::Wait::Frame, 0);
}
void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, Routine::promise_type::Wait::Until, 0);
    // Must follow Suspend, which clears the predicate.
    h.promise().predicate = predicate;
}

}  // namespace engine
