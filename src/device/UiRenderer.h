// Draws the flat layer over the 3D world: coloured rectangles and triangles and textured quads
// (glyphs), in window pixels with the origin at the top left. Everything between Begin and End
// goes out in as few draw calls as the textures allow.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "device/ShaderProgram.h"
#include "device/VertexStream.h"

namespace ts {

class UiRenderer {
 public:
  UiRenderer() = default;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Needs the window's GL context; false with the reason in `error`.
  bool Init(std::string& error);

  void Begin(glm::ivec2 pixels);
  void Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color);
  void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
  // A quad of `texture`, whose red channel is the coverage (glyphs).
  void Textured(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                unsigned texture);
  // Sends what is batched; callers that are about to change a texture in use call it first.
  void Flush();
  void End();

  glm::ivec2 pixels() const { return pixels_; }

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  // Plain shapes are batched as if of this texture, and drawn by the program that samples none.
  static constexpr unsigned kNoTexture = 0;
  // The vertices from `first` on, up to the next run's, sample `texture`.
  struct Run {
    unsigned texture;
    size_t first;
  };
  void UseTexture(unsigned texture);
  void UseProgram(const ShaderProgram& program) const;

  ShaderProgram flat_, textured_;
  VertexStream stream_;
  unsigned texture_ = kNoTexture;
  glm::ivec2 pixels_{0};
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace ts
