// What the scene viewer marks over a scene for its level designer: every GizmosWayPointShower's
// gizmos as it returns them, the chains of every WaypointPath and WayPointHandler drawn the same
// way, trigger volumes as wireframes coloured and labelled by their object's tag, and spline
// control points as dots (larger where they carry metadata, such as a junction's switch). Only
// active objects count, as only they take part in the game. It only reads the scene.
#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "device/OverlayList.h"
#include "devtools/GizmosWayPointShower.h"

namespace ts {

class Collider;
class GameObject;
class Scene;
class SplineControlPoint;

class ViewerOverlay {
 public:
  // Control point dots, metres across; a point that carries metadata gets the larger one.
  static constexpr float kDotSize = 0.6f;
  static constexpr float kMetadataDotSize = 1.6f;
  static const glm::vec4 kDotColor;
  static const glm::vec4 kMetadataColor;

  // Replaces what `out` holds with the marks of `scenes`.
  static void Gather(const std::vector<Scene*>& scenes, OverlayList& out);
  // The colour of trigger volumes whose object has `tag`; grey for tags with no colour of
  // their own.
  static glm::vec4 TagColor(std::string_view tag);

 private:
  static void AddObject(const GameObject& object, std::vector<const GameObject*>& chains,
                        OverlayList& out);
  static void AddChain(const GameObject& chain, glm::vec4 color,
                       std::vector<const GameObject*>& chains, OverlayList& out);
  static void AddGizmos(const std::vector<Gizmo>& gizmos, OverlayList& out);
  static void AddTrigger(const Collider& trigger, OverlayList& out);
  static void AddControlPoint(const SplineControlPoint& point, OverlayList& out);
};

}  // namespace ts
