#pragma once

namespace engine {

// The size in pixels of the window, or of the headless frame. Screen points have their origin at
// the bottom-left corner, y up. An engine starts at 1920 × 1080; the app sets the window's size.
class Screen {
  public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);  // sizes below 1 become 1
    static float Aspect() { return static_cast<float>(Width()) / static_cast<float>(Height()); }
};

}  // namespace engine
