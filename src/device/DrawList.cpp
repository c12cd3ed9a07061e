/*
 * Turns the shapes and splines of the scenes into one list of instances for each kind, then into
 * runs that share one look. A gather finds the candidates anew if the scenes' contents, the set of
 * scenes or the decor share changed, then GatherCandidate leaves each one out, leaves it to the
 * merged scenery, or adds it to this list or the movers. SortForDrawing must follow a gather,
 * which empties the runs too. What a candidate was found to be lasts between gathers, and
 * stillRevision_ rises when the still ones or the laid track change.
 */
#include "device/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Shape.h"
#include "platform/spline/Spline.h"

namespace ts {

namespace {

constexpr std::string_view kEnvironments[] = {"Environment/City", "Environment/Snow",
                                              "Environment/Village"};
// Left out of the decor count, so it stays even at a share of 0 and does not shift which of its
// neighbours are kept.
constexpr std::string_view kGround = "Ground";

// An unknown material is reported when its shape wakes, and drawn plain.
Surface SurfaceOf(std::string_view material) {
  // The index found is cast to Surface, so the names must stand in the enum's order.
  static constexpr std::array<std::string_view, kSurfaceCount> kNames = {
      "plain", "grass", "ballast", "sleepers", "tiles", "windows"};
  for (int i = 0; i < kSurfaceCount; ++i) {
    if (kNames[i] == material) return static_cast<Surface>(i);
  }
  return Surface::Plain;
}

// Runs sort by their group: opaque before translucent, then by surface, finest mesh first, and
// in the shadow picture before out of it.
int GroupOf(const DrawRun& run) {
  // Packs the four fields like digits, translucent highest and sunlit lowest. With L detail
  // levels, opaque surface 1 at detail 0 and sunlit gives (1 * L + 0) * 2 + 1 = 2L + 1. RunOf
  // undoes this, so the two must change together.
  return (((run.translucent ? kSurfaceCount : 0) + static_cast<int>(run.surface)) *
              ShapeMesh::kDetailLevels +
          run.detail) *
             2 +
         (run.sunlit ? 1 : 0);
}

// Unpacks in the reverse order: 2L + 1 is odd, so sunlit; its half L gives detail L % L = 0 and
// surface L / L = 1. SortList raises the count afterwards.
DrawRun RunOf(int group, size_t first) {
  DrawRun run;
  run.sunlit = group % 2 == 1;
  const int look = group / 2;
  run.detail = look % ShapeMesh::kDetailLevels;
  run.translucent = look / ShapeMesh::kDetailLevels >= kSurfaceCount;
  run.surface = static_cast<Surface>(look / ShapeMesh::kDetailLevels % kSurfaceCount);
  run.first = first;
  return run;
}

// The longest edge of a unit solid placed by `model`.
float SizeOf(const glm::mat4& model) {
  // The first three columns are the unit axes after placing, so their lengths are the edges: a
  // solid of 2 by 0.5 by 10 gives 10.
  return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                   glm::length(glm::vec3(model[2]))});
}

}  // namespace

// Keeps an item when the running total (index + 1) * share reaches a new whole number, which
// spreads the kept ones evenly. A share of 0.25 drops indexes 0 to 2 and keeps 3, as floor(1.0) >
// floor(0.75), then 7 and 11.
bool DrawList::KeepsDecor(int index, float share) {
  const float s = std::clamp(share, 0.0f, 1.0f);
  return std::floor((index + 1) * s) > std::floor(index * s);
}

void DrawList::Gather(const std::vector<Scene*>& scenes, const Frustum* view,
                      const DrawFilter& filter, StaticScenery* statics) {
  GatherAll(scenes, view, filter, statics, nullptr);
}

// Shapes that have left the place where they were first found go to movers; the rest stay here if
// filter.keepStill is set. The movers must be another list than this one, and need their own
// SortForDrawing.
void DrawList::Gather(const std::vector<Scene*>& scenes, const Frustum& view,
                      const DrawFilter& filter, DrawList& movers) {
  movers.Clear();
  GatherAll(scenes, &view, filter, nullptr, &movers);
}

