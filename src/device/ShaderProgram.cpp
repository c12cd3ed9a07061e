/*
 * Turns two GLSL sources into one linked program. Each stage's text is first fitted to the GL in
 * use, then compiled, and the program's id is kept once the link succeeds. A compile or link
 * failure puts the driver's log in `error` and deletes the objects made so far. Use and Uniform
 * work on that id, so Build must succeed before them.
 */
#include "device/ShaderProgram.h"

#include <string_view>

#include "device/GlApi.h"

namespace ts {

namespace {

// The zeroed buffer makes an empty log an empty string; a longer log is cut at 2047 characters.
std::string InfoLog(GLuint object, bool program) {
  char log[2048] = {};
  if (program) {
    glGetProgramInfoLog(object, sizeof log, nullptr, log);
  } else {
    glGetShaderInfoLog(object, sizeof log, nullptr, log);
  }
  return log;
}

#ifdef __EMSCRIPTEN__
// The shaders are written for GLSL 3.30 core; GLSL ES 3.00 reads the same code under its own
// version line once it is told the precision desktop GL takes for granted.
std::string ForThisGl(const char* source, const std::string& defines) {
  constexpr std::string_view kDesktop = "#version 330 core\n";
  std::string_view text(source);
  // GLSL ES also wants its version line first, so the desktop one is taken off before the new
  // header goes on.
  if (text.substr(0, kDesktop.size()) == kDesktop) text.remove_prefix(kDesktop.size());
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
         "precision highp sampler2DShadow;\n" +
         defines + std::string(text);
}
#else
// The defines go right after the version line, which must come first.
std::string ForThisGl(const char* source, const std::string& defines) {
  std::string text(source);
  const size_t lineEnd = text.find('\n');
  // After "#version 330 core" the newline is at index 17, so the defines go in at 18; a source
  // without a newline gets them at its end.
  text.insert(lineEnd == std::string::npos ? text.size() : lineEnd + 1, defines);
  return text;
}
#endif

GLuint Compile(GLenum stage, const char* source, const std::string& defines, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const std::string text = ForThisGl(source, defines);
  const char* code = text.c_str();
  glShaderSource(shader, 1, &code, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  // An id of 0 means nothing is linked, and there may be no GL context to call into.
  if (id_ != 0) glDeleteProgram(id_);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error,
                          const std::string& defines) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, defines, error);
  if (vertex == 0) return false;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vertex);
  glAttachShader(id_, fragment);
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "shader link: " + InfoLog(id_, true);
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

void ShaderProgram::Use() const {
  glUseProgram(id_);
}

// Gives -1 for a name that is not an active uniform, a location the glUniform calls silently
// ignore.
int ShaderProgram::Uniform(const char* name) const {
  return glGetUniformLocation(id_, name);
}

}  // namespace ts
