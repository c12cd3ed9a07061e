// One vertex array over one buffer that is filled anew for each draw, or once for several draws of
// its parts: the flat layer's quads and the viewer's lines. The attribute layout is set once.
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
  // Uploads `vertices` for the DrawPart calls that follow. A browser's GL can stop and restart
  // the frame's drawing at each upload between draws, so one upload and several draws cost less
  // than an upload for each draw.
  template <class Vertex>
  void Upload(const std::vector<Vertex>& vertices) {
    Store(vertices.data(), vertices.size());
  }
  // Draws `count` of the uploaded vertices from `first` on as `mode`, with the program in use.
  void DrawPart(unsigned mode, size_t first, size_t count);

 private:
  void Send(unsigned mode, const void* data, size_t count);
  void Store(const void* data, size_t count);

  unsigned vao_ = 0, buffer_ = 0;
  size_t stride_ = 0;
};

}  // namespace ts
