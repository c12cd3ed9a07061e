#include "device/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>

#include "device/GlApi.h"
#include "device/SkyPalette.h"
#include "device/TrackLayout.h"
#include "device/VertexLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrade.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"

namespace ts {

namespace {

// The sky is a dome of rings round the eye at the far plane, drawn where no shape is in front.
// Its colour depends on the height of the view ray alone, so it is worked out at the rings'
// corners and blended across: the rings lie close where the colour changes fast (at the
// horizon), and each pixel costs no more than its blend.
const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aDirection;
out vec3 vColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith, uHorizon, uGround, uFogColor;
uniform float uFog;
uniform mat3 uTurn;  // the dome: none; the sun's disc: from straight ahead to the sun
uniform vec4 uFlat;  // alpha 1: the sun's disc, in this one colour
void main() {
  vec3 direction = uTurn * aDirection;
  float y = direction.y;
  vec3 color = y >= 0.0 ? mix(uHorizon, uZenith, pow(y, 0.6))
                        : mix(uHorizon, uGround, min(1.0, -y * 6.0));
  color = mix(color, uFlat.rgb, uFlat.a);
  // Fog thickens toward the horizon, where the far ground meets the sky.
  vColor = mix(color, uFogColor, uFog * pow(1.0 - abs(y), 10.0) * 0.8);
  vec4 p = uViewProjection * vec4(uEye + direction, 1.0);
  gl_Position = p.xyww;
})";

const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); })";

// Heights (the sine of the elevation) of the dome's rings, from straight down to straight up.
constexpr float kSkyRings[] = {-1.0f,  -0.6f,  -0.35f, -0.22f, -0.16f, -0.11f, -0.07f, -0.04f,
                               -0.02f, -0.01f, 0.0f,   0.01f,  0.02f,  0.04f,  0.07f,  0.11f,
                               0.16f,  0.23f,  0.32f,  0.45f,  0.6f,   0.8f,   1.0f};
constexpr int kSkyAround = 48;

// The sun's disc as a triangle list of unit directions round straight ahead (+z); it is drawn
// larger than the real sun's half a degree, as a small screen needs.
constexpr float kSunRadius = 0.04f;
constexpr int kSunSegments = 16;

std::vector<glm::vec3> SunDisc() {
  std::vector<glm::vec3> out;
  auto rim = [](int step) {
    const float a = 6.2831853f * step / kSunSegments;
    return glm::normalize(glm::vec3(kSunRadius * std::cos(a), kSunRadius * std::sin(a), 1));
  };
  for (int step = 0; step < kSunSegments; ++step) {
    out.insert(out.end(), {glm::vec3(0, 0, 1), rim(step), rim(step + 1)});
  }
  return out;
}

// Turns straight ahead (+z) to `toward`, a unit direction.
glm::mat3 TurnToward(const glm::vec3& toward) {
  const glm::vec3 up = std::abs(toward.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 x = glm::normalize(glm::cross(up, toward));
  return glm::mat3(x, glm::cross(toward, x), toward);
}

// The dome as a triangle list of unit directions.
std::vector<glm::vec3> SkyDome() {
  std::vector<glm::vec3> out;
  auto at = [](float y, int step) {
    const float r = std::sqrt(std::max(0.0f, 1 - y * y));
    const float a = 6.2831853f * step / kSkyAround;
    return glm::vec3(r * std::cos(a), y, r * std::sin(a));
  };
  for (size_t ring = 0; ring + 1 < std::size(kSkyRings); ++ring) {
    for (int step = 0; step < kSkyAround; ++step) {
      const glm::vec3 a = at(kSkyRings[ring], step), b = at(kSkyRings[ring], step + 1);
      const glm::vec3 c = at(kSkyRings[ring + 1], step), d = at(kSkyRings[ring + 1], step + 1);
      out.insert(out.end(), {a, c, d, a, d, b});
    }
  }
  return out;
}

constexpr float kDefaultFieldOfView = 60, kDefaultNear = 0.3f, kDefaultFar = 1000;
// Fog starts this far along the way to the far clip and is whole at the far clip itself.
constexpr float kFogStart = 0.25f;

bool AnyMirrored(const std::vector<ShapeInstance>& instances) {
  return std::any_of(instances.begin(), instances.end(), [](const ShapeInstance& i) {
    return glm::determinant(glm::mat3(i.model)) < 0;
  });
}

void SetVec3(int location, glm::vec3 v) {
  glUniform3fv(location, 1, glm::value_ptr(v));
}

// Patches drawn the same way (shader variant, culling) go one after the other.
int GroupOf(const StaticChunk& chunk) {
  return static_cast<int>(chunk.surface) * 2 + (chunk.twoSided ? 1 : 0);
}

// The night sky's horizon is dark; by it the windows know to light up.
bool IsNight(const SkyPalette& sky) {
  return glm::dot(sky.horizon, glm::vec3(0.3f, 0.59f, 0.11f)) < 0.2f;
}

}  // namespace

