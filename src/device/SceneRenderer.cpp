#include "device/SceneRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "device/GlApi.h"
#include "device/SkyPalette.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"

namespace ts {

namespace {

// The sky is one triangle over the whole screen; each pixel looks up its view ray.
// The far point of the view ray is linear across the screen, so it is worked out per corner; at
// the far plane, the sky is drawn only where no shape is in front.
const char* kSkyVertex = R"(#version 330 core
out vec4 vFar;
uniform mat4 uInverseViewProjection;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
})";

const char* kSkyFragment = R"(#version 330 core
in vec4 vFar;
out vec4 outColor;
uniform vec3 uEye;
uniform vec3 uZenith, uHorizon, uGround, uFogColor;
uniform float uFog;
void main() {
  vec3 ray = normalize(vFar.xyz / vFar.w - uEye);
  vec3 color = ray.y >= 0.0 ? mix(uHorizon, uZenith, pow(ray.y, 0.6))
                            : mix(uHorizon, uGround, min(1.0, -ray.y * 6.0));
  // Fog thickens toward the horizon, where the far ground meets the sky.
  color = mix(color, uFogColor, uFog * pow(1.0 - abs(ray.y), 10.0) * 0.8);
  outColor = vec4(color, 1.0);
})";

const char* kSolidVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iEmissive;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vEmissive;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Our solids are placed by rotation and scale only, so the normal turns with the model and is
  // divided by each axis's scale squared: the inverse transpose without inverting per vertex.
  vec3 scale2 = vec3(dot(iModel[0].xyz, iModel[0].xyz), dot(iModel[1].xyz, iModel[1].xyz),
                     dot(iModel[2].xyz, iModel[2].xyz));
  vNormal = mat3(iModel) * (aNormal / max(scale2, vec3(1e-12)));
  vColor = iColor;
  vEmissive = iEmissive;
  gl_Position = uViewProjection * world;
})";

const char* kSolidFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vEmissive;
out vec4 outColor;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadows;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFog;
// 1 where the sun reaches this pixel, 0 in full shadow; outside the depth picture, sunlit.
float Sunlit() {
  if (uShadows < 0.5) return 1.0;
  vec4 p = uShadowMatrix * vec4(vWorld, 1.0);
  vec3 c = p.xyz / p.w * 0.5 + 0.5;
  if (any(lessThan(c, vec3(0.0))) || any(greaterThan(c, vec3(1.0)))) return 1.0;
  return texture(uShadowMap, c);
}
void main() {
  // The side we see is the side that is lit: a face's winding cannot tell, since our view is
  // left-handed and mirrored objects turn their triangles round.
  vec3 n = normalize(vNormal);
  if (dot(n, uEye - vWorld) < 0.0) n = -n;
  float diffuse = max(dot(n, -uLightDirection), 0.0) * Sunlit();
  vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
  vec3 color = mix(lit, vColor.rgb, vEmissive);
  float distance = length(vWorld - uEye);
  float fog = uFog * clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  outColor = vec4(mix(color, uFogColor, fog), vColor.a);
})";

constexpr float kDefaultFieldOfView = 60, kDefaultNear = 0.3f, kDefaultFar = 1000;
// Fog starts this far along the way to the far clip and is whole at the far clip itself.
constexpr float kFogStart = 0.25f;

// The directional light of the scene: the first active one; none leaves only the ambient light.
const Light* FindSun(Engine& engine) {
  for (Scene* scene : engine.scenes().loadedScenes()) {
    for (const auto& object : scene->objects()) {
      for (const Light* light : object->GetComponents<Light>()) {
        if (light->type == Light::Directional && light->isActiveAndEnabled()) return light;
      }
    }
  }
  return nullptr;
}

bool AnyTranslucent(const std::vector<ShapeInstance>& instances) {
  return std::any_of(instances.begin(), instances.end(),
                     [](const ShapeInstance& i) { return i.color.a < 1.0f; });
}

bool AnyMirrored(const std::vector<ShapeInstance>& instances) {
  return std::any_of(instances.begin(), instances.end(), [](const ShapeInstance& i) {
    return glm::determinant(glm::mat3(i.model)) < 0;
  });
}

void SetVec3(int location, glm::vec3 v) {
  glUniform3fv(location, 1, glm::value_ptr(v));
}

// The shadow pass's texture unit; the flat layer uses unit 0.
constexpr int kShadowUnit = 1;

}  // namespace

SceneRenderer::~SceneRenderer() {
  if (skyVao_ == 0) return;  // never initialised: there may be no GL context to free things in
  for (Mesh& mesh : meshes_) {
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.instances);
    glDeleteVertexArrays(1, &mesh.vao);
  }
  glDeleteVertexArrays(1, &skyVao_);
}

