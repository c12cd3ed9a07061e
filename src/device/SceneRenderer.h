// Draws the 3D world as the main camera sees it: the sky of the render settings, then every
// shape and the track, lit by the scene's directional light and the ambient colour under the
// place's grade (ColorGrade), fading into the fog toward the camera's far clip or the grade's
// shorter view. What stands still is merged at its first draw into
// patches of world-space triangles (StaticScenery), one draw call per patch and surface; the
// rest goes by kind in instanced draw calls. TRACKSIDE_MERGE=0 in the environment draws every
// solid instanced, for comparing the two.
//
// The game's camera draws what the graphics quality preset in force allows: the sun's shadows
// or none, the far clip cut to the preset's share (the fog closes in with it), and the preset's
// share of the decor.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "device/DrawList.h"
#include "device/MultisampleTarget.h"
#include "device/ResolutionGovernor.h"
#include "device/ScaledTarget.h"
#include "device/ShaderProgram.h"
#include "device/ShadowMap.h"
#include "device/ShapeMesh.h"
#include "device/SolidShader.h"
#include "device/StaticScenery.h"

namespace ts {

class Engine;
class Light;
struct SkyPalette;

// Where a view is taken from when it is not the scene's main camera (the viewer's free camera).
struct CameraPose {
  glm::vec3 eye{0.0f};
  glm::vec3 forward{0, 0, 1};
  glm::vec3 up{0, 1, 0};
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
};

// What one frame sent to the GL: draw calls, vertices (the distinct corners of each instance's
// mesh, which the GL shades, each instance's counted), instances, and
// with TRACKSIDE_DRAW_STATS=1 in the environment the fragments that passed the depth test, by
// what drew them. Counted always (it is a few additions); the pixels only when asked, as reading
// them back waits for the GL.
struct DrawCounts {
  enum Part { Moving, Merged, Sky, Translucent, Shadow, kParts };
  static constexpr const char* kPartNames[kParts] = {"instanced opaque", "merged", "sky",
                                                     "translucent", "shadow pass"};
  double calls[kParts] = {}, vertices[kParts] = {}, instances[kParts] = {}, pixels[kParts] = {};
  void Add(const DrawCounts& other);
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs the window's GL context; false with the reason in `error`.
  bool Init(std::string& error);
  // Draws into the whole drawable of `pixels` size; reads the scene, changes nothing in it.
  // Seen from `pose` when one is given, else from the scene's main camera.
  void Draw(Engine& engine, glm::ivec2 pixels, const CameraPose* pose = nullptr);
  // Solids drawn at full colour over the last Draw, depth-tested against it (the viewer's
  // markers; its free camera's view is never anti-aliased, so the depth is the window's). Call
  // right after Draw, in the same frame.
  void DrawUnlit(ShapeKind kind, const std::vector<ShapeInstance>& instances);

  // The projection times view matrix and the eye of the last Draw.
  const glm::mat4& viewProjection() const { return view_.viewProjection; }
  glm::vec3 eye() const { return view_.eye; }

  const DrawList& drawList() const { return drawList_; }
  const StaticScenery& statics() const { return statics_; }
  // Whether the last Draw cast the sun's shadows.
  bool shadowsDrawn() const { return shadowsDrawn_; }
  // Whether the last Draw smoothed its edges with several samples a pixel.
  bool antiAliased() const { return antiAliased_; }
  // What the last Draw sent.
  const DrawCounts& counts() const { return counts_; }
  // From now on the game's view is drawn at a share of the pixels that the frame times choose
  // (ResolutionGovernor), `frameSeconds` the frame just gone; call once a frame. Without it the
  // view has every pixel.
  void AdaptResolution(float frameSeconds);
  // The share of the pixels each way the game's view is drawn at now. TRACKSIDE_VIEW_SCALE in
  // the environment (0.5 to 1) holds it at that share, for comparing pictures.
  float resolutionScale() const { return adaptive_ ? governor_.scale() : fixedScale_; }
  // For a window whose framebuffer has no samples of its own (the browser's canvas at a high
  // pixel ratio): the game's view, when drawn at every pixel, is drawn with `samples` a pixel
  // into a target of its own, as smooth as in a multisampled window.
  void SmoothFullView(int samples) { fullViewSamples_ = samples; }

