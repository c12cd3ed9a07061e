/*
 * Turns the loaded scenes' invisible helpers into plain lists of lines, spheres, cubes and labels.
 * Gather empties the output, walks every active object and lets AddObject pick out its waypoint
 * chains, trigger volumes and spline control points. Each of those ends in the small shape
 * builders, which append to the same OverlayList. A list of chains already drawn travels along for
 * the length of one Gather.
 */
#include "app/ViewerOverlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/motion/WaypointPath.h"
#include "platform/physics/Collider.h"
#include "platform/spline/SplineControlPoint.h"
#include "platform/spline/SplineMetadata.h"
#include "traffic/WayPointHandler.h"

namespace ts {

namespace {

constexpr glm::vec4 kGrey{0.6f, 0.6f, 0.6f, 1};
// Markers let the scene show through a little; lines stay nearly solid so they read from afar.
constexpr float kMarkerAlpha = 0.7f;
constexpr float kLineAlpha = 0.9f;
constexpr int kCircleSteps = 24;
constexpr float kPi = 3.14159265358979f;
// Waypoint chains with no shower of their own are drawn in the shower's default colour.
const glm::vec4 kChainColor = GizmosWayPointShower{}.GizmosColor;

// Scales the colour's own alpha instead of replacing it: 0.5 drawn as a marker becomes 0.35.
glm::vec4 Faded(glm::vec4 color, float alpha) {
  return {color.r, color.g, color.b, color.a * alpha};
}

ShapeInstance Marker(glm::vec3 at, glm::vec3 size, glm::vec4 color) {
  ShapeInstance marker;
  // Scale applies first, then the move, so the size doesn't stretch the position.
  marker.model = glm::scale(glm::translate(glm::mat4(1.0f), at), size);
  marker.color = Faded(color, kMarkerAlpha);
  marker.emissive = 1;
  return marker;
}

void AddLine(glm::vec3 from, glm::vec3 to, glm::vec4 color, OverlayList& out) {
  out.lines.push_back({from, to, Faded(color, kLineAlpha)});
}

void AddWireBox(const WorldShape& box, glm::vec4 color, OverlayList& out) {
  std::array<glm::vec3, 8> corners;
  // The bits of i choose the side on x, y and z: i = 5 is binary 101, giving signs (1, -1, 1). The
  // half size is applied in the box's own frame before its axes turn it, so rotated boxes come out
  // rotated.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 sign{i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1};
    corners[i] = box.center + box.axes * (sign * box.halfSize);
  }
  // Corners one bit apart share an edge.
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      // Taking only the end whose bit is clear draws each edge once: corner 0 links to 1, 2 and 4,
      // corner 7 starts none, and the total is 12.
      if ((i & bit) == 0) AddLine(corners[i], corners[i | bit], color, out);
    }
  }
}

// Three great circles, one round each axis, read as a ball from any side.
void AddWireSphere(const WorldShape& sphere, glm::vec4 color, OverlayList& out) {
  // u and v span the plane across the axis: y and z for axis 0, x and z for axis 1, x and y for
  // axis 2.
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec3 u = glm::vec3(axis == 0 ? 0 : 1, axis == 0 ? 1 : 0, 0);
    const glm::vec3 v = glm::vec3(0, axis == 2 ? 1 : 0, axis == 2 ? 0 : 1);
    for (int i = 0; i < kCircleSteps; ++i) {
      // Each step is 15 degrees. The last one ends at a full turn, which closes the circle.
      const float a0 = 2 * kPi * i / kCircleSteps, a1 = 2 * kPi * (i + 1) / kCircleSteps;
      const glm::vec3 p0 = sphere.center + sphere.radius * (std::cos(a0) * u + std::sin(a0) * v);
      const glm::vec3 p1 = sphere.center + sphere.radius * (std::cos(a1) * u + std::sin(a1) * v);
      AddLine(p0, p1, color, out);
    }
  }
}

}  // namespace

const glm::vec4 ViewerOverlay::kDotColor{1, 1, 1, 1};
const glm::vec4 ViewerOverlay::kMetadataColor{1, 0.35f, 0.75f, 1};

// Tags must match exactly, case included; any other tag, or none, gives grey.
glm::vec4 ViewerOverlay::TagColor(std::string_view tag) {
  static const std::array<std::pair<std::string_view, glm::vec4>, 8> kColors = {{
      {"park", {0.2f, 0.95f, 0.35f, 1}},
      {"warn1", {1, 0.85f, 0.1f, 1}},
      {"over", {1, 0.15f, 0.15f, 1}},
      {"rain", {0.25f, 0.5f, 1, 1}},
      // The two ends of one switch zone share a colour; their labels tell them apart.
      {"junctionoff", {0.95f, 0.3f, 0.95f, 1}},
      {"junctionon", {0.95f, 0.3f, 0.95f, 1}},
      {"parking", {1, 0.55f, 0.1f, 1}},
      {"sigstop", {0.6f, 0.35f, 1, 1}},
  }};
  for (const auto& [name, color] : kColors) {
    if (name == tag) return color;
  }
  return kGrey;
}