bool SceneRenderer::Init(std::string& error) {
  if (!sky_.Build(kSkyVertex, kSkyFragment, error)) return false;
  if (!solid_.Build(kSolidVertex, kSolidFragment, error)) return false;
  glGenVertexArrays(1, &skyVao_);
  for (int kind = 0; kind < kShapeKindCount; ++kind) {
    UploadMesh(meshes_[kind], static_cast<ShapeKind>(kind));
  }
  return true;
}

void SceneRenderer::UploadMesh(Mesh& mesh, ShapeKind kind) {
  const std::vector<MeshVertex> vertices = ShapeMesh::Build(kind);
  mesh.vertexCount = static_cast<int>(vertices.size());
  glGenVertexArrays(1, &mesh.vao);
  glBindVertexArray(mesh.vao);
  glGenBuffers(1, &mesh.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
  glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(MeshVertex), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glGenBuffers(1, &mesh.instances);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
  const GLsizei stride = sizeof(ShapeInstance);
  for (int column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(2 + column);
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(sizeof(glm::vec4) * column));
    glVertexAttribDivisor(2 + column, 1);
  }
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ShapeInstance, color)));
  glVertexAttribDivisor(6, 1);
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ShapeInstance, emissive)));
  glVertexAttribDivisor(7, 1);
  glBindVertexArray(0);
}

CameraPose SceneRenderer::MainCameraPose() {
  CameraPose pose;
  pose.eye = {0, 1.6f, -10};
  pose.fieldOfView = kDefaultFieldOfView;
  pose.nearClip = kDefaultNear;
  pose.farClip = kDefaultFar;
  // No camera (a menu scene): the sky and the widgets still show, seen from a standing height.
  if (const Camera* camera = Camera::main()) {
    const Transform* t = camera->gameObject()->transform();
    pose.eye = t->position();
    pose.forward = t->forward();
    pose.up = t->up();
    pose.fieldOfView = camera->fieldOfView;
    pose.nearClip = camera->nearClipPlane;
    pose.farClip = camera->farClipPlane;
  }
  return pose;
}

SceneRenderer::View SceneRenderer::ViewOf(const CameraPose& pose, float aspect) {
  View view;
  view.eye = pose.eye;
  view.farClip = pose.farClip;
  // Our world is left-handed (+X right, +Y up, +Z forward); the LH forms keep right on the right.
  const glm::mat4 projection =
      glm::perspectiveLH_NO(glm::radians(pose.fieldOfView), aspect, pose.nearClip, pose.farClip);
  view.viewProjection = projection * glm::lookAtLH(pose.eye, pose.eye + pose.forward, pose.up);
  return view;
}

void SceneRenderer::Draw(Engine& engine, glm::ivec2 pixels, const CameraPose* pose) {
  // The game's own camera draws what the quality preset allows; a free camera (the viewer's)
  // sees all of the scene, plainly lit, however far it flies.
  static constexpr QualityPreset kEverything{"everything", false, 1.0f, 1.0f};
  const QualityPreset& quality = pose != nullptr ? kEverything : QualitySettings::Current();
  CameraPose seen = pose != nullptr ? *pose : MainCameraPose();
  seen.farClip = std::max(seen.nearClip * 2, seen.farClip * quality.drawDistance);
  view_ = ViewOf(seen, pixels.y > 0 ? static_cast<float>(pixels.x) / pixels.y : 1.0f);
  const Light* sun = FindSun(engine);
  shadowsDrawn_ = quality.shadows && sun != nullptr &&
                  DrawShadows(engine, SunDirection(sun), seen, quality.decorShare);
  glViewport(0, 0, pixels.x, pixels.y);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Frustum frustum(view_.viewProjection);
  drawList_.Gather(engine.scenes().loadedScenes(), &frustum, {quality.decorShare, false});
  // Drawn after opaque shapes, the sky shades only the pixels left to it; a translucent shape
  // needs the sky behind it first.
  bool translucent = false;
  for (int kind = 0; kind < kShapeKindCount; ++kind)
    translucent = translucent || AnyTranslucent(drawList_.of(static_cast<ShapeKind>(kind)));
  if (translucent) DrawSky(view_);
  DrawShapes(view_, sun);
  if (!translucent) DrawSky(view_);
}

glm::vec3 SceneRenderer::SunDirection(const Light* sun) {
  return glm::normalize(sun->gameObject()->transform()->forward());
}

bool SceneRenderer::DrawShadows(Engine& engine, glm::vec3 lightDirection, const CameraPose& pose,
                                float decorShare) {
  // Centred ahead of the camera, where the shadows the player looks at fall.
  const glm::vec3 focus = pose.eye + glm::normalize(pose.forward) * (ShadowMap::kReach * 0.5f);
  shadowMatrix_ = ShadowMap::LightViewProjection(lightDirection, focus);
  std::string error;
  if (!shadows_.Begin(shadowMatrix_, error)) {
    if (!error.empty()) Log::Write("Window: no shadows: " + error);
    return false;
  }
  const Frustum sunView(shadowMatrix_);
  casters_.Gather(engine.scenes().loadedScenes(), &sunView, {decorShare, true});
  for (int kind = 0; kind < kShapeKindCount; ++kind) {
    DrawInstances(static_cast<ShapeKind>(kind), casters_.of(static_cast<ShapeKind>(kind)));
  }
  glBindVertexArray(0);
  shadows_.End();
  return true;
}

