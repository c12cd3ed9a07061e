/*
 * Draws solids with one pair of GLSL sources compiled into several variants, picked by
 * preprocessor lines instead of branches at run time. Use turns a surface and the lighting into a
 * choice of variant, gets its program from Variant, makes it current and sends it the uniforms.
 * Variant compiles on first request and remembers the outcome, good or bad, in variants_ and
 * failed_. Build comes first: it makes the plain variant that Variant falls back on and hands its
 * failure to the caller. Within a program the vertex stage works out the light, and the fragment
 * stage applies pattern, shadow, edge light and fog.
 */
#include "device/SolidShader.h"

#include <glm/gtc/type_ptr.hpp>

#include "device/GlApi.h"
#include "device/VertexLayout.h"
#include "platform/core/Log.h"

namespace ts {

namespace {

// After the version line and the attributes of VertexLayout. What a variant's pixels need and
// can take from its corners is worked out there: a flat face's light, and for the dearer
// patterns only the parts they change, since software GL pays for every value a pixel blends
// from its corners and every sum it does itself.
const char* kVertexBody = R"(
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec3 vWorld;
#if SURFACE == 3 || SURFACE == 5
out vec3 vLocal;
#endif
#if SURFACE == 4 || SURFACE == 5 || RIM
out vec3 vNormal;
#endif
#if SURFACE == 5
// Windows choose their own albedo and glow in each pixel, so they take the light's parts apart.
out vec4 vColor;
out vec3 vSun;
out float vEmissive;
#else
// The lit colour before the pattern: whole in the open; where shadows fall, the part the sun
// gives (vSunPart) apart from the rest (vBase). The pattern scales both alike.
out vec3 vBase;
#if SHADOWS
out vec3 vSunPart;
#endif
flat out float vAlpha;
#endif
#if SHADOWS
// Where the pixel's shadow is looked up in the depth picture: the sun's view is a parallel
// projection, so the point is as linear across a flat face as the face itself.
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
#if SURFACE == 3 || SURFACE == 5
  vLocal = aLocal;
#endif
  // Our solids are placed by rotation and scale only, so the normal turns with the model and is
  // divided by each axis's scale squared: the inverse transpose without inverting per vertex.
  vec3 scale2 = vec3(dot(iModel[0].xyz, iModel[0].xyz), dot(iModel[1].xyz, iModel[1].xyz),
                     dot(iModel[2].xyz, iModel[2].xyz));
  vec3 n = normalize(mat3(iModel) * (aNormal / max(scale2, vec3(1e-12))));
  // The side we see is the side that is lit: a face's winding cannot tell, since our view is
  // left-handed and mirrored objects turn their triangles round. A flat face lies all on one
  // side of the eye, so its corners agree.
  if (dot(n, uEye - vWorld) < 0.0) n = -n;
#if SURFACE == 4 || SURFACE == 5 || RIM
  vNormal = n;
#endif
  vec3 sun = uLightColor * max(dot(n, -uLightDirection), 0.0);
#if SURFACE == 5
  vColor = iColor;
  vEmissive = iEmissive;
  vSun = sun;
#elif SHADOWS
  // mix(ambient + sun * sunlit, 1, glow), split into what the sunlit share scales and the rest.
  vBase = iColor.rgb * mix(uAmbient, vec3(1.0), iEmissive);
  vSunPart = iColor.rgb * sun * (1.0 - iEmissive);
#else
  vBase = iColor.rgb * mix(uAmbient + sun, vec3(1.0), iEmissive);
#endif
#if SURFACE != 5
  vAlpha = iColor.a;
#endif
#if SHADOWS
  // Looked up out along the normal (SolidShader::kShadowLookupOffset).
  vec4 p = uShadowMatrix * vec4(vWorld + n * LOOKUP_OFFSET, 1.0);
  vShadow = p.xyz / p.w * 0.5 + 0.5;
#endif
  gl_Position = uViewProjection * world;
})";

// SURFACE picks the pattern (the Surface enum's order); SHADOWS adds the shadow lookup; RIM the
// edge light.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
#if SURFACE == 3 || SURFACE == 5
in vec3 vLocal;
#endif
#if SURFACE == 4 || SURFACE == 5 || RIM
in vec3 vNormal;
#endif
#if SURFACE == 5
in vec4 vColor;
in vec3 vSun;
in float vEmissive;
uniform vec3 uAmbient;
uniform float uNight;
#else
in vec3 vBase;
#if SHADOWS
in vec3 vSunPart;
#endif
flat in float vAlpha;
#endif
out vec4 outColor;
#if SHADOWS
in vec3 vShadow;
// Only where it is read: WebGL2 refuses a draw whose depth sampler meets a colour texture.
uniform sampler2DShadow uShadowMap;
#endif
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFog;
uniform vec3 uRim;
// 1 where the sun reaches this pixel, 0 in full shadow; outside the depth picture, sunlit.
float Sunlit() {
#if SHADOWS
  if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
  return texture(uShadowMap, vShadow);
#else
  return 1.0;
#endif
}
// A steady value in 0..1 for each whole cell of a pattern.
float Hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}
// Smooth noise: the steady values at the corners of a cell, blended across it.
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x),
             mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