void ViewerOverlay::Gather(const std::vector<Scene*>& scenes, OverlayList& out) {
  // Both lists start empty on each call, so the overlay follows objects that move, appear or go
  // inactive between calls.
  out.Clear();
  // A chain is drawn once, however many components name it.
  std::vector<const GameObject*> chains;
  for (const Scene* scene : scenes) {
    for (const auto& object : scene->objects()) {
      if (object->activeInHierarchy()) AddObject(*object, chains, out);
    }
  }
}

void ViewerOverlay::AddObject(const GameObject& object, std::vector<const GameObject*>& chains,
                              OverlayList& out) {
  // Showers go first because AddChain keeps the first colour it is given: an object with both a
  // shower and a WaypointPath is drawn in the shower's colour.
  for (const GizmosWayPointShower* shower : object.GetComponents<GizmosWayPointShower>()) {
    if (shower->enabled()) AddChain(object, shower->GizmosColor, chains, out);
  }
  for (const WaypointPath* path : object.GetComponents<WaypointPath>()) {
    if (path->enabled()) AddChain(object, kChainColor, chains, out);
  }
  // A handler names a chain that lives on another object, so several handlers can lead to the same
  // one.
  for (const WayPointHandler* handler : object.GetComponents<WayPointHandler>()) {
    if (handler->enabled() && handler->WayPoints != nullptr) {
      AddChain(*handler->WayPoints, kChainColor, chains, out);
    }
  }
  for (const Collider* collider : object.GetComponents<Collider>()) {
    if (collider->enabled() && collider->isTrigger) AddTrigger(*collider, out);
  }
  for (const SplineControlPoint* point : object.GetComponents<SplineControlPoint>()) {
    if (point->enabled()) AddControlPoint(*point, out);
  }
}

void ViewerOverlay::AddChain(const GameObject& chain, glm::vec4 color,
                             std::vector<const GameObject*>& chains, OverlayList& out) {
  // Chains are told apart by address, so two objects with equal names both get drawn. A linear
  // search is enough for a list that holds one entry per chain.
  if (std::find(chains.begin(), chains.end(), &chain) != chains.end()) return;
  chains.push_back(&chain);
  AddGizmos(GizmosWayPointShower::ChainOf(chain, color), out);
}

void ViewerOverlay::AddGizmos(const std::vector<Gizmo>& gizmos, OverlayList& out) {
  for (const Gizmo& gizmo : gizmos) {
    switch (gizmo.kind) {
      case Gizmo::Line:
        AddLine(gizmo.from, gizmo.to, gizmo.color, out);
        break;
      case Gizmo::Sphere:  // our unit sphere is 1 m across; a gizmo's size is its radius
        // A gizmo of radius 0.3 needs a scale of 0.6. Cubes below take their size undoubled.
        out.spheres.push_back(Marker(gizmo.from, glm::vec3(2 * gizmo.size), gizmo.color));
        break;
      case Gizmo::Cube:
        out.cubes.push_back(Marker(gizmo.from, glm::vec3(gizmo.size), gizmo.color));
        break;
    }
  }
}

// Boxes and spheres are outlined in the colour of the object's tag; a trigger of any other shape
// gets neither outline nor label.
void ViewerOverlay::AddTrigger(const Collider& trigger, OverlayList& out) {
  const WorldShape shape = trigger.worldShape();
  const GameObject& object = *trigger.gameObject();
  const glm::vec4 color = TagColor(object.tag());
  if (shape.kind == WorldShape::Kind::Box) {
    AddWireBox(shape, color, out);
  } else if (shape.kind == WorldShape::Kind::Sphere) {
    AddWireSphere(shape, color, out);
  } else {
    return;
  }
  // On top of the volume, so the label never hides inside it. An untagged volume is named
  // instead, which tells more than "Untagged" would.
  const glm::vec3 top{shape.center.x, shape.bounds().max.y, shape.center.z};
  // An empty tag counts as untagged too. Tags missing from the colour table still serve as the
  // label, in grey.
  const bool tagged = !object.tag().empty() && object.tag() != "Untagged";
  out.labels.push_back({top, tagged ? object.tag() : object.name(), color});
}

// Points without metadata get a plain dot and no label; those with it get their own colour and
// size, and the metadata's class name as text.
void ViewerOverlay::AddControlPoint(const SplineControlPoint& point, OverlayList& out) {
  const SplineMetadata* metadata = point.GetMetadata<SplineMetadata>();
  if (metadata == nullptr) {
    out.spheres.push_back(Marker(point.position(), glm::vec3(kDotSize), kDotColor));
    return;
  }
  out.spheres.push_back(Marker(point.position(), glm::vec3(kMetadataDotSize), kMetadataColor));
  // The dot's size is its diameter, so lifting the label by all of it leaves half a diameter clear
  // above the dot.
  const glm::vec3 above = point.position() + glm::vec3(0, kMetadataDotSize, 0);
  out.labels.push_back({above, std::string(metadata->className()), kMetadataColor});
}

}  // namespace ts