void DrawCounts::Add(const DrawCounts& other) {
  for (int part = 0; part < kParts; ++part) {
    calls[part] += other.calls[part];
    vertices[part] += other.vertices[part];
    instances[part] += other.instances[part];
    pixels[part] += other.pixels[part];
  }
}

SceneRenderer::~SceneRenderer() {
  if (skyVao_ == 0) return;  // never initialised: there may be no GL context to free things in
  if (countPixels_ && framesCounted_ > 0) {
    const double frames = static_cast<double>(framesCounted_);
    for (int part = 0; part < DrawCounts::kParts; ++part) {
      char line[200];
      std::snprintf(line, sizeof line,
                    "Window: a frame on average over %ld, %s: %.1f draw calls, %.0f vertices, "
                    "%.0f instances, %.0f pixels",
                    framesCounted_, DrawCounts::kPartNames[part], totals_.calls[part] / frames,
                    totals_.vertices[part] / frames, totals_.instances[part] / frames,
                    totals_.pixels[part] / frames);
      Log::Write(line);
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "Window: the shadow map's still casters drawn %ld times and its moving ones %ld "
                  "times over %ld frames",
                  shadows_.stillDraws(), shadows_.movingDraws(), framesCounted_);
    Log::Write(line);
    glDeleteQueries(1, &pixelQuery_);
  }
  for (Mesh& mesh : meshes_) {
    for (const MeshForm& form : mesh.forms) {
      if (form.vao == 0) continue;  // shared with the finer form
      glDeleteBuffers(1, &form.vertices);
      glDeleteBuffers(1, &form.elements);
      glDeleteVertexArrays(1, &form.vao);
    }
    glDeleteBuffers(1, &mesh.instances);
  }
  for (const ChunkBuffers& buffers : chunkBuffers_) {
    glDeleteBuffers(1, &buffers.vertices);
    glDeleteVertexArrays(1, &buffers.vao);
  }
  glDeleteBuffers(1, &skyBuffer_);
  glDeleteVertexArrays(1, &skyVao_);
}

bool SceneRenderer::Init(std::string& error) {
  if (!sky_.Build(kSkyVertex, kSkyFragment, error)) return false;
  if (!solid_.Build(error)) return false;
  const char* merge = std::getenv("TRACKSIDE_MERGE");
  merging_ = merge == nullptr || std::strcmp(merge, "0") != 0;
  if (const char* scale = std::getenv("TRACKSIDE_VIEW_SCALE")) {
    scaleHeld_ = true;
    fixedScale_ = std::clamp(static_cast<float>(std::atof(scale)), ResolutionGovernor::kLowest,
                             ResolutionGovernor::kHighest);
  }
#ifndef __EMSCRIPTEN__
  const char* stats = std::getenv("TRACKSIDE_DRAW_STATS");
  countPixels_ = stats != nullptr && std::strcmp(stats, "1") == 0;
  if (countPixels_) glGenQueries(1, &pixelQuery_);
#endif
  UploadSky();
  for (int kind = 0; kind < kShapeKindCount; ++kind) {
    UploadMesh(meshes_[kind], static_cast<ShapeKind>(kind));
  }
  return true;
}

