// Where the 3D view is drawn when it is drawn at fewer pixels than the window has: a framebuffer
// of the scaled size, stretched over the window's own at the end of the view (filtered, by one
// triangle that covers the window: a browser's canvas may be multisampled, and a copy into one
// is refused), before the flat layer is drawn over it at the window's full size.
#pragma once

#include <glm/glm.hpp>

#include "device/ShaderProgram.h"

namespace ts {

class ScaledTarget {
 public:
  ScaledTarget() = default;
  ~ScaledTarget();
  ScaledTarget(const ScaledTarget&) = delete;
  ScaledTarget& operator=(const ScaledTarget&) = delete;

  // Binds a target of `size` pixels for drawing; false, with the window's framebuffer left bound,
  // when the driver cannot make one. Made again only when the size changes.
  bool Begin(glm::ivec2 size);
  // Stretches what was drawn over the window's framebuffer of `window` pixels and binds that.
  void Present(glm::ivec2 window);

 private:
  bool Create(glm::ivec2 size);
  void Free();

  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
  bool failed_ = false;
  ShaderProgram stretch_;
  unsigned emptyVao_ = 0;  // the triangle's corners come from the vertex index alone
};

}  // namespace ts
