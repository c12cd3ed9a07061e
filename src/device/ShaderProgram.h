// A linked GLSL program of one vertex and one fragment shader, with its uniforms found by name.
#pragma once

#include <string>

namespace ts {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false with the driver's message in `error`. `defines` ("#define A 1\n"
  // lines) are put in both stages right after their version line.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error,
             const std::string& defines = "");
  void Use() const;
  int Uniform(const char* name) const;

 private:
  unsigned id_ = 0;
};

}  // namespace ts