void DrawList::Clear() {
  for (auto& list : lists_) list.clear();
  for (auto& runs : runs_) runs.clear();
  decorDrawn_ = 0;
}

void DrawList::GatherAll(const std::vector<Scene*>& scenes, const Frustum* view,
                         const DrawFilter& filter, StaticScenery* statics, DrawList* movers) {
  Clear();
  for (LaidTrack& track : tracks_) track.seen = false;
  if (candidatesRevision_ != Scene::contentsRevision() || candidateScenes_ != scenes ||
      candidateShare_ != filter.decorShare)
    FindCandidates(scenes, filter.decorShare, statics);
  if (statics != nullptr && view != nullptr) statics->See(*view);
  for (Candidate& c : candidates_) {
    // Decided afresh on each gather: an early return in GatherCandidate that does not set it
    // counts as not still.
    const bool wasStill = c.still;
    c.still = false;
    GatherCandidate(c, view, filter, statics, movers);
    if (c.still != wasStill) ++stillRevision_;
  }
  // Splines gone with their scene take their track with them; their addresses may come back.
  std::erase_if(tracks_, [](const LaidTrack& track) { return !track.seen; });
}

void DrawList::GatherCandidate(Candidate& c, const Frustum* view, const DrawFilter& filter,
                               StaticScenery* statics, DrawList* movers) {
  const bool shown = c.object->activeInHierarchy() &&
                     (c.shape != nullptr ? !c.shape->destroyed() && c.shape->enabled()
                                         : !c.spline->destroyed() && c.spline->enabled());
  if (!shown) {
    Unmerge(c, statics);
    // A shape that comes and goes (a blinking lamp) casts as a moving one from then on.
    c.moves = c.moves || c.found;
    return;
  }
  if (c.shape == nullptr) {
    c.still = true;
    if (movers == nullptr || filter.keepStill) AddTrack(*c.spline, view, filter);
    return;
  }
  if (filter.castersOnly && !c.shape->castShadow) {
    c.moves = c.moves || c.found;
    return;
  }
  // A shape drawn with the merged scenery must stay out of the lists, or it would be drawn twice.
  if (statics != nullptr && DrawnMerged(c, *statics)) return;
  ShapeKind kind;
  if (!ShapeMesh::KindOf(c.shape->shape, kind)) return;  // reported when the shape woke
  const ShapeInstance instance = InstanceOf(*c.shape);
  DrawList* into = this;
  if (movers != nullptr) {
    if (Moves(c, instance)) {
      into = movers;
    } else {
      // Marked even when it is not kept, so stillRevision_ follows the still set in gathers that
      // collect only movers.
      c.still = true;
      if (!filter.keepStill) return;
    }
  }
  // AddShape may cull the shape, so decor is counted by how much the list grew, 0 or 1.
  const size_t before = into->total();
  into->AddShape(instance, kind, view);
  if (c.decor) into->decorDrawn_ += into->total() - before;
}

bool DrawList::Moves(Candidate& c, const ShapeInstance& instance) {
  // The first call only records the place. Later ones compare exactly with it, and one difference
  // makes the shape a mover from then on, even if it returns to that place.
  if (!c.found) {
    c.found = true;
    c.foundAt = instance.model;
  }
  c.moves = c.moves || instance.model != c.foundAt;
  return c.moves;
}

bool DrawList::DrawnMerged(Candidate& c, StaticScenery& statics) {
  if (c.merged >= 0) {
    // At the edge the shape keeps its merged place but is gathered singly this time. A changed one
    // leaves for good and is gathered singly at once.
    if (statics.Unchanged(c.merged)) return !statics.AtEdge(c.merged);
    Unmerge(c, &statics);
    return false;
  }
  if (c.loose) return false;
  ShapeKind kind;
  if (!ShapeMesh::KindOf(c.shape->shape, kind) || !StaticScenery::Merges(kind)) return false;
  const ShapeInstance instance = InstanceOf(*c.shape);
  if (instance.color.a < 1.0f) return false;  // translucent shapes keep their sorted runs
  c.merged = statics.Join(*c.shape, kind, instance);
  return true;
}

