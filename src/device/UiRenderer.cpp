#include "device/UiRenderer.h"

#include <cstddef>

#include "device/GlApi.h"

namespace ts {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uPixels;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uPixels.x * 2.0 - 1.0, 1.0 - aPosition.y / uPixels.y * 2.0, 0.0, 1.0);
})";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
uniform sampler2D uTexture;
void main() {
  outColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
})";

}  // namespace

UiRenderer::~UiRenderer() {
  if (white_ == 0) return;  // never initialised: there may be no GL context to free things in
  glDeleteTextures(1, &white_);
}

bool UiRenderer::Init(std::string& error) {
  if (!program_.Build(kVertex, kFragment, error)) return false;
  stream_.Create(sizeof(Vertex));
  stream_.Attribute(0, 2, offsetof(Vertex, position));
  stream_.Attribute(1, 2, offsetof(Vertex, uv));
  stream_.Attribute(2, 4, offsetof(Vertex, color));
  // Plain shapes sample a one-pixel texture of full coverage, so one shader serves both.
  const unsigned char full = 255;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &full);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  texture_ = white_;
  return true;
}

void UiRenderer::Begin(glm::ivec2 pixels) {
  pixels_ = pixels;
  vertices_.clear();
  runs_.clear();
  texture_ = white_;
  glViewport(0, 0, pixels.x, pixels.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void UiRenderer::Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
  Textured(min, max, {0, 0}, {1, 1}, color, white_);
}

void UiRenderer::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
  UseTexture(white_);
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

void UiRenderer::Flush() {
  if (vertices_.empty()) return;
  program_.Use();
  glUniform2f(program_.Uniform("uPixels"), static_cast<float>(pixels_.x),
              static_cast<float>(pixels_.y));
  glUniform1i(program_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  stream_.Upload(vertices_);
  for (size_t run = 0; run < runs_.size(); ++run) {
    const size_t end = run + 1 < runs_.size() ? runs_[run + 1].first : vertices_.size();
    glBindTexture(GL_TEXTURE_2D, runs_[run].texture);
    stream_.DrawPart(GL_TRIANGLES, runs_[run].first, end - runs_[run].first);
  }
  vertices_.clear();
  runs_.clear();
}

void UiRenderer::End() {
  Flush();
}

}  // namespace ts
