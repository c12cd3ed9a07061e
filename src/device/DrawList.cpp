#include "device/DrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string_view>

#include "device/TrackLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Shape.h"
#include "platform/spline/Spline.h"

namespace ts {

namespace {

constexpr std::string_view kEnvironments[] = {"Environment/City", "Environment/Snow",
                                              "Environment/Village"};
constexpr std::string_view kGround = "Ground";

}  // namespace

bool DrawList::KeepsDecor(int index, float share) {
  const float s = std::clamp(share, 0.0f, 1.0f);
  return std::floor((index + 1) * s) > std::floor(index * s);
}

void DrawList::Gather(const std::vector<Scene*>& scenes, const Frustum* view,
                      const DrawFilter& filter) {
  for (auto& list : lists_) list.clear();
  for (LaidTrack& track : tracks_) track.seen = false;
  decorDrawn_ = 0;
  FindDecor(scenes, filter.decorShare);
  for (Scene* scene : scenes) {
    for (const auto& object : scene->objects()) {
      if (!object->activeInHierarchy()) continue;
      for (const auto& component : object->components()) {
        if (component->destroyed() || !component->enabled()) continue;
        if (const auto* shape = dynamic_cast<const Shape*>(component.get())) {
          if (filter.castersOnly && !shape->castShadow) continue;
          const int decor = DecorState(object.get());
          if (decor < 0) continue;
          const size_t before = total();
          AddShape(*shape, view);
          if (decor > 0) decorDrawn_ += total() - before;
        }
        if (const auto* spline = dynamic_cast<const Spline*>(component.get()))
          AddTrack(*spline, view);
      }
    }
  }
  // Splines gone with their scene take their track with them; their addresses may come back.
  std::erase_if(tracks_, [](const LaidTrack& track) { return !track.seen; });
}

void DrawList::FindDecor(const std::vector<Scene*>& scenes, float share) {
  decor_.clear();
  for (const Scene* scene : scenes) {
    for (std::string_view path : kEnvironments) {
      const GameObject* environment = scene->FindPath(path);
      if (environment == nullptr) continue;
      int index = 0;
      for (int i = 0; i < environment->childCount(); ++i) {
        const GameObject* item = environment->child(i);
        if (item->name() == kGround) continue;
        decor_.emplace_back(item, KeepsDecor(index++, share));
      }
    }
  }
  std::sort(decor_.begin(), decor_.end());
}

int DrawList::DecorState(const GameObject* object) const {
  if (decor_.empty()) return 0;
  for (const GameObject* o = object; o != nullptr; o = o->parent()) {
    auto it = std::lower_bound(decor_.begin(), decor_.end(), std::make_pair(o, false));
    if (it != decor_.end() && it->first == o) return it->second ? 1 : -1;
  }
  return 0;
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