void SceneRenderer::UploadMesh(Mesh& mesh, ShapeKind kind) {
  glGenBuffers(1, &mesh.instances);
  const int levels = ShapeMesh::DetailLevels(kind);
  for (int level = 0; level < levels; ++level) {
    UploadForm(mesh.forms[level], ShapeMesh::Indexed(ShapeMesh::Build(kind, level)));
  }
  for (int level = levels; level < ShapeMesh::kDetailLevels; ++level) {
    mesh.forms[level] = mesh.forms[levels - 1];
    mesh.forms[level].vao = 0;  // nothing of its own to free
  }
}

void SceneRenderer::UploadForm(MeshForm& form, const IndexedMesh& mesh) {
  form.indexCount = static_cast<int>(mesh.indices.size());
  form.vertexCount = static_cast<int>(mesh.vertices.size());
  glGenVertexArrays(1, &form.vao);
  glBindVertexArray(form.vao);
  glGenBuffers(1, &form.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, form.vertices);
  glBufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(MeshVertex), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &form.elements);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, form.elements);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(mesh.indices[0]),
               mesh.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  const void* normal = reinterpret_cast<void*>(offsetof(MeshVertex, normal));
  glEnableVertexAttribArray(VertexLayout::kPosition);
  glVertexAttribPointer(VertexLayout::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(VertexLayout::kNormal);
  glVertexAttribPointer(VertexLayout::kNormal, 3, GL_FLOAT, GL_FALSE, stride, normal);
  // An instance's place on its unit solid is its position.
  glEnableVertexAttribArray(VertexLayout::kLocal);
  glVertexAttribPointer(VertexLayout::kLocal, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  for (unsigned location :
       {VertexLayout::kModel, VertexLayout::kModel + 1, VertexLayout::kModel + 2,
        VertexLayout::kModel + 3, VertexLayout::kColor, VertexLayout::kEmissive}) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
}

void SceneRenderer::PointInstances(const Mesh& mesh, size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
  const GLsizei stride = sizeof(ShapeInstance);
  const size_t base = first * sizeof(ShapeInstance);
  auto at = [base](size_t offset) { return reinterpret_cast<void*>(base + offset); };
  for (unsigned column = 0; column < VertexLayout::kModelColumns; ++column) {
    glVertexAttribPointer(VertexLayout::kModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                          at(sizeof(glm::vec4) * column));
  }
  glVertexAttribPointer(VertexLayout::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(ShapeInstance, color)));
  glVertexAttribPointer(VertexLayout::kEmissive, 1, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(ShapeInstance, emissive)));
}