// Fine grain fades out with distance, where a pixel covers many cells and would only shimmer.
float Near(float distance, float reach) {
  return clamp(1.0 - distance / reach, 0.0, 1.0);
}
void main() {
  float distance = length(vWorld - uEye);
#if SURFACE == 5
  // Windows: panes 2.5 m apart along the face with frames between; dark glass by day, and at
  // night most of them lit. Roofs and floors of the band stay frame.
  vec3 n = abs(vNormal);
  float along = n.x > n.z ? vWorld.z : vWorld.x;
  float pane = step(0.15, fract(along / 2.5)) * step(fract(along / 2.5), 0.85) *
               step(abs(vLocal.y), 0.35) * step(n.y, 0.5);
  bool lit = uNight > 0.5 && Hash(vec2(floor(along / 2.5), floor(vWorld.y / 3.0))) > 0.25;
  vec3 glass = lit ? vColor.rgb : vec3(0.16, 0.2, 0.27);
  vec3 albedo = mix(vColor.rgb * 0.35, glass, pane);
  float glow = lit ? pane : 0.0;
  vec3 color = albedo * mix(uAmbient + vSun * Sunlit(), vec3(1.0), glow);
  float alpha = vColor.a;
#else
  float pattern = 1.0;
#if SURFACE == 1
  // Grass: soft patches some metres across in lighter and darker shades, and tufts close by.
  pattern = 0.86 + 0.26 * Noise(vWorld.xz * 0.12) +
            0.1 * (Hash(floor(vWorld.xz * 4.0)) - 0.5) * Near(distance, 30.0);
#elif SURFACE == 2
  // Ballast: stones a hand across.
  pattern = 1.0 + 0.45 * (Hash(floor(vWorld.xz * 9.0)) - 0.5) * Near(distance, 50.0);
#elif SURFACE == 3
  // Sleepers: grain along the length, each sleeper a little different.
  float grain = Hash(vec2(floor(vLocal.z * 7.0 + vLocal.y * 3.0), floor(vWorld.x + vWorld.z)));
  pattern = 0.82 + 0.3 * grain;
#elif SURFACE == 4
  // Platform paving on top: slabs 0.6 m square, slightly different each, with darker joints.
  vec2 cell = vWorld.xz / 0.6;
  vec2 joint = step(fract(cell), vec2(0.05)) * Near(distance, 60.0);
  float slab = max(joint.x, joint.y) > 0.5 ? 0.8 : 0.95 + 0.08 * Hash(floor(cell));
  pattern = abs(vNormal.y) > 0.5 ? slab : 1.0;
#endif
#if SHADOWS
  vec3 color = pattern * (vBase + vSunPart * Sunlit());
#else
  vec3 color = pattern * vBase;
#endif
  float alpha = vAlpha;
#endif
#if RIM
  // Strongest where a side is seen edge-on: the outline of the model. Floors and roofs take
  // none, or a floor seen at a low angle would glow all over.
  vec3 side = normalize(vNormal);
  float facing = abs(dot(side, normalize(uEye - vWorld)));
  color += uRim * pow(1.0 - facing, 1.5) * (1.0 - abs(side.y));
#endif
  float fog = uFog * clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  outColor = vec4(mix(color, uFogColor, fog), alpha);
})";

// glUniform calls write to the program in use, not to the one passed here, so `program` must
// already be current; it serves only to look up the name.
void SetVec3(const ShaderProgram& program, const char* name, glm::vec3 v) {
  glUniform3fv(program.Uniform(name), 1, glm::value_ptr(v));
}

void SetMat4(const ShaderProgram& program, const char* name, const glm::mat4& m) {
  // GL_FALSE means no transposing: glm stores matrices column by column, the order GLSL reads them
  // in.
  glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

// The lines that turn the shared sources into one variant; ShaderProgram::Build puts them into
// both stages, so the outputs of one match the inputs of the other. Windows with shadows and no
// edge light gives SURFACE 5, SHADOWS 1 and RIM 0. The numbers in the shaders' #if lines are the
// Surface enum's order, so reordering that enum means renumbering them too.
std::string DefinesOf(Surface surface, int features) {
  // A feature that is off is still defined, as 0, because the shaders test its value with #if and
  // not whether it exists. Each line needs its own line break, or the next #define would run into
  // it.
  auto flag = [features](int feature) { return (features & feature) != 0 ? "1\n" : "0\n"; };
  return "#define SURFACE " + std::to_string(static_cast<int>(surface)) + "\n#define SHADOWS " +
         flag(SolidShader::kShadows) + "#define RIM " + flag(SolidShader::kRim) +
         "#define LOOKUP_OFFSET " + std::to_string(SolidShader::kShadowLookupOffset) + "\n";
}

// The version line has to stand first in GLSL. The declarations follow it, since the body reads
// attributes such as iModel and aNormal without declaring them.
std::string VertexSource() {
  return "#version 330 core\n" + VertexLayout::Declarations() + kVertexBody;
}

}  // namespace

