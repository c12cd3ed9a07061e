#include "device/VertexStream.h"

#include "device/GlApi.h"

namespace ts {

VertexStream::~VertexStream() {
  if (vao_ == 0) return;  // never created: there may be no GL context to free things in
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void VertexStream::Create(size_t stride) {
  stride_ = stride;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
}

void VertexStream::Attribute(unsigned location, int components, size_t offset) {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride_),
                        reinterpret_cast<void*>(offset));
  glBindVertexArray(0);
}

void VertexStream::Send(unsigned mode, const void* data, size_t count) {
  if (count == 0) return;
  Store(data, count);
  DrawPart(mode, 0, count);
}

void VertexStream::Store(const void* data, size_t count) {
  if (count == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // A fresh store each time lets the driver keep drawing the last one while we fill this one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * stride_), data, GL_STREAM_DRAW);
}

void VertexStream::DrawPart(unsigned mode, size_t first, size_t count) {
  if (count == 0) return;
  glBindVertexArray(vao_);
  glDrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(count));
  glBindVertexArray(0);
}

}  // namespace ts
