#include "device/UiRenderer.h"

#include <cstddef>

#include "device/GlApi.h"

namespace ts {

namespace {

// One source, two programs: glyphs sample their coverage, plain shapes do not (on a software
// renderer a texture fetch is much of a flat pixel's cost, and the plates are most of the pixels).
// Every shape and glyph is of one colour, so the colour is not interpolated across it.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uPixels;
#ifdef TEXTURED
out vec2 vUv;
#endif
flat out vec4 vColor;
void main() {
#ifdef TEXTURED
  vUv = aUv;
#endif
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uPixels.x * 2.0 - 1.0, 1.0 - aPosition.y / uPixels.y * 2.0, 0.0, 1.0);
})";

const char* kFragment = R"(#version 330 core
flat in vec4 vColor;
out vec4 outColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
void main() { outColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r); }
#else
void main() { outColor = vColor; }
#endif
)";

}  // namespace

bool UiRenderer::Init(std::string& error) {
  if (!flat_.Build(kVertex, kFragment, error)) return false;
  if (!textured_.Build(kVertex, kFragment, error, "#define TEXTURED 1\n")) return false;
  stream_.Create(sizeof(Vertex));
  stream_.Attribute(0, 2, offsetof(Vertex, position));
  stream_.Attribute(1, 2, offsetof(Vertex, uv));
  stream_.Attribute(2, 4, offsetof(Vertex, color));
  return true;
}

void UiRenderer::Begin(glm::ivec2 pixels) {
  pixels_ = pixels;
  vertices_.clear();
  runs_.clear();
  texture_ = kNoTexture;
  glViewport(0, 0, pixels.x, pixels.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void UiRenderer::Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
  Textured(min, max, {0, 0}, {0, 0}, color, kNoTexture);
}

void UiRenderer::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
  UseTexture(kNoTexture);
  vertices_.push_back({a, {0, 0}, color});
  vertices_.push_back({b, {0, 0}, color});
  vertices_.push_back({c, {0, 0}, color});
}

void UiRenderer::Textured(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                          glm::vec4 color, unsigned texture) {
  UseTexture(texture);
  const Vertex a{min, uvMin, color}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
  const Vertex c{max, uvMax, color}, d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiRenderer::UseTexture(unsigned texture) {
  if (!runs_.empty() && texture == texture_) return;
  if (!runs_.empty() && runs_.back().first == vertices_.size()) {
    runs_.back().texture = texture;  // nothing drawn with the last one
  } else {
    runs_.push_back({texture, vertices_.size()});
  }
  texture_ = texture;
}

void UiRenderer::UseProgram(const ShaderProgram& program) const {
  program.Use();
  glUniform2f(program.Uniform("uPixels"), static_cast<float>(pixels_.x),
              static_cast<float>(pixels_.y));
}

// One upload a frame's layer, then one draw a run of vertices that share a texture: a browser
// pays for every buffer upload far more than for a draw.
void UiRenderer::Flush() {
  if (vertices_.empty()) return;
  stream_.Upload(vertices_);
  const ShaderProgram* current = nullptr;
  for (size_t run = 0; run < runs_.size(); ++run) {
    const size_t end = run + 1 < runs_.size() ? runs_[run + 1].first : vertices_.size();
    const unsigned texture = runs_[run].texture;
    const ShaderProgram& program = texture == kNoTexture ? flat_ : textured_;
    if (&program != current) {
      UseProgram(program);
      current = &program;
    }
    if (texture != kNoTexture) {
      glUniform1i(program.Uniform("uTexture"), 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture);
    }
    stream_.DrawPart(GL_TRIANGLES, runs_[run].first, end - runs_[run].first);
  }
  vertices_.clear();
  runs_.clear();
}

void UiRenderer::End() {
  Flush();
}

}  // namespace ts