// Compiles only the plain variant, without shadows or edge light, so a driver that cannot take the
// shaders at all is found out at the start. The other variants wait for their first use in
// Variant, where a failure is logged and not returned.
bool SolidShader::Build(std::string& error) {
  auto plain = std::make_unique<ShaderProgram>();
  if (!plain->Build(VertexSource().c_str(), kFragment, error, DefinesOf(Surface::Plain, 0))) {
    return false;
  }
  // Stored only after it has built, so a slot that is not null holds a linked program. Slot [0][0]
  // is Surface::Plain with no feature bits, the same one Variant(Surface::Plain, 0) looks up.
  variants_[0][0] = std::move(plain);
  return true;
}

// Finds or makes the program for a surface and a set of feature bits, which index the tables
// directly: grass with shadows alone is variants_[1][kShadows]. The program stays owned by
// variants_; callers only borrow the pointer. Needs a current GL context, since a first request
// compiles.
ShaderProgram* SolidShader::Variant(Surface surface, int features) {
  const int s = static_cast<int>(surface);
  // Tried once for each combination. Without failed_ a variant that does not build would be
  // compiled and logged again at every request.
  if (variants_[s][features] == nullptr && !failed_[s][features]) {
    auto program = std::make_unique<ShaderProgram>();
    std::string error;
    if (program->Build(VertexSource().c_str(), kFragment, error, DefinesOf(surface, features))) {
      variants_[s][features] = std::move(program);
    } else {
      failed_[s][features] = true;
      Log::Write("Window: the solid shader for surface " + std::to_string(s) +
                 ((features & kShadows) != 0 ? " with shadows" : "") +
                 ((features & kRim) != 0 ? " with edge light" : "") + " does not build: " + error);
    }
  }
  if (variants_[s][features] != nullptr) return variants_[s][features].get();
  // A variant that failed gives way to the plain one, so its solids still show, though without
  // their pattern, shadows or edge light. The test for plain ends the recursion: when the plain
  // variant itself is missing the answer is null, after at most one nested call.
  return surface == Surface::Plain && features == 0 ? nullptr : Variant(Surface::Plain, 0);
}

void SolidShader::Use(Surface surface, bool shadows, const SolidLighting& lighting) {
  // Software GL runs both sides of a branch for every pixel: without an edge light (no scene of
  // the game sets one) the variant leaves its sums out rather than adding nothing.
  const bool rim = lighting.rim != glm::vec3(0.0f);
  // The features are bits joined into one index: shadows with a black rim colour give kShadows
  // alone, and both together give kShadows | kRim.
  ShaderProgram* program = Variant(surface, (shadows ? kShadows : 0) | (rim ? kRim : 0));
  if (program == nullptr) return;  // Build failed; the renderer never got this far
  // Has to come before the uniforms, which go to the current program. Each program keeps its own
  // values, so switching to another variant means sending the whole set again, as is done here on
  // each call.
  program->Use();
  SetMat4(*program, "uViewProjection", lighting.viewProjection);
  SetVec3(*program, "uLightDirection", lighting.lightDirection);
  SetVec3(*program, "uLightColor", lighting.lightColor);
  SetVec3(*program, "uAmbient", lighting.ambient);
  SetVec3(*program, "uEye", lighting.eye);
  SetVec3(*program, "uFogColor", lighting.fogColor);
  // Fog starts at x and is full at y: with 50 and 150, a pixel 100 m off takes half the fog
  // colour. The shader divides by y - x, so the two must differ.
  glUniform2f(program->Uniform("uFogRange"), lighting.fogRange.x, lighting.fogRange.y);
  // A factor on the fog's share: 0 leaves the colour as lit at any distance.
  glUniform1f(program->Uniform("uFog"), lighting.fog ? 1.0f : 0.0f);
  glUniform1f(program->Uniform("uNight"), lighting.night ? 1.0f : 0.0f);
  if (rim) SetVec3(*program, "uRim", lighting.rim);
  // Runs on what was asked for, even if Variant fell back to the plain program, which has neither
  // name. In GL a name the program does not use has location -1, and setting that location does
  // nothing.
  if (shadows) {
    // The sun's view and projection, giving -1 to 1 across the depth picture; the vertex stage
    // halves that and adds 0.5 to get texture coordinates, so the matrix must not hold that step
    // already.
    SetMat4(*program, "uShadowMatrix", lighting.shadowMatrix);
    // A sampler takes the number of a texture unit, not a texture's name. The depth picture itself
    // must be bound to kShadowUnit by the caller, as nothing here binds it.
    glUniform1i(program->Uniform("uShadowMap"), kShadowUnit);
  }
}

}  // namespace ts
