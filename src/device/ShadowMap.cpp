#include "device/ShadowMap.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "device/GlApi.h"
#include "device/VertexLayout.h"

namespace ts {

namespace {

// The same instanced solids as the lit pass, depth only; after the version line and the
// attributes of VertexLayout.
const char* kDepthVertexBody = R"(
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * iModel * vec4(aPosition, 1.0); })";

const char* kDepthFragment = R"(#version 330 core
void main() {})";

// The sun stands this far behind the focus, so tall things beyond the square still cast.
constexpr float kSunDistance = 300;
// Depth slope and constant offsets that keep a lit face from shadowing itself.
constexpr float kSlopeOffset = 2, kConstantOffset = 4;

}  // namespace

ShadowMap::~ShadowMap() {
  if (still_.framebuffer == 0) return;  // never made: there may be no GL context to free things in
  for (const Target* target : {&still_, &moving_}) {
    glDeleteFramebuffers(1, &target->framebuffer);
    glDeleteTextures(1, &target->texture);
  }
}

glm::mat4 ShadowMap::LightViewProjection(glm::vec3 lightDirection, glm::vec3 focus) {
  const glm::vec3 d = glm::normalize(lightDirection);
  const glm::vec3 up = std::fabs(d.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The focus to the nearest step along the sun's own axes, so the view is the same, to the
  // bit, for every focus within the step.
  const glm::vec3 right = glm::normalize(glm::cross(up, d)), above = glm::cross(d, right);
  auto stepped = [&](const glm::vec3& axis) {
    return axis * (std::round(glm::dot(focus, axis) / kStep) * kStep);
  };
  const glm::vec3 at = stepped(right) + stepped(above) + stepped(d);
  const glm::mat4 view = glm::lookAtLH(at - d * kSunDistance, at, up);
  const float half = kReach + kStep / 2;
  glm::mat4 projection = glm::orthoLH_NO(-half, half, -half, half, 0.0f, 2 * kSunDistance);
  // Snap the world's origin to a whole texel of the picture.
  const glm::vec4 origin = projection * view * glm::vec4(0, 0, 0, 1);
  const glm::vec2 texels = glm::vec2(origin) * (kSize / 2.0f);
  const glm::vec2 shift = (glm::round(texels) - texels) * (2.0f / kSize);
  projection[3][0] += shift.x;
  projection[3][1] += shift.y;
  return projection * view;
}

bool ShadowMap::StillOutdated(const glm::mat4& lightViewProjection,
                              unsigned long long revision) const {
  return !stillMade_ || lightViewProjection != stillView_ || revision != stillRevision_;
}

bool ShadowMap::Create(std::string& error) {
  if (!depth_.Build(
          ("#version 330 core\n" + VertexLayout::Declarations() + kDepthVertexBody).c_str(),
          kDepthFragment, error))
    return false;
  const bool complete = CreateTarget(still_) && CreateTarget(moving_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) error = "the driver cannot render into a depth texture";
  return complete;
}

bool ShadowMap::CreateTarget(Target& target) {
  glGenTextures(1, &target.texture);
  glBindTexture(GL_TEXTURE_2D, target.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a compared depth gives four-sample soft edges at no extra cost.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.texture, 0);
  const GLenum noColour = GL_NONE;  // glDrawBuffer is not in GL ES; this form is in both
  glDrawBuffers(1, &noColour);
  glReadBuffer(GL_NONE);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool ShadowMap::BeginStill(const glm::mat4& lightViewProjection, unsigned long long revision,
                           std::string& error) {
  if (failed_) return false;
  if (still_.framebuffer == 0 && !Create(error)) {
    failed_ = true;
    return false;
  }
  Bind(still_, lightViewProjection);
  glClear(GL_DEPTH_BUFFER_BIT);
  stillView_ = lightViewProjection;
  stillRevision_ = revision;
  stillMade_ = true;
  movingDrawn_ = false;
  ++stillDraws_;
  return true;
}

void ShadowMap::BeginMoving() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, moving_.framebuffer);
  glBlitFramebuffer(0, 0, kSize, kSize, 0, 0, kSize, kSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  Bind(moving_, stillView_);
  movingDrawn_ = true;
  ++movingDraws_;
}

void ShadowMap::Bind(const Target& target, const glm::mat4& lightViewProjection) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, kSize, kSize);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kSlopeOffset, kConstantOffset);
  depth_.Use();
  glUniformMatrix4fv(depth_.Uniform("uLightViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(lightViewProjection));
}

void ShadowMap::End() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace ts
