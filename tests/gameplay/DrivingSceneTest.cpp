// Walks the driving scene as it ships (data/scenes/gameplay.json) and checks that every train and
// every level carries the pieces the game relies on, with their references set, so a component
// that is built but never placed, or placed with a reference left empty, fails here instead of
// going unnoticed by a player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Components.h"
#include "gameplay/ChaseCam.h"
#include "gameplay/EnvironmentLighting.h"
#include "gameplay/GameCompleteScript.h"
#include "gameplay/GameController.h"
#include "gameplay/LevelWiseRamcheck.h"
#include "gameplay/MDJunctionControl.h"
#include "gameplay/MouseOrbitImproved.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SoundManager.h"
#include "gameplay/SpeedoMeterWorking.h"
#include "gameplay/Timemanager.h"
#include "gameplay/TrainCarManager.h"
#include "gameplay/TrainManager.h"
#include "gameplay/TrainSoundController.h"
#include "gameplay/TrainWorking.h"
#include "gameplay/onenableCam.h"
#include "passengers/passangerHan.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Shape.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineControlPoint.h"
#include "platform/spline/SplineController.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "state/StoredKeys.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

// What the scene was generated from: the content manifest of the data folder.
int Trains() {
  // The expected number comes from the keys, not from the scene. Counting the trains found in the
  // scene instead would let a missing one lower the expectation along with it.
  return keys::TrainCount();
}
int Levels() {
  return keys::LevelCount();
}

// Loads the shipped scene afresh for each test and looks objects up by path. The tests read the
// scene as it stands after loading and run no frames of their own.
class DrivingSceneTest : public EngineFixture {
 protected:
  // Components are registered before the load, since the scene names them by class. The assertion
  // is fatal, so googletest skips the test body when the scene does not load.
  void SetUp() override {
    RegisterAllComponents();
    Prefs::Use(nullptr);
    StartEngine(TRACKSIDE_SOURCE_DIR "/data");
    // The last log line goes into the failure message; the emptiness check comes first because
    // back() on an empty log is undefined.
    ASSERT_TRUE(engine_->scenes().LoadNow("gameplay"))
        << (Log::Lines().empty() ? "" : Log::Lines().back());
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Prefs::Use(nullptr);
  }

