// The one vertex layout of the 3D solids: where each attribute sits, as the solid shader, the
// shadow pass and the vertex arrays that feed them (instanced meshes, merged scenery) all read
// it. A program takes its attribute declarations from Declarations(), so a location is written
// once, here.
#pragma once

#include <string>

namespace ts::VertexLayout {

// Per vertex: where on the unit solid (merged scenery: in the world), and its outward normal.
constexpr unsigned kPosition = 0;
constexpr unsigned kNormal = 1;
// Per instance: the model matrix, one column a location from here on (merged scenery: the
// identity, set as constant attributes); the colour; 1 for unlit at full colour.
constexpr unsigned kModel = 2;
constexpr unsigned kModelColumns = 4;
constexpr unsigned kColor = 6;
constexpr unsigned kEmissive = 7;
// Where on the unit solid, for the patterns that follow it: the position itself for an
// instance, carried apart in merged scenery, whose positions are in the world.
constexpr unsigned kLocal = 8;

// The attributes above as GLSL declarations, for a vertex stage right after its version line.
inline std::string Declarations() {
  auto at = [](unsigned location, const char* declaration) {
    return "layout(location = " + std::to_string(location) + ") in " + declaration + ";\n";
  };
  return at(kPosition, "vec3 aPosition") + at(kNormal, "vec3 aNormal") + at(kModel, "mat4 iModel") +
         at(kColor, "vec4 iColor") + at(kEmissive, "float iEmissive") + at(kLocal, "vec3 aLocal");
}

}  // namespace ts::VertexLayout