void SceneRenderer::UploadSky() {
  std::vector<glm::vec3> dome = SkyDome();
  skyVertexCount_ = static_cast<int>(dome.size());
  const std::vector<glm::vec3> sun = SunDisc();
  sunVertexCount_ = static_cast<int>(sun.size());
  dome.insert(dome.end(), sun.begin(), sun.end());
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(skyVao_);
  glGenBuffers(1, &skyBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, skyBuffer_);
  glBufferData(GL_ARRAY_BUFFER, dome.size() * sizeof(glm::vec3), dome.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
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
  counts_ = {};
  CameraPose seen = pose != nullptr ? *pose : MainCameraPose();
  // The place's air ends the game's view sooner than its camera's far clip may.
  if (pose == nullptr && ColorGrade::viewDistance > 0) {
    seen.farClip = std::min(seen.farClip, ColorGrade::viewDistance);
  }
  seen.farClip = std::max(seen.nearClip * 2, seen.farClip * quality.drawDistance);
  view_ = ViewOf(seen, pixels.y > 0 ? static_cast<float>(pixels.x) / pixels.y : 1.0f);
  const Light* sun = Light::sun();
  shadowsDrawn_ = quality.shadows && sun != nullptr &&
                  DrawShadows(engine, SunDirection(sun), seen, quality.decorShare);
  // The free camera's view is the window's, as its markers drawn after it need its depth.
  const glm::ivec2 drawn = glm::max(glm::ivec2(glm::vec2(pixels) * resolutionScale()), 1);
  const bool everyPixel = pose == nullptr && drawn == pixels;
  const int samples = std::max(quality.antiAliasing, everyPixel ? fullViewSamples_ : 1);
  antiAliased_ = samples > 1 && multisample_.Begin(pixels, samples);
  scaledDrawn_ = !antiAliased_ && pose == nullptr && drawn != pixels && scaled_.Begin(drawn);
  const glm::ivec2 viewport = scaledDrawn_ ? drawn : pixels;
  glViewport(0, 0, viewport.x, viewport.y);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Frustum frustum(view_.viewProjection);
  DrawFilter shown{quality.decorShare, false};
  // The fewer pixels the view has, the nearer the track's sleepers blur into one band.
  shown.eye = view_.eye;
  shown.fineTrackWithin = TrackLayout::FineWithin(static_cast<float>(viewport.y), seen.fieldOfView);
  drawList_.Gather(engine.scenes().loadedScenes(), &frustum, shown, merging_ ? &statics_ : nullptr);
  drawList_.SortForDrawing(view_.eye, shadowsDrawn_ ? &sunView_ : nullptr,
                           SolidShader::kShadowLookupOffset);
  UploadChunks();
  DrawShapes(view_, sun);
  if (antiAliased_) multisample_.Resolve();
  if (scaledDrawn_) scaled_.Present(pixels);
  totals_.Add(counts_);
  ++framesCounted_;
}

void SceneRenderer::AdaptResolution(float frameSeconds) {
  // A share held by the environment holds in the browser too, for comparing pictures there.
  adaptive_ = !scaleHeld_;
  governor_.Next(frameSeconds);
}

void SceneRenderer::BeginPart(DrawCounts::Part part) {
  part_ = part;
#ifndef __EMSCRIPTEN__
  if (countPixels_) glBeginQuery(GL_SAMPLES_PASSED, pixelQuery_);
#endif
}

void SceneRenderer::EndPart() {
#ifndef __EMSCRIPTEN__
  if (!countPixels_) return;
  glEndQuery(GL_SAMPLES_PASSED);
  GLuint passed = 0;
  glGetQueryObjectuiv(pixelQuery_, GL_QUERY_RESULT, &passed);
  counts_.pixels[part_] += passed;
#endif
}

void SceneRenderer::Count(int vertices, size_t instances) {
  counts_.calls[part_] += 1;
  counts_.vertices[part_] += static_cast<double>(vertices) * static_cast<double>(instances);
  counts_.instances[part_] += static_cast<double>(instances);
}

glm::vec3 SceneRenderer::SunColor(const Light& sun) {
  return glm::vec3(sun.color * ColorGrade::sunTint);
}

glm::vec3 SceneRenderer::SunDirection(const Light* sun) {
  return glm::normalize(sun->gameObject()->transform()->forward());
}

bool SceneRenderer::DrawShadows(Engine& engine, glm::vec3 lightDirection, const CameraPose& pose,
                                float decorShare) {
  // Centred ahead of the camera, where the shadows the player looks at fall.
  const glm::vec3 focus = pose.eye + glm::normalize(pose.forward) * (ShadowMap::kReach * 0.5f);
  shadowMatrix_ = ShadowMap::LightViewProjection(lightDirection, focus);
  sunView_ = Frustum(shadowMatrix_);
  const std::vector<Scene*>& scenes = engine.scenes().loadedScenes();
  // The still casters are only watched while their picture is kept, and listed when it is not.
  casters_.Gather(scenes, sunView_, {decorShare, true, false}, movers_);
  if (shadows_.StillOutdated(shadowMatrix_, casters_.stillRevision())) {
    casters_.Gather(scenes, sunView_, {decorShare, true, true}, movers_);
    std::string error;
    if (!shadows_.BeginStill(shadowMatrix_, casters_.stillRevision(), error)) {
      if (!error.empty()) Log::Write("Window: no shadows: " + error);
      return false;
    }
    DrawCasters(casters_, pose.eye);
  }
  if (movers_.total() > 0) {
    shadows_.BeginMoving();
    DrawCasters(movers_, pose.eye);
  } else {
    shadows_.UseStill();
  }
  return true;
}

void SceneRenderer::DrawCasters(DrawList& casters, glm::vec3 eye) {
  // A caster's outline in the map is as coarse as the solid it casts for.
  casters.SortForDrawing(eye);
  BeginPart(DrawCounts::Shadow);
  for (int kind = 0; kind < kShapeKindCount; ++kind) {
    DrawCasterRuns(casters, static_cast<ShapeKind>(kind));
  }
  EndPart();
  glBindVertexArray(0);
  shadows_.End();
}

void SceneRenderer::DrawSky(const View& view, const Light* sun) {
  const SkyPalette palette = SkyPalette::For(RenderSettings::skybox);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  sky_.Use();
  glDisable(GL_CULL_FACE);
  glUniformMatrix4fv(sky_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(view.viewProjection));
  SetVec3(sky_.Uniform("uEye"), view.eye);
  SetVec3(sky_.Uniform("uZenith"), palette.zenith);
  SetVec3(sky_.Uniform("uHorizon"), palette.horizon);
  SetVec3(sky_.Uniform("uGround"), palette.ground);
  SetVec3(sky_.Uniform("uFogColor"), glm::vec3(RenderSettings::fogTint));
  glUniform1f(sky_.Uniform("uFog"), RenderSettings::fogEnabled ? 1.0f : 0.0f);
  const glm::mat3 none(1.0f);
  glUniformMatrix3fv(sky_.Uniform("uTurn"), 1, GL_FALSE, glm::value_ptr(none));
  glUniform4f(sky_.Uniform("uFlat"), 0, 0, 0, 0);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, skyVertexCount_);
  Count(skyVertexCount_, 1);
  DrawSunDisc(palette, sun);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
}