// Setting loose stops the shape from joining again until the candidates are next found. A merged
// candidate came from a gather with statics, so later gathers of this list must pass the same
// scenery.
void DrawList::Unmerge(Candidate& c, StaticScenery* statics) {
  if (c.merged < 0) return;
  statics->Leave(c.merged);
  c.merged = -1;
  c.loose = true;
}

void DrawList::FindCandidates(const std::vector<Scene*>& scenes, float share,
                              StaticScenery* statics) {
  candidatesRevision_ = Scene::contentsRevision();
  candidateScenes_ = scenes;
  candidateShare_ = share;
  // Sorted by address for the search in KeepWhatWasKnown. Only addresses are compared, as these
  // components may be gone by now.
  known_.assign(candidates_.begin(), candidates_.end());
  std::sort(known_.begin(), known_.end(),
            [](const Candidate& a, const Candidate& b) { return ComponentOf(a) < ComponentOf(b); });
  candidates_.clear();
  // This ends the old merged indexes, so KeepWhatWasKnown carries over neither merged nor loose.
  if (statics != nullptr) statics->Clear();
  // Must come before the loop, where DecorState searches decor_.
  FindDecor(scenes, share);
  for (Scene* scene : scenes) {
    for (const auto& object : scene->objects()) {
      for (const auto& component : object->components()) {
        const auto* shape = dynamic_cast<const Shape*>(component.get());
        const auto* spline = dynamic_cast<const Spline*>(component.get());
        if (shape == nullptr && spline == nullptr) continue;
        const int decor = shape != nullptr ? DecorState(object.get()) : 0;
        // Dropped decor (-1) is no candidate; splines pass with 0, so track is not thinned. The
        // order of this walk is the order in which translucent shapes of one group are drawn.
        if (decor >= 0) candidates_.push_back({object.get(), shape, spline, decor > 0});
      }
    }
  }
  KeepWhatWasKnown();
}

const void* DrawList::ComponentOf(const Candidate& c) {
  return c.shape != nullptr ? static_cast<const void*>(c.shape) : c.spline;
}

void DrawList::KeepWhatWasKnown() {
  for (Candidate& c : candidates_) {
    auto it = std::lower_bound(
        known_.begin(), known_.end(), ComponentOf(c),
        [](const Candidate& k, const void* component) { return ComponentOf(k) < component; });
    if (it == known_.end() || ComponentOf(*it) != ComponentOf(c)) continue;
    c.foundAt = it->foundAt;
    c.found = it->found;
    c.moves = it->moves;
    c.still = it->still;
    it->still = false;  // carried over
  }
  // A still caster gone with the walk takes its shadow with it.
  if (std::any_of(known_.begin(), known_.end(), [](const Candidate& k) { return k.still; }))
    ++stillRevision_;
}