  // Any object of the scene, active or not.
  GameObject* At(const std::string& path) const {
    return engine_->scenes().activeScene()->FindPath(path);
  }
  template <class T>
  T* On(const std::string& path) const {
    // A missing object and a missing component both come back as null, so callers assert on the
    // result before they dereference it.
    GameObject* o = At(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

using Named = std::vector<std::pair<const char*, const GameObject*>>;

// Uses EXPECT rather than ASSERT so one run names every empty reference in the list instead of
// stopping at the first.
void ExpectAllSet(const Named& references) {
  for (const auto& [name, object] : references) EXPECT_NE(object, nullptr) << name;
}

// An object counts as a control when it has at least one of these four components. The overlay
// test uses this to tell images that belong to a control from plain images that take presses.
bool IsControl(const GameObject& o) {
  return o.GetComponent<Button>() || o.GetComponent<Slider>() || o.GetComponent<PointerEvents>() ||
         o.GetComponent<Joystick>();
}

// The fatal check ends this helper alone, not the test that called it: a null source is reported
// once, its fields are left unread, and the caller goes on to its next check.
void ExpectPlaysWhenEnabled(const AudioSource* source, const char* what) {
  ASSERT_NE(source, nullptr) << what;
  EXPECT_NE(source->clip, nullptr) << what << " has no clip";
  EXPECT_TRUE(source->playOnAwake) << what << " stays silent when it is enabled";
  EXPECT_TRUE(source->loop) << what;
}

TEST_F(DrivingSceneTest, EveryTrainCarriesItsControllerCamerasInstrumentsAndSound) {
  const GameController* level = On<GameController>("Canvas");
  ASSERT_NE(level, nullptr);
  // Fatal, because the loop below indexes trainmanager by train number. Entry k must also be the
  // manager found on Train k, so the order of the list matters as well as its length.
  ASSERT_EQ(level->trainmanager.size(), static_cast<size_t>(Trains()));
  for (int k = 0; k < Trains(); ++k) {
    const std::string root = "Trains/Train" + std::to_string(k);
    SCOPED_TRACE(root);
    GameObject* train = At(root);
    ASSERT_NE(train, nullptr);
    const TrainManager* manager = train->GetComponent<TrainManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(level->trainmanager[k], manager);
    EXPECT_NE(train->GetComponent<Rigidbody>(), nullptr);
    ASSERT_EQ(manager->Spline.size(), static_cast<size_t>(Levels()));
    ASSERT_EQ(manager->Position.size(), static_cast<size_t>(Levels()));
    ASSERT_NE(manager->startCams, nullptr);
    EXPECT_GE(manager->startCams->childCount(), 3);

    const PlayerController* player = train->GetComponent<PlayerController>();
    ASSERT_NE(player, nullptr);
    // Each reference is paired with its field name, as a null pointer alone would not say which
    // one was left empty. A new GameObject reference on the player needs its own entry here to be
    // covered.
    ExpectAllSet({{"aboveImg", player->aboveImg},
                  {"maincam", player->maincam},
                  {"passangercam", player->passangercam},
                  {"Drivecam", player->Drivecam},
                  {"rotationcam", player->rotationcam},
                  {"maincontrol", player->maincontrol},
                  {"dooropenbtn", player->dooropenbtn},
                  {"doorclosebtn", player->doorclosebtn},
                  {"firstWarning", player->firstWarning},
                  {"secondWarning", player->secondWarning},
                  {"stop", player->stop},
                  {"rain", player->rain},
                  {"directionL", player->directionL},
                  {"drivercamrain", player->drivercamrain},
                  {"rotaioncamrain", player->rotaioncamrain}});
    EXPECT_NE(player->door, nullptr);
    EXPECT_NE(player->sound, nullptr);
    EXPECT_NE(player->parkingsld, nullptr);
    ExpectPlaysWhenEnabled(player->rains, "the rain sound");
    // Both lists are indexed by level number below, so their sizes have to be proven first; a
    // short list would otherwise be read past its end.
    ASSERT_EQ(player->parking1.size(), static_cast<size_t>(Levels()));
    ASSERT_EQ(player->parking2.size(), static_cast<size_t>(Levels()));
    for (int l = 0; l < Levels(); ++l) {
      const std::string levelPath = "Levels/Level" + std::to_string(l);
      // Compares pointers, not just presence: a list holding the right stations in the wrong order
      // would send the train to another level's platform and must fail here.
      EXPECT_EQ(player->parking1[l], At(levelPath + "/Park1")) << l;
      EXPECT_EQ(player->parking2[l], At(levelPath + "/Park2")) << l;
      const passangerHan* waiting = On<passangerHan>(levelPath + "/Park1");
      ASSERT_NE(waiting, nullptr);
      // The train needs at least as many paths as there are passengers waiting at this level's
      // first station. Twelve passengers with ten paths would fail; spare paths are fine.
      EXPECT_GE(player->path.size(), waiting->passengers.size()) << l;
    }
    for (const WaypointPath* path : player->path) EXPECT_NE(path, nullptr);

    // Cameras: the orbit view by its name, the snow that rides on the outside and cab views.
    ASSERT_NE(player->rotationcam, nullptr);
    EXPECT_EQ(player->rotationcam->name(), "rotationcam");
    EXPECT_NE(player->rotationcam->GetComponent<MouseOrbitImproved>(), nullptr);
    ASSERT_NE(player->maincam, nullptr);
    EXPECT_NE(player->maincam->GetComponent<ChaseCam>(), nullptr);
    for (const GameObject* view : {player->maincam, player->Drivecam}) {
      // A null view yields a null component, so an unset camera is reported by the assertion below
      // instead of crashing the test.
      const onenableCam* snow = view ? view->GetComponent<onenableCam>() : nullptr;
      ASSERT_NE(snow, nullptr) << (view ? view->name() : "a view");
      EXPECT_FALSE(snow->snow.empty());
    }

    // The memory trimming of the train's camera and the decor trains.
    const LevelWiseRamcheck* trimming = train->GetComponent<LevelWiseRamcheck>();
    ASSERT_NE(trimming, nullptr);
    // The trimming must act on the very camera that maincam carries. Reading through maincam is
    // sound here because it was asserted non-null above.
    EXPECT_EQ(trimming->trainCam, player->maincam->GetComponent<Camera>());
    EXPECT_FALSE(trimming->trains.empty());
    for (const GameObject* decor : trimming->trains) EXPECT_NE(decor, nullptr);

    // The cars ride on controllers tagged "Player"; the locomotive hums and checks parking zones.
    const auto cars = train->GetComponentsInChildren<TrainCarManager>(true);
    ASSERT_FALSE(cars.empty());
    for (const TrainCarManager* car : cars) {
      // A car has three controllers, the waggon's and one for each axis, and all three objects
      // need the tag, not just the car's body.
      for (const SplineController* c : {car->Waggon, car->FrontAxis, car->BackAxis}) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->gameObject()->tag(), "Player");
      }
    }
    // The first car found is taken as the locomotive. Its Waggon can be dereferenced because the
    // loop above ended the test on a null one.
    const GameObject* loco = cars.front()->Waggon->gameObject();
    EXPECT_NE(loco->GetComponent<TrainSoundController>(), nullptr);
    ExpectPlaysWhenEnabled(loco->GetComponent<AudioSource>(), "the engine sound");
    const TrainWorking* parking = loco->GetComponent<TrainWorking>();
    ASSERT_NE(parking, nullptr);
    EXPECT_NE(parking->gameCond, nullptr);

    const auto dials = train->GetComponentsInChildren<SpeedoMeterWorking>(true);
    // Exactly one dial per train: the size check guards the index 0 used below and also rejects a
    // second, duplicate instrument.
    ASSERT_EQ(dials.size(), 1u);
    EXPECT_NE(dials[0]->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(dials[0]->needleSprite, nullptr);
    EXPECT_NE(dials[0]->sppedText, nullptr);
  }
}

TEST_F(DrivingSceneTest, EveryLevelHasItsTrackStationsRainAndEnds) {
  for (int l = 0; l < Levels(); ++l) {
    const std::string root = "Levels/Level" + std::to_string(l);
    SCOPED_TRACE(root);
    GameObject* level = At(root);
    ASSERT_NE(level, nullptr);
    EXPECT_NE(At(root + "/MainLine"), nullptr);
    // Both stations get the same checks, so passengers have to be set up at the second stop too,
    // not just where the train starts boarding.
    for (const char* station : {"/Park1", "/Park2"}) {
      GameObject* stop = At(root + station);
      ASSERT_NE(stop, nullptr) << station;
      EXPECT_EQ(stop->tag(), "park");
      const passangerHan* waiting = stop->GetComponent<passangerHan>();
      ASSERT_NE(waiting, nullptr) << station;
      EXPECT_FALSE(waiting->passengers.empty());
      for (const WaypointMover* p : waiting->passengers) EXPECT_NE(p, nullptr);
    }
    int rain = 0, over = 0;
    for (int i = 0; i < level->childCount(); ++i) {
      // The comparison adds 0 or 1. Direct children of the level are counted, so a volume nested
      // deeper in another object would be missed.
      rain += level->child(i)->tag() == "rain";
      over += level->child(i)->tag() == "over";
    }
    // One volume starts the rain and the next one stops it.
    EXPECT_EQ(rain, 2);
    EXPECT_GE(over, 1);
  }
}

// What a level holds besides its stations, counted among its children by tag and by name.
struct LevelContent {
  int signals = 0, crossings = 0, tunnels = 0;
};

// Crossings and tunnels are the level's direct children, matched by the start of their name so
// that a suffix such as a number does not matter. Signals are counted one step deeper, by the tag
// "sigstop" on a child's own child, whatever the parent is called.
LevelContent CountContent(const GameObject& level) {
  LevelContent c;
  for (int i = 0; i < level.childCount(); ++i) {
    const GameObject& o = *level.child(i);
    const std::string& n = o.name();
    c.crossings += n.starts_with("Crossing");
    c.tunnels += n.starts_with("Tunnel");
    for (int k = 0; k < o.childCount(); ++k) c.signals += o.child(k)->tag() == "sigstop";
  }
  return c;
}

TEST_F(DrivingSceneTest, TheLevelsGrowFromAShortFlatRunToLongLinesWithEverythingOnThem) {
  // Starting at 0 makes the first level's line need a length above zero. The comparison is strict,
  // so two levels of equal length fail.
  double previous = 0;
  bool climbs = false;
  for (int l = 0; l < Levels(); ++l) {
    const std::string root = "Levels/Level" + std::to_string(l);
    SCOPED_TRACE(root);
    const Spline* line = On<Spline>(root + "/MainLine");
    ASSERT_NE(line, nullptr);
    const double length = line->length();
    EXPECT_GT(length, previous) << "each level's line is longer than the one before";
    previous = length;
    double highest = 0;
    // Height is sampled every 10 m. As the maximum starts at 0, a line that runs at or below
    // ground level reads as 0.
    for (double d = 0; d < length; d += 10)
      highest = std::max<double>(highest, line->PositionAt(d).y);
    // Remembers across levels whether some line rises above 3 m; the check after the loop needs
    // just one such level.
    climbs = climbs || highest > 3;
    if (l == 0) {
      EXPECT_LT(length, 1300) << "the first level is short";
      EXPECT_LT(highest, 0.01) << "and flat";
    }
    const LevelContent c = CountContent(*At(root));
    EXPECT_GE(c.signals, 1);
    EXPECT_GE(c.crossings, 1);
    // Levels count from 0 here, so this is the eleventh level onwards.
    if (l >= 10) {
      // The late levels hold a bit of everything.
      EXPECT_GE(length, 3200) << "3 km or more between the stations, with the approaches";
      EXPECT_GE(c.signals, 2);
      EXPECT_GE(c.crossings, 2);
      EXPECT_GE(c.tunnels, 1);
      EXPECT_GT(highest, 3) << "a gradient up and down";
    }
  }
  EXPECT_TRUE(climbs);
}

// The volumes of `level` tagged `tag` that stand within `reach` metres of `at` (on the ground).
int VolumesNear(const GameObject& level, const std::string& tag, glm::vec3 at, float reach) {
  // Looks at the level's direct children and ignores height: a volume at (10, 5, 0) is 10 m from
  // the origin, not 11.2. The comparison is strict, so one standing exactly at the reach is left
  // out.
  int near = 0;
  for (int i = 0; i < level.childCount(); ++i) {
    const GameObject& o = *level.child(i);
    const glm::vec3 p = o.transform()->position();
    near += o.tag() == tag && glm::distance(glm::vec2(p.x, p.z), glm::vec2(at.x, at.z)) < reach;
  }
  return near;
}

TEST_F(DrivingSceneTest, EveryJunctionLeadsToADeadEndThatFailsTheLevelAndLateLevelsHaveTwo) {
  for (int l = 0; l < Levels(); ++l) {
    const std::string root = "Levels/Level" + std::to_string(l);
    SCOPED_TRACE(root);
    const Spline* line = On<Spline>(root + "/MainLine");
    ASSERT_NE(line, nullptr);
    int junctions = 0;
    for (const SplineControlPoint* point : line->controlPoints()) {
      // Most of what makes a point a junction is this metadata; points without it are skipped and
      // not counted.
      const auto* junction = point->GetMetadata<MDJunctionControl>();
      if (junction == nullptr) continue;
      ++junctions;
      EXPECT_FALSE(junction->UseJunction) << "a level starts with every junction on the main line";
      // One connection exactly: this guards the index below and leaves no doubt about which branch
      // the junction leads to.
      ASSERT_EQ(point->connections.size(), 1u);
      const Spline* branch = point->connections[0]->spline();
      ASSERT_NE(branch, nullptr);
      ASSERT_NE(branch, line);
      const glm::vec3 end = branch->controlPoints().back()->position();
      // The branch's last control point is taken as the dead end. Exactly one volume must stand
      // within 20 m of it: none would let the train run off the end, and two would mean a
      // duplicate.
      EXPECT_EQ(VolumesNear(*At(root), "over", end, 20), 1)
          << "the branch ends in a failure volume";
      // The sign comes up before the junction and goes off after it.
      EXPECT_EQ(VolumesNear(*At(root), "junctionoff", point->position(), 30), 1);
      // The wider reach leaves room for the sign to come up ahead of the junction. Asking for
      // exactly one also keeps the volumes of a level's two junctions apart.
      EXPECT_EQ(VolumesNear(*At(root), "junctionon", point->position(), 50), 1);
    }
    EXPECT_EQ(junctions, l >= 10 ? 2 : 1) << "the late levels add a second junction";
  }
}

TEST_F(DrivingSceneTest, EachEnvironmentHasALightOfItsOwn) {
  const GameController* level = On<GameController>("Canvas");
  ASSERT_NE(level, nullptr);
  const EnvironmentLighting* city = level->cityEnv->GetComponent<EnvironmentLighting>();
  const EnvironmentLighting* snow = level->SnowEnv->GetComponent<EnvironmentLighting>();
  const EnvironmentLighting* village = level->VillageEnv->GetComponent<EnvironmentLighting>();
  ASSERT_TRUE(city && snow && village);
  const EnvironmentLighting* all[] = {city, snow, village};
  for (const EnvironmentLighting* light : all) {
    SCOPED_TRACE(light->gameObject()->name());
    // All three environments have to point at the level's one directional light, as each grades
    // that same light rather than bringing its own.
    EXPECT_EQ(light->sun, level->directionLight);
    ASSERT_EQ(light->players.size(), static_cast<size_t>(Trains()));
    for (const PlayerController* player : light->players) EXPECT_NE(player, nullptr);
    for (const EnvironmentLighting* other : all) {
      // A light equals itself, so comparing it with itself would always fail the inequalities
      // below.
      if (other == light) continue;
      EXPECT_NE(light->sunColor, other->sunColor);
      EXPECT_NE(light->sunAngles, other->sunAngles);
      EXPECT_NE(light->ambient, other->ambient);
      EXPECT_NE(light->fogColor, other->fogColor);
      EXPECT_NE(light->sky, other->sky);
    }
  }
  // Red minus blue: a sun of (1, 0.9, 0.7) gives 0.3 and one of (0.8, 0.9, 1) gives -0.2, so a
  // higher figure means a warmer light.
  auto warmth = [](const EnvironmentLighting* l) { return l->sunColor.r - l->sunColor.b; };
  EXPECT_LT(warmth(snow), warmth(city)) << "the snow's light is cold";
  EXPECT_GT(warmth(village), warmth(city)) << "the village's is warm";
  EXPECT_LT(snow->sunAngles.x, city->sunAngles.x) << "a low winter sun";
  EXPECT_GT(village->sunIntensity, city->sunIntensity) << "and a bright summer one";
  // A thicker haze over the snow: the window's view ends sooner there, whichever view it is.
  EXPECT_GT(snow->viewDistance, 0);
  // Zero is also the view distance EnvironmentLightingTest expects when no place is graded, so
  // these two leave the view's end alone.
  EXPECT_EQ(city->viewDistance, 0);
  EXPECT_EQ(village->viewDistance, 0);
}

// Points every few metres along every level's track (main line and branches), bucketed by
// ground cell so a nearness check looks at a few cells only.
class TrackPoints {
 public:
  static constexpr float kCell = 25;
  void Add(const Spline& track) {
    // Nearest measures to these points, not to the curve between them, so the step has to stay
    // small beside the clearances tested; a wider one would make distances read longer.
    for (double d = 0; d <= track.length(); d += 3) {
      const glm::vec3 p = track.PositionAt(d);
      cells_[Cell(p.x, p.z)].push_back({p.x, p.z});
    }
  }
  // The horizontal distance from (x, z) to the nearest track point within `reach`, else `reach`.
  float Nearest(float x, float z, float reach) const {
    // Starting from the reach means "nothing closer" returns exactly the reach. Callers rely on
    // this: comparing the result with the reach they passed in fails just when a track point lies
    // nearer.
    float best = reach;
    // Rounded up so the block of cells covers the whole reach from anywhere in the centre cell. A
    // reach of 4.5 gives 1, a block of 3 by 3 cells; a reach of 30 gives 2, a block of 5 by 5.
    const int span = static_cast<int>(std::ceil(reach / kCell));
    const auto [cx, cz] = Cell(x, z);
    for (int i = cx - span; i <= cx + span; ++i) {
      for (int j = cz - span; j <= cz + span; ++j) {
        // Uses find because operator[] would insert empty cells and cannot be called in a const
        // method.
        const auto cell = cells_.find({i, j});
        if (cell == cells_.end()) continue;
        for (const glm::vec2& p : cell->second) best = std::min(best, glm::distance(p, {x, z}));
      }
    }
    return best;
  }

 private:
  static std::pair<int, int> Cell(float x, float z) {
    // Floor keeps the cells equal in size across zero: x = -10 falls in cell -1. A bare cast would
    // round towards zero and put it in cell 0 together with x = 10.
    return {static_cast<int>(std::floor(x / kCell)), static_cast<int>(std::floor(z / kCell))};
  }
  std::map<std::pair<int, int>, std::vector<glm::vec2>> cells_;
};

TEST_F(DrivingSceneTest, NoEnvironmentDecorStandsInAnyLevelsWayOfTheTrain) {
  TrackPoints tracks;
  // The tracks of all levels go into one set, because the environments stand outside the levels
  // and the same decor must suit every route.
  for (int l = 0; l < Levels(); ++l) {
    const std::string root = "Levels/Level" + std::to_string(l);
    for (const char* name : {"/MainLine", "/Branch", "/Branch2"}) {
      // A level without a second branch has no such path; the lookup returns null and the name is
      // skipped.
      if (const Spline* track = On<Spline>(root + name)) tracks.Add(*track);
    }
  }
  // A train is 3 m wide; whatever stands up off the ground keeps a metre clear of its side.
  constexpr float kClear = 1.5f + 1.0f;
  int checked = 0;
  for (const char* environment : {"Environment/City", "Environment/Snow", "Environment/Village"}) {
    GameObject* place = At(environment);
    ASSERT_NE(place, nullptr);
    for (const Shape* shape : place->GetComponentsInChildren<Shape>(true)) {
      // Flat ground, patches and streets lie under everything.
      if (shape->shape == "plane" || shape->size.y < 0.2f) continue;
      const glm::vec3 at = shape->gameObject()->transform()->position();
      // Half the longer horizontal side, so the result holds however the shape is turned about its
      // vertical axis to face the line. A 4 by 6 m hut gets 3, and its centre must stay 5.5 m from
      // the track points.
      const float radius = std::max(shape->size.x, shape->size.z) / 2;
      EXPECT_GE(tracks.Nearest(at.x, at.z, radius + kClear), radius + kClear)
          << shape->gameObject()->path() << " stands on a track";
      ++checked;
    }
  }
  // Without a minimum the test would pass with nothing checked, for instance if the decor lost its
  // shapes or the filter above skipped them all.
  EXPECT_GT(checked, 5000) << "the decor is there to check";
}

// Each level carries its own lineside decor (poles and their wires, trees, huts), shown with it
// alone: it keeps clear of that level's tracks, and it stands along the whole of its line, the
// longer routes' far ends included.
TEST_F(DrivingSceneTest, EachLevelsLinesideDecorKeepsClearOfItsTracksAndRunsItsWholeLength) {
  constexpr float kClear = 1.5f + 1.0f;
  for (int l = 0; l < Levels(); ++l) {
    SCOPED_TRACE(l + 1);
    const std::string root = "Levels/Level" + std::to_string(l);
    // Built anew for each level: this decor is shown with its own level alone, so another level's
    // track running through it does not matter.
    TrackPoints tracks;
    for (const char* name : {"/MainLine", "/Branch", "/Branch2"}) {
      if (const Spline* track = On<Spline>(root + name)) tracks.Add(*track);
    }
    const Spline* main = On<Spline>(root + "/MainLine");
    GameObject* lineside = At(root + "/Lineside");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(lineside, nullptr);
    std::vector<float> along;  // how far along the line each item stands
    for (const Shape* shape : lineside->GetComponentsInChildren<Shape>(true)) {
      const glm::vec3 at = shape->gameObject()->transform()->position();
      // Low, flat items may lie by the rails, so they skip the clearance check, yet they still
      // count below as something standing beside the line.
      if (shape->size.y >= 0.2f) {
        const float radius = std::max(shape->size.x, shape->size.z) / 2;
        EXPECT_GE(tracks.Nearest(at.x, at.z, radius + kClear), radius + kClear)
            << shape->gameObject()->path() << " stands on a track";
      }
      // World z serves as the distance along the line, which works because the levels' lines run
      // towards rising z. A line that doubled back would need another measure.
      along.push_back(at.z);
    }
    // The end checks and the gap check below all need the positions in order. The size assertion
    // that follows also makes front() and back() valid.
    std::sort(along.begin(), along.end());
    ASSERT_GT(along.size(), 50u);
    EXPECT_LT(along.front(), 100);
    EXPECT_GT(along.back(), main->PositionAt(main->length()).z - 150);
    // Under a hill or over a river the line runs through nothing to stand beside: a gap there
    // may be that long and a little more.
    std::vector<std::pair<float, float>> spans;  // middle and length
    GameObject* levelObject = At(root);
    for (int c = 0; c < levelObject->childCount(); ++c) {
      const GameObject* feature = levelObject->child(c);
      const GameObject* body = feature->FindChild("WallL");
      if (body == nullptr) body = feature->FindChild("Deck");
      const Shape* shape = body != nullptr ? body->GetComponent<Shape>() : nullptr;
      // Stations are left out by the start of their name, so a matching part inside one does not
      // excuse a gap in the decor there.
      if (shape != nullptr && feature->name().rfind("Station", 0) != 0)
        spans.push_back({feature->transform()->position().z, shape->size.z});
    }
    for (size_t i = 1; i < along.size(); ++i) {
      float allowed = 250;
      for (const auto& [middle, length] : spans) {
        // A feature widens the allowance when its middle lies between the two neighbours. A 300 m
        // tunnel there allows up to 550 m instead of 250. With two features in one gap the longer
        // one sets the limit; their lengths are not added.
        if (along[i - 1] < middle && middle < along[i]) allowed = std::max(allowed, length + 250);
      }
      EXPECT_LT(along[i] - along[i - 1], allowed)
          << "nothing beside the line from z " << along[i - 1];
    }
  }
}

TEST_F(DrivingSceneTest, TheSceneWideControllersAndOverlaysAreWired) {
  const GameController* level = On<GameController>("Canvas");
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->sound, nullptr);
  ExpectPlaysWhenEnabled(level->sound->source1, "the music");
  EXPECT_NE(level->sound->source2, nullptr);
  EXPECT_NE(Timemanager::instance, nullptr);

  // A missing object gives an empty list, so the size check below reports it and nothing is called
  // on a null pointer.
  const auto outcomes = At("GameComplete")
                            ? At("GameComplete")->GetComponentsInChildren<GameCompleteScript>(true)
                            : std::vector<GameCompleteScript*>{};
  ASSERT_EQ(outcomes.size(), 1u);
  ExpectAllSet({{"LevelCompDialog", outcomes[0]->LevelCompDialog},
                {"LevelFailDialog", outcomes[0]->LevelFailDialog},
                {"NextButton", outcomes[0]->NextButton}});
  EXPECT_NE(outcomes[0]->sound, nullptr);

  // The drops on the lens take no press; the panels over the HUD take every press.
  ASSERT_NE(level->raindrop, nullptr);
  const Image* drops = level->raindrop->GetComponent<Image>();
  ASSERT_NE(drops, nullptr);
  EXPECT_FALSE(drops->raycastTarget);
  EXPECT_FALSE(IsControl(*level->raindrop));
  for (const GameObject* panel :
       {level->pause_pennel, level->game_fail_pennel, level->time_over_pennel,
        level->level_com_pennel, level->rate_us_pennel, level->obj_pannel}) {
    ASSERT_NE(panel, nullptr);
    const Image* backdrop = panel->GetComponent<Image>();
    ASSERT_NE(backdrop, nullptr) << panel->name();
    EXPECT_TRUE(backdrop->raycastTarget) << panel->name();
  }
  // Any other image that takes presses on its own is a whole-screen backdrop, never decoration.
  for (const auto& o : engine_->scenes().activeScene()->objects()) {
    const Image* image = o->GetComponent<Image>();
    // Images that ignore presses and those belonging to a control are skipped. What remains would
    // swallow presses meant for the controls under it, so it has to be a deliberate full backdrop.
    if (image == nullptr || !image->raycastTarget || IsControl(*o)) continue;
    const RectTransform* rect = o->GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr) << o->path();
    // The anchors are what is tested: they must run from corner (0, 0) to corner (1, 1). A small
    // decorative image left with raycastTarget on is caught here.
    EXPECT_EQ(rect->anchorMin, glm::vec2(0, 0)) << o->path();
    EXPECT_EQ(rect->anchorMax, glm::vec2(1, 1)) << o->path();
  }
}

}  // namespace
}  // namespace ts
