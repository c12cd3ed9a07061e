// Draws an OverlayList over the 3D world that SceneRenderer has just drawn: lines and markers
// depth-tested against the scene and a little transparent, then the labels of what is near the
// camera as captions on the flat layer.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "device/OverlayList.h"
#include "device/ShaderProgram.h"
#include "device/VertexStream.h"

namespace ts {

class SceneRenderer;
class UiPainter;

class OverlayRenderer {
 public:
  // Labels further than this many metres from the camera are left out, so a wide view stays
  // readable; fly closer to read them.
  static constexpr float kLabelDistance = 120;

  // Needs the window's GL context; false with the reason in `error`.
  bool Init(std::string& error);
  // The lines and markers, seen as `scene` last drew.
  void Draw(const OverlayList& overlay, SceneRenderer& scene);
  // The labels, between the UiRenderer's Begin and End, for a drawable of `pixels`.
  void DrawLabels(const OverlayList& overlay, const SceneRenderer& scene, UiPainter& painter,
                  glm::ivec2 pixels);

 private:
  struct LineVertex {
    glm::vec3 position;
    glm::vec4 color;
  };

  void DrawLines(const OverlayList& overlay, const SceneRenderer& scene);

  ShaderProgram program_;
  VertexStream stream_;
  float lineWidth_ = 1;
  std::vector<LineVertex> vertices_;  // kept between frames for its room
};

}  // namespace ts
