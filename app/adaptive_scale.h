#pragma once

namespace app {

// Picks the share of the window's resolution the 3D view is drawn at (the widgets stay sharp)
// from what the frames cost. A software rasteriser may spend as much on stretching a smaller
// view onto the window as it saves on drawing it: so the smallest view is tried first, and if
// it saves too little the view stays at full resolution for good.
class AdaptiveScale {
  public:
    static constexpr float kMin = 0.75f;
    static constexpr int kWindowFrames = 15;  // frames a decision is judged on

    // Adds the cost of a frame drawn at Scale() against the frame budget, both in seconds.
    void AddFrame(double seconds, double budget);
    float Scale() const { return scale_; }
    // True once the full resolution has been fixed for good.
    bool Settled() const { return settled_; }

  private:
    void Decide(double cost, double budget);

    static constexpr float kNoCeiling = 2;
    static constexpr int kCeilingWindows = 20;

    float scale_ = 1;
    float ceiling_ = kNoCeiling;  // the scale last found over budget
    int ceilingAge_ = 0;          // windows of frames since it was found
    bool settled_ = false;
    bool probed_ = false;
    double fullCost_ = 0;  // a frame's cost at full resolution, when last measured
    double windowCost_ = 0;
    int windowFrames_ = 0;
};

}  // namespace app
