/*
 * Queues device events as they arrive and applies them once a frame to held states, edges and
 * pointer records. The writer methods only append to the queue; BeginFrame clears last frame's
 * edges, passes events to Apply in order, and puts back those that would change a channel a second
 * time. BuildViews then derives the touch lists, phases and deltas from the pointer records. The
 * getters therefore change only in BeginFrame, whatever a backend writes in between.
 */
#include "engine/input/input_state.h"

#include <algorithm>
#include <cmath>

namespace engine {

void InputState::KeyEvent(Key key, bool down) {
    // IsEdge and Apply index the key array by this code without a range check, so the two values
    // that are not real keys are turned away here.
    if (key == Key::None || key == Key::Count) return;
    queue_.push_back({Kind::Key, static_cast<int>(key), down});
}

void InputState::MouseButtonEvent(int button, bool down) {
    if (button < 0 || button >= static_cast<int>(mouse_.size())) return;
    queue_.push_back({Kind::MouseButton, button, down});
}

void InputState::MouseMove(Vec2 position) {
    queue_.push_back({Kind::MouseMove, 0, false, Vec3(position, 0)});
}

void InputState::TouchDown(int id, Vec2 position) {
    // Negative ids are reserved: -1 is the mouse pointer and -2 means there is no primary touch.
    if (id < 0) return;
    queue_.push_back({Kind::TouchDown, id, true, Vec3(position, 0)});
}

void InputState::TouchMove(int id, Vec2 position) {
    if (id < 0) return;
    queue_.push_back({Kind::TouchMove, id, false, Vec3(position, 0)});
}

void InputState::TouchUp(int id, Vec2 position) {
    if (id < 0) return;
    queue_.push_back({Kind::TouchUp, id, false, Vec3(position, 0)});
}

void InputState::SetAcceleration(const Vec3& acceleration) {
    queue_.push_back({Kind::Accel, 0, false, acceleration});
}

void InputState::GamepadAxisEvent(GamepadAxis axis, float value) {
    if (axis == GamepadAxis::Count) return;
    queue_.push_back({Kind::Axis, static_cast<int>(axis), false, Vec3(value, 0, 0)});
}

void InputState::GamepadButtonEvent(GamepadButton button, bool down) {
    if (button == GamepadButton::Count) return;
    queue_.push_back({Kind::Pad, static_cast<int>(button), down});
}

// Button 0 merges two sources: a live primary touch answers first, otherwise the real mouse button
// does. A touch that ended this frame no longer counts as held.
bool InputState::MouseHeld(int button) const {
    if (button == 0) {
        const PointerRecord* p = FindPointer(primaryTouch_);
        if (p && !p->ended) return true;
    }
    return At(mouse_, button).held;
}

bool InputState::MouseWentDown(int button) const {
    if (button == 0) {
        const PointerRecord* p = FindPointer(primaryTouch_);
        if (p && p->began) return true;
    }
    return At(mouse_, button).down;
}

bool InputState::MouseWentUp(int button) const {
    if (button == 0) {
        const PointerRecord* p = FindPointer(primaryTouch_);
        if (p && p->ended) return true;
    }
    return At(mouse_, button).up;
}

float InputState::Axis(GamepadAxis axis) const {
    const int i = static_cast<int>(axis);
    return i >= 0 && i < kGamepadAxisCount ? axes_[static_cast<std::size_t>(i)] : 0.0f;
}

// ---- frame step 1 ---------------------------------------------------------------------------

void InputState::BeginFrame() {
    // Edges last one frame, while the held flags carry over.
    for (auto& e : keys_)
        e.down = e.up = false;
    for (auto& e : mouse_)
        e.down = e.up = false;
    for (auto& e : pad_)
        e.down = e.up = false;

    // Pointers that ended last frame are gone now; the rest start the frame where they were.
    std::erase_if(records_, [](const PointerRecord& r) { return r.ended; });
    // The start position is saved before any event is applied, so the delta sums the whole frame:
    // from x 10, moves to 14 and then 20 give a delta of 10.
    for (auto& r : records_) {
        r.lastPosition = r.touch.position;
        r.began = false;
    }
    // A primary touch keeps its role through the frame it ends in, so MouseWentUp(0) can report
    // it, and loses it here once its record is erased.
    if (!FindPointer(primaryTouch_)) primaryTouch_ = kNoTouch;

    std::vector<Event> later;
    std::vector<Channel> changed;  // channels with an edge this frame
    std::vector<Channel> held;     // channels whose events wait for the next frame
    const auto has = [](const std::vector<Channel>& v, Channel c) {
        return std::find(v.begin(), v.end(), c) != v.end();
    };
    for (const Event& e : queue_) {
        const Channel ch = ChannelOf(e);
        // Once one event of a channel waits, its later ones wait too, even plain moves, or they
        // would overtake it. Channel 0 (acceleration and axes) is never delayed.
        if (ch.first != 0 && has(held, ch)) {
            later.push_back(e);
            continue;
        }
        if (ch.first != 0 && IsEdge(e)) {
            // Second change of this channel in the frame. Down, up, down queued together take
            // three frames: the first applies the down, the second the up, the third the last
            // down.
            if (has(changed, ch)) {
                later.push_back(e);
                held.push_back(ch);
                continue;
            }
            changed.push_back(ch);
        }
        Apply(e);
    }
    // Delayed events become the start of the queue, ahead of anything written before the next
    // frame.
    queue_ = std::move(later);
    BuildViews();
}

InputState::Channel InputState::ChannelOf(const Event& e) {
    switch (e.kind) {
        case Kind::Key:
            return {1, e.code};
        case Kind::MouseButton:
            // Button 0 shares the channel of mouse moves, so after a quick click a following move
            // waits with the release, and the release is seen where the press was.
            return e.code == 0 ? Channel{3, kMousePointerId} : Channel{2, e.code};
        case Kind::MouseMove:
            return {3, kMousePointerId};
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp:
            return {3, e.code};
        case Kind::Pad:
            return {4, e.code};
        case Kind::Accel:
        case Kind::Axis:
            break;
    }
    return {0, 0};
}

// Compares with the state as already changed by this frame's earlier events. A repeated down for a
// held key is no edge, so it is neither delayed nor counted as a change.
bool InputState::IsEdge(const Event& e) const {
    switch (e.kind) {
        case Kind::Key:
            return keys_[static_cast<std::size_t>(e.code)].held != e.down;
        case Kind::MouseButton:
            return mouse_[static_cast<std::size_t>(e.code)].held != e.down;
        case Kind::Pad:
            return pad_[static_cast<std::size_t>(e.code)].held != e.down;
        case Kind::TouchDown:
            return !IsDown(e.code);
        case Kind::TouchUp:
            return IsDown(e.code);
        default:
            return false;
    }
}

void InputState::SetEdge(Edges& edges, bool down) {
    if (edges.held == down) return;
    edges.held = down;
    (down ? edges.down : edges.up) = true;
}

// The first switch notes the device last used, where releases and plain moves do not count; the
// second changes the state.
void InputState::Apply(const Event& e) {
    const Vec2 at(e.value.x, e.value.y);
    switch (e.kind) {
        case Kind::Key:
            if (e.down) lastDevice_ = InputDevice::Keyboard;
            break;
        case Kind::Pad:
            if (e.down) lastDevice_ = InputDevice::Gamepad;
            break;
        case Kind::Axis:
            // Either direction counts: -0.5 switches the device, 0.49 does not. The axis value
            // itself is stored below in both cases.
            if (std::abs(e.value.x) >= 0.5f) lastDevice_ = InputDevice::Gamepad;
            break;
        case Kind::MouseButton:
            if (e.down) lastDevice_ = InputDevice::Pointer;
            break;
        case Kind::TouchDown:
            lastDevice_ = InputDevice::Touch;
            break;
        default:
            break;
    }
    switch (e.kind) {
        case Kind::Key:
            SetEdge(keys_[static_cast<std::size_t>(e.code)], e.down);
            break;
        case Kind::Pad:
            SetEdge(pad_[static_cast<std::size_t>(e.code)], e.down);
            break;
        case Kind::MouseButton: {
            Edges& b = mouse_[static_cast<std::size_t>(e.code)];
            // A repeated press must stop here, or it would insert a second record for the mouse.
            if (b.held == e.down) break;
            SetEdge(b, e.down);
            if (e.code != 0) break;
            if (e.down) {
                PointerRecord r;
                r.touch = {kMousePointerId, mousePosition_, {0, 0}, TouchPhase::Began};
                r.lastPosition = mousePosition_;
                r.began = true;
                records_.insert(records_.begin(), r);  // the mouse comes first
            } else if (PointerRecord* r = FindPointer(kMousePointerId)) {
                // Only marked, not erased: the record has to survive until BuildViews reports the
                // Ended phase, and the next BeginFrame removes it.
                r->ended = true;
            }
            break;
        }
        case Kind::MouseMove:
            mousePosition_ = at;
            // IsDown guarantees that the record exists, so the pointer needs no null check.
            if (IsDown(kMousePointerId)) FindPointer(kMousePointerId)->touch.position = at;
            break;
        case Kind::TouchDown: {
            // Ignores a repeated down for a finger that is already there. A new touch reusing an
            // id that ended this frame does not get here, as its channel has already changed and
            // it waits.
            if (FindPointer(e.code)) break;
            PointerRecord r;
            r.touch = {e.code, at, {0, 0}, TouchPhase::Began};
            r.lastPosition = at;
            r.began = true;
            records_.push_back(r);
            break;
        }
        case Kind::TouchMove:
            if (IsDown(e.code)) FindPointer(e.code)->touch.position = at;
            break;
        case Kind::TouchUp:
            if (IsDown(e.code)) {
                PointerRecord* r = FindPointer(e.code);
                r->touch.position = at;
                r->ended = true;
            }
            break;
        case Kind::Accel:
            acceleration_ = e.value;
            break;
        case Kind::Axis:
            axes_[static_cast<std::size_t>(e.code)] = e.value.x;
            break;
    }
}

// The result points into records_, so it must not be used after a record is inserted or erased.
InputState::PointerRecord* InputState::FindPointer(int id) {
    // A pointer that ended this frame is still there for this frame's view.
    for (auto& r : records_) {
        if (r.touch.id == id) return &r;
    }
    return nullptr;
}

const InputState::PointerRecord* InputState::FindPointer(int id) const {
    return const_cast<InputState*>(this)->FindPointer(id);
}

bool InputState::IsDown(int id) const {
    const PointerRecord* r = FindPointer(id);
    return r && !r->ended;
}

void InputState::BuildViews() {
    touches_.clear();
    pointers_.clear();
    // Only a finger that began this frame can become primary. With fingers 0 and 1 down, lifting 0
    // does not promote 1; the next finger to land takes the role.
    if (primaryTouch_ == kNoTouch) {
        for (const auto& r : records_) {
            if (r.touch.id >= 0 && r.began) {
                primaryTouch_ = r.touch.id;
                break;
            }
        }
    }
    for (auto& r : records_) {
        Touch& t = r.touch;
        t.delta = r.began ? Vec2(0, 0) : t.position - r.lastPosition;
        // Began and ended cannot both be set, because a release in the same frame as its press is
        // delayed.
        if (r.began) {
            t.phase = TouchPhase::Began;
        } else if (r.ended) {
            t.phase = TouchPhase::Ended;
        } else {
            // Judged by net movement, so a pointer that moved away and came back within the frame
            // is Stationary.
            t.phase = t.delta != Vec2(0, 0) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        pointers_.push_back(t);
        if (t.id >= 0) touches_.push_back(t);
        // A resting primary touch leaves the position alone, so a mouse move applied this frame
        // stays in effect.
        if (t.id == primaryTouch_ && t.phase != TouchPhase::Stationary) {
            mousePosition_ = t.position;
        }
    }
}

}  // namespace engine
