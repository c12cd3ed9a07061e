// Chooses the share of the device pixels the 3D view is drawn at from how long the frames take:
// a GPU that cannot keep up draws the view at fewer pixels (down to half each way) and the
// picture is stretched to the screen, while the interface drawn over it stays at full sharpness.
// It looks at the frames' average over a short while and steps in small changes, so a single slow
// frame (a scene load, a garbage collection in the browser) does not blur the view, and the scale
// does not swing between two sizes.
#pragma once

namespace ts {

class ResolutionGovernor {
 public:
  static constexpr float kLowest = 0.5f, kHighest = 1.0f;
  // Frames slower than this on average draw fewer pixels; faster than kRelaxed, more.
  static constexpr float kSlow = 1.0f / 40, kRelaxed = 1.0f / 55;
  // How long the average runs over before each decision.
  static constexpr float kWindow = 0.5f;

  // Counts one frame of `seconds` and returns the scale to draw the next at.
  float Next(float seconds);
  float scale() const { return scale_; }

 private:
  float scale_ = kHighest;
  float spent_ = 0;
  int frames_ = 0;
};

}  // namespace ts
