// One vertex array over one buffer that is filled anew for each draw: the flat layer's quads and
// the viewer's lines. The attribute layout is set once; a draw uploads and sends in one call.
#pragma once

#include <cstddef>
#include <vector>

namespace ts {

class VertexStream {
 public:
  VertexStream() = default;
  ~VertexStream();
  VertexStream(const VertexStream&) = delete;
  VertexStream& operator=(const VertexStream&) = delete;

  // Needs the window's GL context. Vertices are `stride` bytes apart.
  void Create(size_t stride);
  // Float attribute `location` of `components` floats, `offset` bytes into each vertex.
  void Attribute(unsigned location, int components, size_t offset);

  // Uploads `vertices` and draws them as `mode` (GL_TRIANGLES, GL_LINES) with the program in use.
  template <class Vertex>
  void Draw(unsigned mode, const std::vector<Vertex>& vertices) {
    Send(mode, vertices.data(), vertices.size());
  }

 private:
  void Send(unsigned mode, const void* data, size_t count);

  unsigned vao_ = 0, buffer_ = 0;
  size_t stride_ = 0;
};

}  // namespace ts