 private:
  struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    float farClip = 1000;
  };
  // A unit solid's distinct corners and its triangles as their numbers, in one vertex array; the
  // instance attributes come from the mesh's instance buffer, pointed at the run being drawn.
  struct MeshForm {
    unsigned vao = 0, vertices = 0, elements = 0;
    int indexCount = 0, vertexCount = 0;
  };
  // Its forms by level of detail; a kind with one form has it at every level.
  struct Mesh {
    std::array<MeshForm, ShapeMesh::kDetailLevels> forms{};
    unsigned instances = 0;
  };

  static CameraPose MainCameraPose();
  static View ViewOf(const CameraPose& pose, float aspect);
  void DrawSky(const View& view, const Light* sun);
  void DrawSunDisc(const SkyPalette& palette, const Light* sun);
  void UploadSky();
  static glm::vec3 SunDirection(const Light* sun);
  // The light's colour as the place's grade shows it.
  static glm::vec3 SunColor(const Light& sun);
  // Renders the shadow casters round where `pose` looks into the shadow map; false when the
  // driver cannot.
  bool DrawShadows(Engine& engine, glm::vec3 lightDirection, const CameraPose& pose,
                   float decorShare);
  // The opaque runs, the sky, then the translucent runs.
  void DrawShapes(const View& view, const Light* sun);
  void DrawRuns(ShapeKind kind, bool translucent);
  // Sorts `casters` for `eye` and draws them into the shadow map begun.
  void DrawCasters(DrawList& casters, glm::vec3 eye);
  // The casters' runs into the shadow map, each at its level of detail.
  void DrawCasterRuns(const DrawList& casters, ShapeKind kind);
  SolidLighting LightingOf(const View& view, const Light* sun) const;
  void DrawInstances(ShapeKind kind, const std::vector<ShapeInstance>& instances);
  // Sends `instances` to the kind's instance buffer for the draws that follow.
  void Upload(ShapeKind kind, const std::vector<ShapeInstance>& instances);
  void DrawRange(ShapeKind kind, int detail, size_t first, size_t count);
  void UploadMesh(Mesh& mesh, ShapeKind kind);
  static void UploadForm(MeshForm& form, const IndexedMesh& mesh);
  static void PointInstances(const Mesh& mesh, size_t first);
  // A merged patch's triangles in a vertex array of its own.
  struct ChunkBuffers {
    unsigned vao = 0, vertices = 0;
    int vertexCount = 0;
  };
  // Sends the patches laid anew since the last frame; frees the buffers of patches gone.
  void UploadChunks();
  static void CreateChunkBuffers(ChunkBuffers& buffers);
  // The opaque patches of solids, or of planes, that the view sees, by surface and front to back.
  void DrawChunks(const View& view, bool planes);
  // Whether the solid shader must look the sun's shadow up for a run or a patch: not where it lies
  // wholly outside the shadow picture, as every pixel there is sunlit.
  bool Shadowed(bool sunlit) const { return shadowsDrawn_ && !sunlit; }

  ShaderProgram sky_;
  SolidShader solid_;
  SolidLighting lighting_;
  unsigned skyVao_ = 0, skyBuffer_ = 0;
  int skyVertexCount_ = 0, sunVertexCount_ = 0;
  std::array<Mesh, kShapeKindCount> meshes_{};
  DrawList drawList_;
  bool merging_ = true;
  StaticScenery statics_;
  std::vector<ChunkBuffers> chunkBuffers_;
  std::vector<MergedVertex> laid_;
  std::vector<std::tuple<int, float, int>> chunkOrder_;  // group, distance, patch; reused
  DrawList casters_, movers_;                            // the still casters and the moving ones
  ShadowMap shadows_;
  glm::mat4 shadowMatrix_{1.0f};
  Frustum sunView_{glm::mat4(1.0f)};  // the shadow picture's volume, as the sun sees it
  bool shadowsDrawn_ = false;
  MultisampleTarget multisample_;
  bool antiAliased_ = false;
  int fullViewSamples_ = 1;
  ResolutionGovernor governor_;
  bool adaptive_ = false;
  float fixedScale_ = 1;
  bool scaleHeld_ = false;
  ScaledTarget scaled_;
  bool scaledDrawn_ = false;
  View view_;
  // The part being drawn, for counting; the totals over every Draw, logged at the end when asked.
  void BeginPart(DrawCounts::Part part);
  void EndPart();
  void Count(int vertices, size_t instances);
  DrawCounts counts_, totals_;
  long framesCounted_ = 0;
  bool countPixels_ = false;
  unsigned pixelQuery_ = 0;
  DrawCounts::Part part_ = DrawCounts::Moving;
};

}  // namespace ts