void DrawList::FindDecor(const std::vector<Scene*>& scenes, float share) {
  decor_.clear();
  for (const Scene* scene : scenes) {
    for (std::string_view path : kEnvironments) {
      const GameObject* environment = scene->FindPath(path);
      if (environment == nullptr) continue;
      // Counted anew for each environment, over its direct children; what lies deeper shares the
      // fate of its child.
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
    // False sorts before true, so this lands on the entry for o whichever flag it holds.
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

ShapeInstance DrawList::InstanceOf(const Shape& shape) {
  ShapeInstance instance;
  // The size is applied innermost, so it stretches this shape alone and not the object's children.
  instance.model = glm::scale(shape.gameObject()->transform()->localToWorldMatrix(), shape.size);
  instance.color = shape.color;
  instance.emissive = shape.emissive ? 1.0f : 0.0f;
  instance.surface = SurfaceOf(shape.material);
  return instance;
}

void DrawList::AddShape(const ShapeInstance& instance, ShapeKind kind, const Frustum* view) {
  if (view != nullptr && !view->Sees(instance.model)) return;
  lists_[static_cast<int>(kind)].push_back(instance);
}

void DrawList::AddTrack(const Spline& spline, const Frustum* view, const DrawFilter& filter) {
  const TrackPieces& track = TrackOf(spline).pieces;
  auto& boxes = lists_[static_cast<int>(ShapeKind::Box)];
  for (const TrackStretch& stretch : track.stretches) {
    // Measured to the nearest the stretch can come: with its middle 100 away, a reach of 20 and a
    // limit of 90, 80 is within it and the fine pieces are used.
    const bool coarse =
        glm::length(stretch.middle - filter.eye) - stretch.reach > filter.fineTrackWithin;
    const ShapeInstance* first =
        coarse ? track.coarse.data() + stretch.coarse : track.fine.data() + stretch.fine;
    const size_t count = coarse ? stretch.coarseCount : stretch.fineCount;
    for (const ShapeInstance* piece = first; piece != first + count; ++piece) {
      if (view == nullptr || view->Sees(piece->model)) boxes.push_back(*piece);
    }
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
  // The track is laid again only when the spline is new here or its length or an end differs.
  if (track.spline != &spline || track.length != length || track.start != start ||
      track.end != end) {
    track.spline = &spline;
    track.length = length;
    track.start = start;
    track.end = end;
    TrackLayout::Lay(spline, track.pieces);
    ++stillRevision_;
  }
  // Use the reference before the next call, whose insert may move the entries.
  return track;
}

void DrawList::SortForDrawing(glm::vec3 eye, const Frustum* shadowed, float lookupMargin) {
  for (int kind = 0; kind < kShapeKindCount; ++kind) {
    SortList(static_cast<ShapeKind>(kind), eye, shadowed, lookupMargin);
  }
}

void DrawList::SortList(ShapeKind kind, glm::vec3 eye, const Frustum* shadowed,
                        float lookupMargin) {
  std::vector<ShapeInstance>& list = lists_[static_cast<int>(kind)];
  std::vector<DrawRun>& runs = runs_[static_cast<int>(kind)];
  runs.clear();
  const bool detailed = ShapeMesh::DetailLevels(kind) > 1;
  keys_.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    const ShapeInstance& instance = list[i];
    const bool translucent = instance.color.a < 1.0f;
    const glm::vec3 offset = glm::vec3(instance.model[3]) - eye;
    const float distance2 = glm::dot(offset, offset);
    const int detail = detailed ? ShapeMesh::DetailAt(SizeOf(instance.model), distance2) : 0;
    // Without a shadow frustum nothing is marked sunlit, so runs are not split by it.
    const bool sunlit = shadowed != nullptr && !shadowed->Sees(instance.model, lookupMargin);
    // Translucent shapes keep the order gathered (0 for all), since each blends over the last.
    keys_.push_back({GroupOf({translucent, instance.surface, detail, sunlit}),
                     translucent ? 0.0f : distance2, i});
  }
  // Stable, so equal keys (the translucent instances of a surface) keep the gather's order.
  std::stable_sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
    // Within a group the nearest opaque shapes come first; squared distances give the same order
    // as true ones.
    return a.group != b.group ? a.group < b.group : a.distance2 < b.distance2;
  });
  sorted_.clear();
  for (size_t k = 0; k < keys_.size(); ++k) {
    sorted_.push_back(list[keys_[k].index]);
    // A run opens where the group changes: groups 3, 3, 5 give a run at 0 with count 2 and one at
    // 2 with count 1.
    if (k == 0 || keys_[k].group != keys_[k - 1].group) runs.push_back(RunOf(keys_[k].group, k));
    ++runs.back().count;
  }
  // The indexes in keys_ refer to the list as gathered, so it is replaced only after the last
  // copy.
  list.swap(sorted_);
}

}  // namespace ts