// The disc shows where the light comes from, in the light's colour paled toward white; a sun
// below the horizon or under a night sky shows none.
void SceneRenderer::DrawSunDisc(const SkyPalette& palette, const Light* sun) {
  if (sun == nullptr || IsNight(palette)) return;
  const glm::vec3 toward = -SunDirection(sun);
  if (toward.y < -kSunRadius) return;
  const glm::vec3 color = glm::min(glm::mix(SunColor(*sun), glm::vec3(1), 0.6f), 1.0f);
  const glm::mat3 turn = TurnToward(toward);
  glUniformMatrix3fv(sky_.Uniform("uTurn"), 1, GL_FALSE, glm::value_ptr(turn));
  glUniform4f(sky_.Uniform("uFlat"), color.r, color.g, color.b, 1);
  glDrawArrays(GL_TRIANGLES, skyVertexCount_, sunVertexCount_);
  Count(sunVertexCount_, 1);
}

void SceneRenderer::DrawShapes(const View& view, const Light* sun) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The solids turn their corners right-handed about their outward normals; the view's change
  // from the engine's left-handed axes makes those faces clockwise on the screen.
  glCullFace(GL_FRONT);
  lighting_ = LightingOf(view, sun);
  if (shadowsDrawn_) {
    glActiveTexture(GL_TEXTURE0 + SolidShader::kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadows_.texture());
    glActiveTexture(GL_TEXTURE0);
  }
  // Blending an opaque colour gives the same pixel; software GL pays dearly for reading it. A
  // closed opaque solid shows only its outer faces, unless a mirror turns its triangles round.
  glDisable(GL_BLEND);
  // What moves first: the train fills the foot of the picture, in front of the merged track and
  // scenery; the merged ground last, where everything in front already covers it.
  // Every kind's instances go up before the first draw: a browser's GL can stop and restart the
  // frame's drawing at each upload that comes between draws.
  for (int kind = 0; kind < kShapeKindCount; ++kind) {
    const ShapeKind k = static_cast<ShapeKind>(kind);
    if (!drawList_.of(k).empty()) Upload(k, drawList_.of(k));
  }
  BeginPart(DrawCounts::Moving);
  for (int kind = 0; kind < kShapeKindCount; ++kind) {
    const ShapeKind k = static_cast<ShapeKind>(kind);
    const std::vector<ShapeInstance>& instances = drawList_.of(k);
    if (instances.empty()) continue;
    if (k != ShapeKind::Plane && !AnyMirrored(instances)) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    DrawRuns(k, false);
  }
  EndPart();
  BeginPart(DrawCounts::Merged);
  DrawChunks(view, false);
  DrawChunks(view, true);
  EndPart();
  // Drawn after the opaque shapes, the sky shades only the pixels left to it; translucent ones
  // (rain, snow) then show the sky and their own far sides through them.
  BeginPart(DrawCounts::Sky);
  DrawSky(view, sun);
  EndPart();
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  BeginPart(DrawCounts::Translucent);
  for (int kind = 0; kind < kShapeKindCount; ++kind) DrawRuns(static_cast<ShapeKind>(kind), true);
  EndPart();
  glBindVertexArray(0);
}

