/*
 * Lends the 3D view a framebuffer of its own size, then stretches the picture over the window.
 * Begin builds the shader once, remakes the target when the size changes and leaves it bound; the
 * caller sets the viewport and draws, and Present follows only a Begin that returned true. A
 * failure is logged once and remembered in failed_, so later calls return false at once.
 */
#include "device/ScaledTarget.h"

#include <string>

#include "device/GlApi.h"
#include "platform/core/Log.h"

namespace ts {

namespace {

// One triangle twice the window's size each way, so its middle covers the window exactly.
const char* kStretchVertex = R"(#version 330 core
out vec2 vAt;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
  vAt = corner * 0.5 + 0.5;
  gl_Position = vec4(corner, 0.0, 1.0);
})";

// Alpha is forced to 1, so what blending left in the target's alpha does not reach the window.
const char* kStretchFragment = R"(#version 330 core
in vec2 vAt;
out vec4 outColor;
uniform sampler2D uView;
void main() { outColor = vec4(texture(uView, vAt).rgb, 1.0); })";

}  // namespace

ScaledTarget::~ScaledTarget() {
  Free();
  if (emptyVao_ != 0) glDeleteVertexArrays(1, &emptyVao_);
}

void ScaledTarget::Free() {
  if (framebuffer_ == 0) return;  // never made: there may be no GL context to free things in
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  // Zeroed names make a second Free do nothing and tell Begin to create the target again.
  framebuffer_ = color_ = depth_ = 0;
}

bool ScaledTarget::Begin(glm::ivec2 size) {
  if (failed_ || size.x <= 0 || size.y <= 0) return false;
  if (emptyVao_ == 0) {
    std::string error;
    if (!stretch_.Build(kStretchVertex, kStretchFragment, error)) {
      failed_ = true;
      Log::Write("Window: the view is drawn at full size: " + error);
      return false;
    }
    glGenVertexArrays(1, &emptyVao_);
  }
  if ((framebuffer_ == 0 || size != size_) && !Create(size)) {
    failed_ = true;
    Log::Write("Window: the view is drawn at full size: the driver cannot draw into a target");
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

bool ScaledTarget::Create(glm::ivec2 size) {
  Free();
  size_ = size;
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and this texture has none.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Unbound before the result is acted on, so a failure leaves the window's framebuffer bound;
  // Begin binds the target again on success.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) Free();
  return complete;
}

void ScaledTarget::Present(glm::ivec2 window) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window.x, window.y);
  // These stay off afterwards, so whatever draws next must set the state it needs.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  stretch_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glUniform1i(stretch_.Uniform("uView"), 0);
  // The core profile refuses to draw without a vertex array bound, even one with no attributes.
  glBindVertexArray(emptyVao_);
  // Indices 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1, 3).
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The window's depth is not the view's; what is drawn over the view draws without it.
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace ts
