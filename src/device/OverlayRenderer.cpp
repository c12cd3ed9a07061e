/*
 * Draws the overlay in two separate passes: Draw puts lines and markers into the depth-tested 3D
 * view, and DrawLabels projects each label's point itself and gives the text to the UI painter as
 * a flat caption. Both take the camera from the SceneRenderer, so it must hold the frame's view by
 * then. Init has to succeed before Draw.
 */
#include "device/OverlayRenderer.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "device/GlApi.h"
#include "device/ReferenceHeight.h"
#include "device/SceneRenderer.h"
#include "device/UiPainter.h"

namespace ts {

namespace {

const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; })";

// Two pixels read over a busy scene; drivers that draw only thin lines get what they have.
constexpr float kWantedLineWidth = 2;
constexpr int kLabelSize = 16;

}  // namespace

bool OverlayRenderer::Init(std::string& error) {
  if (!program_.Build(kLineVertex, kLineFragment, error)) return false;
  stream_.Create(sizeof(LineVertex));
  // Locations 0 and 1 must match the layout in kLineVertex.
  stream_.Attribute(0, 3, offsetof(LineVertex, position));
  stream_.Attribute(1, 4, offsetof(LineVertex, color));
  GLfloat range[2] = {1, 1};
  glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
  // The range starts as 1 to 1, so a query that writes nothing leaves thin lines.
  lineWidth_ = std::clamp(kWantedLineWidth, 1.0f, range[1]);
  return true;
}

void OverlayRenderer::Draw(const OverlayList& overlay, SceneRenderer& scene) {
  glEnable(GL_DEPTH_TEST);
  // Lets a line at exactly the depth of a surface still show.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawLines(overlay, scene);
  // Markers go over the lines without hiding them: a waypoint's ball shows the line through it.
  glDepthMask(GL_FALSE);
  scene.DrawUnlit(ShapeKind::Sphere, overlay.spheres);
  scene.DrawUnlit(ShapeKind::Box, overlay.cubes);
  // The mask also governs glClear, so left off it would keep the next depth clear from working.
  glDepthMask(GL_TRUE);
}

void OverlayRenderer::DrawLines(const OverlayList& overlay, const SceneRenderer& scene) {
  if (overlay.lines.empty()) return;
  vertices_.clear();
  for (const OverlayLine& line : overlay.lines) {
    vertices_.push_back({line.from, line.color});
    vertices_.push_back({line.to, line.color});
  }
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(scene.viewProjection()));
  glLineWidth(lineWidth_);
  stream_.Draw(GL_LINES, vertices_);
  glLineWidth(1);
}

void OverlayRenderer::DrawLabels(const OverlayList& overlay, const SceneRenderer& scene,
                                 UiPainter& painter, glm::ivec2 pixels) {
  const glm::vec2 screen(pixels);
  // At a scale of 1.5 the text is 24 pixels; at 0.5 it would be 8 and is held at 10.
  const int size = std::max(10, static_cast<int>(kLabelSize * PointScale(screen.y)));
  for (const OverlayLabel& label : overlay.labels) {
    if (glm::distance(label.at, scene.eye()) > kLabelDistance) continue;
    const glm::vec4 clip = scene.viewProjection() * glm::vec4(label.at, 1.0f);
    if (clip.w <= 0) continue;  // behind the camera
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Only the anchor is tested, so a label whose left end is off the screen is dropped whole.
    if (glm::any(glm::greaterThan(glm::abs(ndc), glm::vec2(1)))) continue;
    // Pixel rows count down while ndc y points up, hence the flip. The centre of 1280x720 at size
    // 16 gives (640, 344), one text height above the point.
    const glm::vec2 at{(ndc.x + 1) * 0.5f * screen.x, (1 - ndc.y) * 0.5f * screen.y - size};
    painter.Caption(label.text, at, size, {label.color.r, label.color.g, label.color.b, 1});
  }
}

}  // namespace ts