void SceneRenderer::DrawSky(const View& view) {
  const SkyPalette palette = SkyPalette::For(RenderSettings::skybox);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  sky_.Use();
  const glm::mat4 inverse = glm::inverse(view.viewProjection);
  glUniformMatrix4fv(sky_.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  SetVec3(sky_.Uniform("uEye"), view.eye);
  SetVec3(sky_.Uniform("uZenith"), palette.zenith);
  SetVec3(sky_.Uniform("uHorizon"), palette.horizon);
  SetVec3(sky_.Uniform("uGround"), palette.ground);
  SetVec3(sky_.Uniform("uFogColor"), glm::vec3(RenderSettings::fogTint));
  glUniform1f(sky_.Uniform("uFog"), RenderSettings::fogEnabled ? 1.0f : 0.0f);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
}

void SceneRenderer::DrawShapes(const View& view, const Light* sun) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The solids turn their corners right-handed about their outward normals; the view's change
  // from the engine's left-handed axes makes those faces clockwise on the screen.
  glCullFace(GL_FRONT);
  solid_.Use();
  glUniformMatrix4fv(solid_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(view.viewProjection));
  glm::vec3 lightDirection{0, -1, 0}, lightColor{0};
  if (sun != nullptr) {
    lightDirection = SunDirection(sun);
    lightColor = glm::vec3(sun->color) * sun->intensity;
  }
  glUniform1f(solid_.Uniform("uShadows"), shadowsDrawn_ ? 1.0f : 0.0f);
  // Also with no shadows: left on unit 0 the depth sampler would meet the flat layer's colour
  // texture there, and WebGL2 refuses every draw of the program for that mismatch.
  glUniform1i(solid_.Uniform("uShadowMap"), kShadowUnit);
  if (shadowsDrawn_) {
    glUniformMatrix4fv(solid_.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadows_.texture());
    glActiveTexture(GL_TEXTURE0);
  }
  SetVec3(solid_.Uniform("uLightDirection"), lightDirection);
  SetVec3(solid_.Uniform("uLightColor"), lightColor);
  SetVec3(solid_.Uniform("uAmbient"), glm::vec3(RenderSettings::ambientLight));
  SetVec3(solid_.Uniform("uEye"), view.eye);
  SetVec3(solid_.Uniform("uFogColor"), glm::vec3(RenderSettings::fogTint));
  glUniform2f(solid_.Uniform("uFogRange"), view.farClip * kFogStart, view.farClip);
  glUniform1f(solid_.Uniform("uFog"), RenderSettings::fogEnabled ? 1.0f : 0.0f);
  for (int kind = 0; kind < kShapeKindCount; ++kind) {
    const std::vector<ShapeInstance>& instances = drawList_.of(static_cast<ShapeKind>(kind));
    // Blending an opaque colour gives the same pixel; software GL pays dearly for reading it.
    // A closed opaque solid shows only its outer faces, unless a mirror turns its triangles
    // round; a translucent one shows its far side through the near one.
    const bool translucent = AnyTranslucent(instances);
    if (translucent) {
      glEnable(GL_BLEND);
    } else {
      glDisable(GL_BLEND);
    }
    if (!translucent && static_cast<ShapeKind>(kind) != ShapeKind::Plane &&
        !AnyMirrored(instances)) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    DrawInstances(static_cast<ShapeKind>(kind), instances);
  }
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void SceneRenderer::DrawUnlit(ShapeKind kind, const std::vector<ShapeInstance>& instances) {
  // The solid program keeps this frame's uniforms; emissive instances ignore the light, and
  // markers stay at full colour however far off they are.
  solid_.Use();
  glUniform1f(solid_.Uniform("uFog"), 0.0f);
  glUniform1f(solid_.Uniform("uShadows"), 0.0f);
  DrawInstances(kind, instances);
  glBindVertexArray(0);
}

void SceneRenderer::DrawInstances(ShapeKind kind, const std::vector<ShapeInstance>& instances) {
  if (instances.empty()) return;
  Mesh& mesh = meshes_[static_cast<int>(kind)];
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
  // A fresh store each frame lets the driver keep drawing last frame's while we fill this one.
  glBufferData(GL_ARRAY_BUFFER, instances.size() * sizeof(ShapeInstance), instances.data(),
               GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, static_cast<GLsizei>(instances.size()));
}

}  // namespace ts
