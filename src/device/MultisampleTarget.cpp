/*
 * Lets a view be drawn into an off-screen framebuffer with several samples a pixel, then resolves
 * it into the window's. Begin binds the target, calling Create when there is none or its size or
 * samples differ; the caller draws, then calls Resolve, and only after Begin returned true. One
 * failed Create sets failed_, and every later Begin returns false.
 */
#include "device/MultisampleTarget.h"

#include <algorithm>

#include "device/GlApi.h"
#include "platform/core/Log.h"

namespace ts {

namespace {

// A multisampled picture resolves only into a framebuffer of its own colour format: the browser's
// canvas without alpha takes one without. Call with the window's framebuffer bound.
GLenum WindowColorFormat() {
#ifdef __EMSCRIPTEN__
  // Starts at 8, so a query that writes nothing selects the format with alpha.
  GLint alpha = 8;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  return alpha > 0 ? GL_RGBA8 : GL_RGB8;
#else
  return GL_RGBA8;
#endif
}

}  // namespace

MultisampleTarget::~MultisampleTarget() {
  Free();
}

void MultisampleTarget::Free() {
  if (framebuffer_ == 0) return;  // never made: there may be no GL context to free things in
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  // Zero marks the target as not made, for Begin and for a second Free.
  framebuffer_ = color_ = depth_ = 0;
}

bool MultisampleTarget::Begin(glm::ivec2 pixels, int samples) {
  // An empty size does not set failed_, so a later call with a real size still tries.
  if (failed_ || pixels.x <= 0 || pixels.y <= 0) return false;
  GLint most = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // Clamped before the comparison with samples_: asking for 8 where 4 is the most must not remake
  // the target every time.
  samples = std::min(samples, static_cast<int>(most));
  if (samples < 2) return false;
  if ((framebuffer_ == 0 || pixels != size_ || samples != samples_) && !Create(pixels, samples)) {
    failed_ = true;
    Log::Write("Window: no anti-aliasing: the driver cannot draw into a multisampled target");
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

bool MultisampleTarget::Create(glm::ivec2 pixels, int samples) {
  Free();
  size_ = pixels;
  samples_ = samples;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const GLenum format = WindowColorFormat();
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, pixels.x, pixels.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, pixels.x,
                                   pixels.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Bound before any return, so a failure too leaves the window's framebuffer current.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) Free();
  return complete;
}

void MultisampleTarget::Resolve() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Both rects are the same because a multisample resolve cannot scale. Depth is not copied.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace ts