void SceneRenderer::DrawRuns(ShapeKind kind, bool translucent) {
  for (const DrawRun& run : drawList_.runs(kind)) {
    if (run.translucent != translucent) continue;
    solid_.Use(run.surface, Shadowed(run.sunlit), lighting_);
    DrawRange(kind, run.detail, run.first, run.count);
  }
}

void SceneRenderer::DrawCasterRuns(const DrawList& casters, ShapeKind kind) {
  const std::vector<ShapeInstance>& instances = casters.of(kind);
  if (instances.empty()) return;
  Upload(kind, instances);
  for (const DrawRun& run : casters.runs(kind)) DrawRange(kind, run.detail, run.first, run.count);
}

SolidLighting SceneRenderer::LightingOf(const View& view, const Light* sun) const {
  SolidLighting lighting;
  lighting.viewProjection = view.viewProjection;
  lighting.shadowMatrix = shadowMatrix_;
  if (sun != nullptr) {
    lighting.lightDirection = SunDirection(sun);
    lighting.lightColor = SunColor(*sun) * sun->intensity * ColorGrade::sunScale;
  }
  lighting.ambient = glm::vec3(RenderSettings::ambientLight * ColorGrade::ambientTint);
  lighting.eye = view.eye;
  lighting.fogColor = glm::vec3(RenderSettings::fogTint);
  lighting.rim = glm::vec3(RenderSettings::rimLight);
  lighting.fogRange = {view.farClip * kFogStart, view.farClip};
  lighting.fog = RenderSettings::fogEnabled;
  lighting.night = IsNight(SkyPalette::For(RenderSettings::skybox));
  return lighting;
}

void SceneRenderer::DrawUnlit(ShapeKind kind, const std::vector<ShapeInstance>& instances) {
  // Emissive instances ignore the light, and markers stay at full colour however far off they
  // are.
  SolidLighting unfogged = lighting_;
  unfogged.fog = false;
  solid_.Use(Surface::Plain, false, unfogged);
  DrawInstances(kind, instances);
  glBindVertexArray(0);
}

void SceneRenderer::DrawInstances(ShapeKind kind, const std::vector<ShapeInstance>& instances) {
  if (instances.empty()) return;
  Upload(kind, instances);
  DrawRange(kind, 0, 0, instances.size());
}

void SceneRenderer::Upload(ShapeKind kind, const std::vector<ShapeInstance>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, meshes_[static_cast<int>(kind)].instances);
  // A fresh store each frame lets the driver keep drawing last frame's while we fill this one.
  glBufferData(GL_ARRAY_BUFFER, instances.size() * sizeof(ShapeInstance), instances.data(),
               GL_STREAM_DRAW);
}

void SceneRenderer::DrawRange(ShapeKind kind, int detail, size_t first, size_t count) {
  const Mesh& mesh = meshes_[static_cast<int>(kind)];
  const MeshForm& form = mesh.forms[detail];
  glBindVertexArray(form.vao);
  PointInstances(mesh, first);
  glDrawElementsInstanced(GL_TRIANGLES, form.indexCount, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(count));
  Count(form.vertexCount, count);
}

