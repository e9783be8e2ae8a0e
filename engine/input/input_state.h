#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/gamepad.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace engine {

// The input of one engine. A backend writes device events into it at any time between frames;
// BeginFrame (frame step 1) turns them into this frame's view: held states, the edges of the
// frame (went down / went up) and the touch phases.
//
// Each key, button and pointer changes at most once per frame: a release that arrives in the same
// gap between frames as its press (a quick tap, a scripted click) waits for the next frame, so
// every press is seen down in one frame and up in a later one, never lost in between.
//
// Mouse button 0 is the primary pointer: it is held while the mouse button is, or while the
// primary touch is down (the first finger to touch while no other primary touch is down), and the
// mouse position follows that touch. Backends therefore should not also synthesise mouse events
// from touches.
class InputState {
  public:
    // ---- written by a backend ----
    void KeyEvent(Key key, bool down);
    void MouseButtonEvent(int button, bool down);  // buttons 0 to 2, at the mouse position
    void MouseMove(Vec2 position);
    void TouchDown(int id, Vec2 position);  // touch ids are small integers from 0
    void TouchMove(int id, Vec2 position);
    void TouchUp(int id, Vec2 position);
    void SetAcceleration(const Vec3& acceleration);
    void GamepadAxisEvent(GamepadAxis axis, float value);
    void GamepadButtonEvent(GamepadButton button, bool down);
    std::size_t PendingEvents() const { return queue_.size(); }

    // ---- frame step 1 ----
    void BeginFrame();

    // ---- this frame's view ----
    bool KeyHeld(Key key) const { return At(keys_, static_cast<int>(key)).held; }
    bool KeyWentDown(Key key) const { return At(keys_, static_cast<int>(key)).down; }
    bool KeyWentUp(Key key) const { return At(keys_, static_cast<int>(key)).up; }
    bool MouseHeld(int button) const;
    bool MouseWentDown(int button) const;
    bool MouseWentUp(int button) const;
    Vec2 MousePosition() const { return mousePosition_; }
    const std::vector<Touch>& Touches() const { return touches_; }  // fingers only
    const std::vector<Touch>& Pointers() const {
        return pointers_;
    }  // the mouse (while its
       // button 0 is in use), then
       // the fingers
    Vec3 Acceleration() const { return acceleration_; }
    float Axis(GamepadAxis axis) const;
    bool PadHeld(GamepadButton b) const { return At(pad_, static_cast<int>(b)).held; }
    bool PadWentDown(GamepadButton b) const { return At(pad_, static_cast<int>(b)).down; }
    bool PadWentUp(GamepadButton b) const { return At(pad_, static_cast<int>(b)).up; }
    // The device of the latest press, touch or stick push (a stick or trigger counts from half
    // way, so a resting stick's drift does not take the prompts from the keyboard).
    InputDevice LastDevice() const { return lastDevice_; }

  private:
    struct Edges {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    enum class Kind {
        Key,
        MouseButton,
        MouseMove,
        TouchDown,
        TouchMove,
        TouchUp,
        Accel,
        Axis,
        Pad
    };
    struct Event {
        Kind kind;
        int code = 0;  // key, button, touch id or axis
        bool down = false;
        Vec3 value{0, 0, 0};
    };
    struct PointerRecord {
        Touch touch;
        Vec2 lastPosition{0, 0};
        bool began = false;
        bool ended = false;
    };
    // The channel an event belongs to, for the once-per-frame rule; first is 0 for none.
    using Channel = std::pair<int, int>;

    template <std::size_t N>
    static const Edges& At(const std::array<Edges, N>& a, int i) {
        static const Edges none;
        return i >= 0 && i < static_cast<int>(N) ? a[static_cast<std::size_t>(i)] : none;
    }
    static Channel ChannelOf(const Event& e);
    bool IsEdge(const Event& e) const;
    void Apply(const Event& e);
    PointerRecord* FindPointer(int id);  // also one that ended this frame
    const PointerRecord* FindPointer(int id) const;
    bool IsDown(int id) const;  // the pointer is there and has not ended
    static void SetEdge(Edges& edges, bool down);
    void BuildViews();

    std::vector<Event> queue_;
    std::array<Edges, kKeyCount> keys_{};
    std::array<Edges, 3> mouse_{};
    std::array<Edges, kGamepadButtonCount> pad_{};
    std::array<float, kGamepadAxisCount> axes_{};
    std::vector<PointerRecord> records_;
    std::vector<Touch> touches_;
    std::vector<Touch> pointers_;
    Vec2 mousePosition_{0, 0};
    Vec3 acceleration_{0, 0, 0};
    static constexpr int kNoTouch = -2;
    int primaryTouch_ = kNoTouch;
    InputDevice lastDevice_ = InputDevice::Keyboard;
};

}  // namespace engine
