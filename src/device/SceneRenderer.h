// Draws the 3D world as the main camera sees it: the sky of the render settings, then every
// shape and the track, lit by the scene's directional light and the ambient colour, fading into
// the fog toward the camera's far clip. Solids of one kind go in one instanced draw call.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>

#include "device/DrawList.h"
#include "device/ShaderProgram.h"
#include "device/ShapeMesh.h"

namespace ts {

class Engine;

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs the window's GL context; false with the reason in `error`.
  bool Init(std::string& error);
  // Draws into the whole drawable of `pixels` size; reads the scene, changes nothing in it.
  void Draw(Engine& engine, glm::ivec2 pixels);

  const DrawList& drawList() const { return drawList_; }

 private:
  struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    float farClip = 1000;
  };
  struct Mesh {
    unsigned vao = 0, vertices = 0, instances = 0;
    int vertexCount = 0;
  };

  static View ViewOf(float aspect);
  void DrawSky(const View& view);
  void DrawShapes(const View& view, Engine& engine);
  void UploadMesh(Mesh& mesh, ShapeKind kind);

  ShaderProgram sky_;
  ShaderProgram solid_;
  unsigned skyVao_ = 0;
  std::array<Mesh, kShapeKindCount> meshes_{};
  DrawList drawList_;
};

}  // namespace ts