void SceneRenderer::UploadChunks() {
  const std::vector<StaticChunk>& chunks = statics_.chunks();
  while (chunkBuffers_.size() > chunks.size()) {
    glDeleteBuffers(1, &chunkBuffers_.back().vertices);
    glDeleteVertexArrays(1, &chunkBuffers_.back().vao);
    chunkBuffers_.pop_back();
  }
  chunkBuffers_.resize(chunks.size());
  for (size_t i = 0; i < chunks.size(); ++i) {
    if (!chunks[i].dirty) continue;
    ChunkBuffers& buffers = chunkBuffers_[i];
    if (buffers.vao == 0) CreateChunkBuffers(buffers);
    laid_.clear();
    statics_.Lay(static_cast<int>(i), laid_);
    buffers.vertexCount = static_cast<int>(laid_.size());
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    glBufferData(GL_ARRAY_BUFFER, laid_.size() * sizeof(MergedVertex), laid_.data(),
                 GL_STATIC_DRAW);
  }
  // A big first merge must not stay as the scratch of every later, small one.
  if (laid_.capacity() > (1u << 16)) std::vector<MergedVertex>().swap(laid_);
}

void SceneRenderer::CreateChunkBuffers(ChunkBuffers& buffers) {
  glGenVertexArrays(1, &buffers.vao);
  glBindVertexArray(buffers.vao);
  glGenBuffers(1, &buffers.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
  const GLsizei stride = sizeof(MergedVertex);
  auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
  const struct {
    unsigned location;
    int components;
    size_t offset;
  } attributes[] = {{VertexLayout::kPosition, 3, offsetof(MergedVertex, position)},
                    {VertexLayout::kNormal, 3, offsetof(MergedVertex, normal)},
                    {VertexLayout::kColor, 4, offsetof(MergedVertex, color)},
                    {VertexLayout::kEmissive, 1, offsetof(MergedVertex, emissive)},
                    {VertexLayout::kLocal, 3, offsetof(MergedVertex, local)}};
  for (const auto& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, stride, at(a.offset));
  }
  glBindVertexArray(0);
}

void SceneRenderer::DrawChunks(const View& view, bool planes) {
  const std::vector<StaticChunk>& chunks = statics_.chunks();
  const Frustum frustum(view.viewProjection);
  chunkOrder_.clear();
  for (size_t i = 0; i < chunks.size(); ++i) {
    const StaticChunk& c = chunks[i];
    // A patch at the view's edge went shape by shape into the draw list.
    if (c.twoSided != planes || c.sight != ChunkSight::Whole || chunkBuffers_[i].vertexCount == 0 ||
        !frustum.Sees(c.low, c.high))
      continue;
    // Grouped by way of drawing, near patches first within each.
    const float distance = glm::length(glm::clamp(view.eye, c.low, c.high) - view.eye);
    const glm::vec3 margin(SolidShader::kShadowLookupOffset);
    const bool sunlit = !sunView_.Sees(c.low - margin, c.high + margin);
    chunkOrder_.push_back({GroupOf(c) * 2 + (sunlit ? 1 : 0), distance, static_cast<int>(i)});
  }
  if (chunkOrder_.empty()) return;
  std::sort(chunkOrder_.begin(), chunkOrder_.end());
  // The merged triangles are in the world already: the model of every corner is the identity.
  for (unsigned column = 0; column < VertexLayout::kModelColumns; ++column) {
    glm::vec4 axis(0.0f);
    axis[column] = 1;
    glVertexAttrib4f(VertexLayout::kModel + column, axis.x, axis.y, axis.z, axis.w);
  }
  int shaderGroup = -1;
  for (const auto& [group, distance, index] : chunkOrder_) {
    const StaticChunk& c = chunks[index];
    if (group != shaderGroup) {
      solid_.Use(c.surface, Shadowed(group % 2 == 1), lighting_);
      if (c.twoSided) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
      }
      shaderGroup = group;
    }
    glBindVertexArray(chunkBuffers_[index].vao);
    glDrawArrays(GL_TRIANGLES, 0, chunkBuffers_[index].vertexCount);
    Count(chunkBuffers_[index].vertexCount, 1);
  }
}

}  // namespace ts
