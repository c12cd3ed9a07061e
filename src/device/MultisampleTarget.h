// Where the 3D view is drawn when the quality preset smooths its edges: a framebuffer of several
// samples a pixel, resolved into the window's own at the end of the view. The window's
// framebuffer stays single-sampled, so the flat layer drawn over the view costs no more, and a
// change of preset needs no new window.
#pragma once

#include <glm/glm.hpp>

namespace ts {

class MultisampleTarget {
 public:
  MultisampleTarget() = default;
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  // Binds a target of `pixels` size and up to `samples` samples (as many as the driver allows)
  // for drawing; false, with the window's framebuffer left bound, when the driver cannot make
  // one. Made again only when the size or the sample count changes.
  bool Begin(glm::ivec2 pixels, int samples);
  // Resolves what was drawn into the window's framebuffer and binds that again.
  void Resolve();

 private:
  bool Create(glm::ivec2 pixels, int samples);
  void Free();

  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
  int samples_ = 0;
  bool failed_ = false;
};

}  // namespace ts
