#include "device/DrawList.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "device/TrackLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Shape.h"
#include "platform/spline/Spline.h"

namespace ts {

void DrawList::Gather(const std::vector<Scene*>& scenes, const Frustum* view) {
  for (auto& list : lists_) list.clear();
  for (LaidTrack& track : tracks_) track.seen = false;
  for (Scene* scene : scenes) {
    for (const auto& object : scene->objects()) {
      if (!object->activeInHierarchy()) continue;
      for (const auto& component : object->components()) {
        if (component->destroyed() || !component->enabled()) continue;
        if (const auto* shape = dynamic_cast<const Shape*>(component.get())) AddShape(*shape, view);
        if (const auto* spline = dynamic_cast<const Spline*>(component.get()))
          AddTrack(*spline, view);
      }
    }
  }
  // Splines gone with their scene take their track with them; their addresses may come back.
  std::erase_if(tracks_, [](const LaidTrack& track) { return !track.seen; });
}

size_t DrawList::total() const {
  size_t sum = 0;
  for (const auto& list : lists_) sum += list.size();
  return sum;
}

void DrawList::AddShape(const Shape& shape, const Frustum* view) {
  ShapeKind kind;
  if (!ShapeMesh::KindOf(shape.shape, kind)) return;  // reported when the shape woke
  const Transform* transform = shape.gameObject()->transform();
  ShapeInstance instance;
  instance.model = glm::scale(transform->localToWorldMatrix(), shape.size);
  instance.color = shape.color;
  instance.emissive = shape.emissive ? 1.0f : 0.0f;
  if (view != nullptr && !view->Sees(instance.model)) return;
  lists_[static_cast<int>(kind)].push_back(instance);
}

void DrawList::AddTrack(const Spline& spline, const Frustum* view) {
  LaidTrack& track = TrackOf(spline);
  auto& boxes = lists_[static_cast<int>(ShapeKind::Box)];
  for (const ShapeInstance& piece : track.pieces) {
    if (view == nullptr || view->Sees(piece.model)) boxes.push_back(piece);
  }
}

DrawList::LaidTrack& DrawList::TrackOf(const Spline& spline) {
  const double length = spline.length();
  const glm::vec3 start = spline.PositionAt(0), end = spline.PositionAt(length);
  auto it = std::find_if(tracks_.begin(), tracks_.end(),
                         [&](const LaidTrack& t) { return t.spline == &spline; });
  if (it == tracks_.end()) it = tracks_.insert(tracks_.end(), LaidTrack{});
  LaidTrack& track = *it;
  track.seen = true;
  if (track.spline != &spline || track.length != length || track.start != start ||
      track.end != end) {
    track.spline = &spline;
    track.length = length;
    track.start = start;
    track.end = end;
    track.pieces.clear();
    TrackLayout::Append(spline, track.pieces);
  }
  return track;
}

}  // namespace ts
