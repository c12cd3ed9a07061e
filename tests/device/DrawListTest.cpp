/*
 * Loads small scenes written as JSON into a running engine and checks which solids a DrawList
 * takes from them and in what order it hands them on. Gather refills the list, grouped by kind of
 * shape, and can be narrowed by a view and a filter. SortForDrawing then reorders what the last
 * Gather found and cuts it into runs, so it has to come after it. The fixture keeps one list for a
 * whole test, which lets the tests also check what must hold from one gather to the next: reports
 * made once, the same decor, and still casters told from moving ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "DeviceTestScene.h"
#include "device/DrawList.h"
#include "platform/core/GameObject.h"
#include "platform/render/Shape.h"

namespace ts {
namespace {

class DrawListTest : public DeviceTestScene {
 protected:
  // The reference is to the fixture's one list, which the next Gather refills. A test that
  // compares two gathers must copy the vector or take its size first.
  const DrawList& Gather() {
    list_.Gather(engine_->scenes().loadedScenes());
    return list_;
  }
  DrawList list_;
};

TEST_F(DrawListTest, DrawsShapesOfActiveObjectsSizedByTheirTransform) {
  ASSERT_TRUE(Load(R"([
    {"name": "Crate", "transform": {"position": [1, 2, 3], "scale": [2, 1, 1]},
     "components": [{"class": "Shape", "size": [1, 3, 1], "color": [1, 0, 0, 1]}]},
    {"name": "Lamp", "components": [{"class": "Shape", "shape": "sphere", "emissive": true}]},
    {"name": "Shed", "active": false, "children": [
      {"name": "Roof", "components": [{"class": "Shape"}]}]},
    {"name": "Off", "components": [{"class": "Shape", "enabled": false}]}
  ])"));
  const DrawList& list = Gather();
  // One box is left of three: the roof is switched off through its parent, although it is active
  // itself, and the last shape by its own enabled flag.
  ASSERT_EQ(list.of(ShapeKind::Box).size(), 1u) << "the roof of an inactive shed and a disabled "
                                                   "shape are not drawn";
  ASSERT_EQ(list.of(ShapeKind::Sphere).size(), 1u);
  EXPECT_EQ(list.total(), 2u);
  const ShapeInstance& crate = list.of(ShapeKind::Box)[0];
  EXPECT_EQ(glm::vec3(crate.model[3]), glm::vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(glm::length(glm::vec3(crate.model[0])), 2.0f);  // scale 2 times size 1
  EXPECT_FLOAT_EQ(glm::length(glm::vec3(crate.model[1])), 3.0f);  // scale 1 times size 3
  EXPECT_EQ(crate.color, glm::vec4(1, 0, 0, 1));
  // The flag in the scene reaches the instance as a number, 0 or 1.
  EXPECT_EQ(crate.emissive, 0.0f);
  EXPECT_EQ(list.of(ShapeKind::Sphere)[0].emissive, 1.0f);

  // Follows the scene as it changes, frame by frame.
  scene().FindPath("Shed")->SetActive(true);
  scene().FindPath("Lamp")->SetActive(false);
  // The crate and the roof; the shape that is itself disabled stays out.
  EXPECT_EQ(Gather().of(ShapeKind::Box).size(), 2u);
  EXPECT_TRUE(Gather().of(ShapeKind::Sphere).empty());
}

TEST_F(DrawListTest, AnUnknownShapeIsReportedOnceAndNotDrawn) {
  ASSERT_TRUE(
      Load(R"([{"name": "Pyramid", "components": [{"class": "Shape", "shape": "pyramid"}]}])"));
  // An unknown name is no reason to refuse the scene, as the load above shows; the shape is just
  // missing from the list.
  EXPECT_EQ(Gather().total(), 0u);
  const auto& lines = Log::Lines();
  // SetUp clears the log after starting the engine, so this single line comes from loading or
  // gathering this scene.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Shape on Pyramid: unknown shape \"pyramid\""), std::string::npos)
      << lines[0];
  Gather();
  // Gathering happens every frame, so a report that was repeated would flood the log.
  EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(DrawListTest, BadShapeDataIsRefusedWithWhereItIs) {
  // Unlike an unknown shape name, a size with two numbers in place of three makes the whole scene
  // fail to load, and the message gives the path to the bad value within the JSON.
  EXPECT_FALSE(Load(R"([{"name": "Crate", "components": [{"class": "Shape", "size": [1, 2]}]}])"));
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_NE(Log::Lines().back().find("/objects/0/components/0/size"), std::string::npos)
      << Log::Lines().back();
}

TEST_F(DrawListTest, ActiveSplinesAddTheirTrackAndTakeItAwayWhenSwitchedOff) {
  ASSERT_TRUE(Load(R"([
    {"name": "Main", "components": [{"class": "Spline"}], "children": [
      {"name": "A", "components": [{"class": "SplineControlPoint"}]},
      {"name": "B", "transform": {"position": [0, 0, 20]}, "components": [{"class": "SplineControlPoint"}]}]},
    {"name": "Branch", "components": [{"class": "Spline"}], "children": [
      {"name": "A", "transform": {"position": [0, 0, 10]}, "components": [{"class": "SplineControlPoint"}]},
      {"name": "B", "transform": {"position": [8, 0, 30]}, "components": [{"class": "SplineControlPoint"}]}]}
  ])"));
  // Track is made of box pieces. Only the counts are kept, since each Gather refills the same
  // list.
  const size_t both = Gather().of(ShapeKind::Box).size();
  scene().FindPath("Branch")->SetActive(false);
  const size_t main = Gather().of(ShapeKind::Box).size();
  EXPECT_GT(main, 50u);
  EXPECT_GT(both, main + 50) << "the branch line has track of its own";
  scene().FindPath("Branch")->SetActive(true);
  // Switching a spline off and on must give neither missing nor doubled pieces.
  EXPECT_EQ(Gather().of(ShapeKind::Box).size(), both) << "the same track comes back";
}

TEST_F(DrawListTest, TrackFarOffIsDrawnInItsCoarseFormAndNearTrackAsEver) {
  ASSERT_TRUE(Load(R"([
    {"name": "Main", "components": [{"class": "Spline"}], "children": [
      {"name": "A", "components": [{"class": "SplineControlPoint"}]},
      {"name": "B", "transform": {"position": [0, 0, 400]}, "components": [{"class": "SplineControlPoint"}]}]}
  ])"));
  // A copy, because the filtered gathers below reuse the list.
  const std::vector<ShapeInstance> everyPiece = Gather().of(ShapeKind::Box);
  // Sleepers are the pieces 2.6 m across and 0.25 m along; the coarse form's band is as long as
  // a stretch.
  auto count = [](const std::vector<ShapeInstance>& boxes, float along, float from, float to) {
    // The track runs straight along z, so a piece's z is its distance along the line. Columns 0
    // and 2 of the model give its width and its length. The range includes its start but not its
    // end.
    size_t n = 0;
    for (const ShapeInstance& b : boxes) {
      const float z = b.model[3].z;
      if (std::fabs(glm::length(glm::vec3(b.model[0])) - 2.6f) < 1e-3f &&
          std::fabs(glm::length(glm::vec3(b.model[2])) - along) < 0.05f && z >= from && z < to)
        ++n;
    }
    return n;
  };
  // The coarse form replaces whole stretches, so a band is recognised by having exactly this
  // length.
  const float stretch = TrackLayout::kPieceLength * TrackLayout::kPiecesAStretch;
  EXPECT_EQ(count(everyPiece, stretch, 0, 400), 0u) << "no filter: every sleeper, no band";
  DrawFilter filter;
  // The eye stands over the track at 100 m, so the fine part reaches from about 40 to 160 m. The
  // ranges checked below keep clear of those borders, where a stretch may fall on either side: 45
  // to 155 must be all fine, while beyond 175 and before 25 must be all coarse.
  filter.eye = {0, 5, 100};
  filter.fineTrackWithin = 60;
  list_.Gather(engine_->scenes().loadedScenes(), nullptr, filter);
  const std::vector<ShapeInstance>& drawn = list_.of(ShapeKind::Box);
  // Within 60 m of the eye every sleeper; beyond 60 m and a stretch's reach only bands.
  EXPECT_EQ(count(drawn, 0.25f, 45, 155), count(everyPiece, 0.25f, 45, 155));
  EXPECT_EQ(count(drawn, 0.25f, 175, 400), 0u);
  EXPECT_EQ(count(drawn, 0.25f, 0, 25), 0u);
  EXPECT_GE(count(drawn, stretch, 175, 400), 27u);
  // Beyond swapping sleepers for bands, the filter must bring the whole list to under half its
  // length, or it would not be worth having.
  EXPECT_LT(drawn.size() * 2, everyPiece.size()) << "far less to draw";
  // A track seen from where it is all near is drawn as ever.
  filter.fineTrackWithin = 1000;
  list_.Gather(engine_->scenes().loadedScenes(), nullptr, filter);
  EXPECT_EQ(list_.of(ShapeKind::Box).size(), everyPiece.size());
}

TEST_F(DrawListTest, LeavesOutWhatTheCameraCannotSee) {
  // At 50 m the view is 28.87 m high and about 51.3 m wide to each side, so FarRight at 200 m is
  // well out. Edge has its centre 2 m behind the camera but is 8 m deep, so it reaches 2 m in
  // front of it.
  ASSERT_TRUE(Load(R"([
    {"name": "Ahead", "transform": {"position": [0, 0, 50]}, "components": [{"class": "Shape"}]},
    {"name": "Behind", "transform": {"position": [0, 0, -50]}, "components": [{"class": "Shape"}]},
    {"name": "FarRight", "transform": {"position": [200, 0, 50]}, "components": [{"class": "Shape"}]},
    {"name": "PastTheFarClip", "transform": {"position": [0, 0, 150]}, "components": [{"class": "Shape"}]},
    {"name": "Edge", "transform": {"position": [0, 0, -2]}, "components": [{"class": "Shape", "size": [8, 8, 8]}]},
    {"name": "Mast", "transform": {"position": [0, 29.67, 50]}, "components": [{"class": "Shape", "shape": "capsule", "size": [0.05, 1, 0.05]}]}
  ])"));
  // Looking along +Z from the origin, 60 degrees, 100 m far clip.
  const glm::mat4 viewProjection =
      glm::perspectiveLH_NO(glm::radians(60.0f), 16 / 9.0f, 0.3f, 100.0f) *
      glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  // The mast tells whether the capsule's true reach is used. Its centre is at 29.67 m, so a reach
  // of 1 m brings its foot to 28.67 m, just inside the view's 28.87 m, whereas the half metre of a
  // box would end at 29.17 m and lose it.
  const Frustum view(viewProjection);
  list_.Gather(engine_->scenes().loadedScenes(), &view);
  std::vector<glm::vec3> seen;
  // The boxes are told apart by where they stand, since an instance carries no name.
  for (const ShapeInstance& box : list_.of(ShapeKind::Box)) seen.push_back(box.model[3]);
  // The big box behind the camera still reaches past it into view.
  EXPECT_EQ(seen, (std::vector<glm::vec3>{{0, 0, 50}, {0, 0, -2}}));
  // The view's top edge is 28.87 m up at 50 m; the mast's centre is above it, its foot below.
  ASSERT_EQ(list_.of(ShapeKind::Capsule).size(), 1u) << "a capsule reaches a unit below its centre";
  // Six objects less the mast, which is a capsule.
  EXPECT_EQ(Gather().of(ShapeKind::Box).size(), 5u) << "without a view, everything";
}

// Eight buildings of two solids each and their ground in the city, two pines in the snow, and a
// station that is not decor.
std::string DecorScene() {
  // The ground comes first without a comma, and each building then brings its own comma, so the
  // array needs no trimming at the end.
  std::string city = R"({"name": "Ground", "components": [{"class": "Shape", "shape": "plane"}]})";
  for (int i = 0; i < 8; ++i) {
    // The raw string ends right after "Building", so the number lands inside the name, and the
    // next piece begins with the quote that closes it.
    city += R"(, {"name": "Building)" + std::to_string(i) +
            R"(", "components": [{"class": "Shape"}],
                 "children": [{"name": "Roof", "components": [{"class": "Shape"}]}]})";
  }
  return R"([{"name": "Environment", "children": [
      {"name": "City", "children": [)" +
         city + R"(]},
      {"name": "Snow", "children": [
        {"name": "Pine0", "components": [{"class": "Shape", "shape": "cylinder"}]},
        {"name": "Pine1", "components": [{"class": "Shape", "shape": "cylinder"}]}]}]},
    {"name": "Station", "components": [{"class": "Shape"}]}])";
}

TEST_F(DrawListTest, TheDecorShareKeepsAnEvenSpreadOfTheEnvironmentsSceneryAndAllElse) {
  ASSERT_TRUE(Load(DecorScene()));
  const struct {
    float share;
    size_t decor;  // solids of the decor drawn: two a building, one a pine
  } cases[] = {{1, 18}, {0.5f, 9}, {0.25f, 4}, {0, 0}};
  // At 0.5 four buildings and one pine stay, 4 x 2 + 1 = 9 solids. At 0.25 two buildings stay and
  // no pine, which gives 4. A building is kept or dropped together with its roof.
  for (const auto& c : cases) {
    list_.Gather(engine_->scenes().loadedScenes(), nullptr, {c.share, false});
    EXPECT_EQ(list_.decorDrawn(), c.decor) << c.share;
    EXPECT_EQ(list_.of(ShapeKind::Plane).size(), 1u) << "the ground is never left out";
    // Neither of the two counts as decor, so even a share of 0 leaves both to draw.
    EXPECT_EQ(list_.total(), c.decor + 2) << "the ground and the station always draw";
  }
}

TEST_F(DrawListTest, TheSameDecorIsLeftOutEveryFrame) {
  ASSERT_TRUE(Load(DecorScene()));
  list_.Gather(engine_->scenes().loadedScenes(), nullptr, {0.5f, false});
  // Copied, because the second gather overwrites the list it is compared with.
  const std::vector<ShapeInstance> first = list_.of(ShapeKind::Box);
  list_.Gather(engine_->scenes().loadedScenes(), nullptr, {0.5f, false});
  ASSERT_EQ(list_.of(ShapeKind::Box).size(), first.size());
  // If the choice changed between frames, scenery would flicker while nothing in the scene moved.
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(list_.of(ShapeKind::Box)[i].model, first[i].model) << i;
  }
}

TEST_F(DrawListTest, KeepsDecorSpreadsTheShareEvenly) {
  const struct {
    float share;
    const char* kept;  // of the first eight items
  } cases[] = {{1, "11111111"}, {0.5f, "01010101"}, {0.25f, "00010001"},
               {0, "00000000"}, {-1, "00000000"},   {2, "11111111"}};
  // The kept items are the last of each group: a quarter keeps items 3 and 7, so a short row of
  // two items keeps none. Shares below 0 or above 1 act like 0 and 1.
  for (const auto& c : cases) {
    std::string kept;
    for (int i = 0; i < 8; ++i) kept += DrawList::KeepsDecor(i, c.share) ? '1' : '0';
    EXPECT_EQ(kept, c.kept) << c.share;
  }
}

TEST_F(DrawListTest, AShadowPassTakesOnlyTheShapesThatCastShadows) {
  ASSERT_TRUE(Load(R"([
    {"name": "Crate", "components": [{"class": "Shape"}]},
    {"name": "Glass", "components": [{"class": "Shape", "castShadow": false}]}
  ])"));
  // The filter's second value asks for casters only. The glass is left out of the shadow pass but
  // is back in the ordinary gather below.
  list_.Gather(engine_->scenes().loadedScenes(), nullptr, {1, true});
  EXPECT_EQ(list_.total(), 1u);
  list_.Gather(engine_->scenes().loadedScenes(), nullptr, {1, false});
  EXPECT_EQ(list_.total(), 2u);
}

TEST_F(DrawListTest, AShadowPassListsWhatMovedApartAndCountsOnlyChangesToWhatStandsStill) {
  ASSERT_TRUE(Load(R"([
    {"name": "Post", "components": [{"class": "Shape"}]},
    {"name": "Lamp", "components": [{"class": "Shape", "shape": "sphere"}]},
    {"name": "Cart", "transform": {"position": [5, 0, 0]}, "components": [{"class": "Shape"}]}
  ])"));
  // The box reaches 50 m from the origin on every axis and holds all that this scene contains, so
  // no change in the lists comes from culling.
  const Frustum sun(glm::orthoLH_NO(-50.0f, 50.0f, -50.0f, 50.0f, -50.0f, 50.0f));
  // This form of Gather fills two lists: the fixture's own with the casters that have stood still
  // so far, and this one with those that have moved.
  DrawList movers;
  // The revision returned stands for the state of the still casters; as long as it stays equal,
  // nothing among them has changed. Passing false keeps watching for changes but lists no still
  // caster.
  const auto gather = [&](bool keepStill) {
    list_.Gather(engine_->scenes().loadedScenes(), sun, {1, true, keepStill}, movers);
    return list_.stillRevision();
  };
  const unsigned long long found = gather(true);
  EXPECT_EQ(list_.total(), 3u);
  EXPECT_EQ(movers.total(), 0u) << "nothing has moved yet";
  EXPECT_EQ(gather(true), found) << "nothing changed";

  GameObject* cart = scene().FindPath("Cart");
  cart->transform()->SetPosition({6, 0, 0});
  const unsigned long long cartMoved = gather(true);
  EXPECT_NE(cartMoved, found) << "the cart left the still casters";
  // Only the post is left among the still boxes, and the cart appears once, in the other list at
  // its new place.
  EXPECT_EQ(list_.of(ShapeKind::Box).size(), 1u);
  ASSERT_EQ(movers.of(ShapeKind::Box).size(), 1u);
  EXPECT_EQ(glm::vec3(movers.of(ShapeKind::Box)[0].model[3]), glm::vec3(6, 0, 0));
  // A caster that has moved once is not taken back when it stops. Otherwise each stop and start
  // would change the still casters again.
  EXPECT_EQ(gather(true), cartMoved) << "standing again, it stays with the moving ones";
  EXPECT_EQ(movers.total(), 1u);
  cart->transform()->SetPosition({7, 0, 0});
  EXPECT_EQ(gather(false), cartMoved) << "its moves change nothing that stands still";
  EXPECT_EQ(list_.total(), 0u) << "the still casters only watched";
  EXPECT_EQ(movers.total(), 1u);

  // A caster switched off and on again casts with the moving ones from then on.
  scene().FindPath("Lamp")->SetActive(false);
  const unsigned long long lampOff = gather(true);
  // The lamp was still until now, so its going is a change to the still casters, unlike the cart's
  // last move.
  EXPECT_NE(lampOff, cartMoved);
  scene().FindPath("Lamp")->SetActive(true);
  // The revision holds although the lamp is back, because it returns among the moving casters and
  // leaves the still ones as they were.
  EXPECT_EQ(gather(true), lampOff);
  EXPECT_EQ(movers.of(ShapeKind::Sphere).size(), 1u);

  // A new walk of the scene (an object came) keeps what moves among the moving ones.
  scene().CreateObject("Shed")->AddComponent<Shape>();
  EXPECT_NE(gather(true), lampOff) << "the shed is a new still caster";
  // The cart and the lamp have not changed since the last gather, yet they stay in this list, so
  // what is known of them must outlive the new walk.
  EXPECT_EQ(movers.total(), 2u) << "the cart and the lamp";
  EXPECT_EQ(list_.total(), 2u) << "the post and the shed";
}

TEST_F(DrawListTest, AShapeAddedAfterAGatherShowsInTheNext) {
  ASSERT_TRUE(Load(R"([{"name": "Crate", "components": [{"class": "Shape"}]}])"));
  ASSERT_EQ(Gather().total(), 1u);
  GameObject* lamp = scene().CreateObject("Lamp");
  // The kind is set after the component has been added but before the next Gather, which is when
  // the list must know it.
  lamp->AddComponent<Shape>()->shape = "sphere";
  EXPECT_EQ(Gather().of(ShapeKind::Sphere).size(), 1u) << "the list is found again";
  GameObject* post = scene().CreateObject("Post");
  // The crate and the lamp. Creating the bare post must not disturb what was already found.
  EXPECT_EQ(Gather().total(), 2u) << "an object with no shape adds nothing";
  post->AddComponent<Shape>();
  // A shape with no kind named is a box, so the post joins the crate. It must be noticed even
  // though the object itself was already there at the gather before.
  EXPECT_EQ(Gather().of(ShapeKind::Box).size(), 2u) << "nor until a shape is added to it";
}

TEST_F(DrawListTest, SortsOpaqueRunsBySurfaceFrontToBackThenTranslucentRunsInTheirOrder) {
  ASSERT_TRUE(Load(R"([
    {"name": "FarTiles", "transform": {"position": [0, 0, 30]}, "components": [{"class": "Shape", "material": "tiles"}]},
    {"name": "Far", "transform": {"position": [0, 0, 20]}, "components": [{"class": "Shape"}]},
    {"name": "Drop2", "transform": {"position": [0, 0, 1]}, "components": [{"class": "Shape", "color": [1, 1, 1, 0.5]}]},
    {"name": "Near", "transform": {"position": [0, 0, 5]}, "components": [{"class": "Shape"}]},
    {"name": "Drop1", "transform": {"position": [0, 0, 9]}, "components": [{"class": "Shape", "color": [1, 1, 1, 0.5]}]},
    {"name": "NearTiles", "transform": {"position": [0, 0, 10]}, "components": [{"class": "Shape", "material": "tiles"}]},
    {"name": "Odd", "transform": {"position": [0, 0, 3]}, "components": [{"class": "Shape", "material": "marble"}]}
  ])"));
  EXPECT_NE(Log::Lines().back().find("Shape on Odd: unknown material \"marble\""),
            std::string::npos);
  Gather();
  // The eye is at the origin and everything stands on the z axis, so each z is also the distance
  // to sort by.
  list_.SortForDrawing(glm::vec3(0));
  std::vector<float> order;
  for (const ShapeInstance& box : list_.of(ShapeKind::Box)) order.push_back(box.model[3].z);
  // Plain (the unknown material among them) near to far, paved near to far, then the drops as
  // the scene has them.
  EXPECT_EQ(order, (std::vector<float>{3, 5, 20, 10, 30, 1, 9}));
  const std::vector<DrawRun>& runs = list_.runs(ShapeKind::Box);
  // The runs cover the seven boxes without a gap: three plain, two paved and two drops, so the
  // drops begin at index 5. They stay as 1, 9, in the scene's order, and are not sorted by
  // distance.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(!runs[0].translucent && runs[0].surface == Surface::Plain && runs[0].count == 3);
  EXPECT_TRUE(!runs[1].translucent && runs[1].surface == Surface::Tiles && runs[1].count == 2);
  EXPECT_TRUE(runs[2].translucent && runs[2].first == 5 && runs[2].count == 2);
}

// The shadowed shader's lookup is the dearest part of a pixel; a solid wholly outside the shadow
// picture (its lookup margin included) is lit throughout and goes into runs drawn without it.
TEST_F(DrawListTest, SolidsWhollyOutsideTheShadowPictureGoInSunlitRunsOfTheirOwn) {
  ASSERT_TRUE(Load(R"([
    {"name": "Inside", "transform": {"position": [0, 0, 5]}, "components": [{"class": "Shape"}]},
    {"name": "Beyond", "transform": {"position": [0, 0, 30]}, "components": [{"class": "Shape"}]},
    {"name": "JustOut", "transform": {"position": [0, 0, 12.5]}, "components": [{"class": "Shape"}]},
    {"name": "Touching", "transform": {"position": [0, 0, 12]}, "components": [{"class": "Shape"}]}
  ])"));
  Gather();
  // A picture of the box from -10 to 10 on every axis; a unit box's bound reaches 1.73 m, and the
  // margin 0.5 m beyond it.
  const Frustum picture(glm::orthoLH_NO(-10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 10.0f));
  // The limit is 10 + 0.5 = 10.5 m. The box at 12 m reaches in to 12 - 1.73 = 10.27 m and still
  // needs the lookup, while the one at 12.5 m ends at 10.77 m and is sunlit.
  list_.SortForDrawing(glm::vec3(0), &picture, 0.5f);
  const std::vector<DrawRun>& runs = list_.runs(ShapeKind::Box);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FALSE(runs[0].sunlit);
  EXPECT_TRUE(runs[1].sunlit);
  std::vector<float> order;
  for (const ShapeInstance& box : list_.of(ShapeKind::Box)) order.push_back(box.model[3].z);
  // The shadowed run comes first, and each run goes from near to far. Here that equals plain order
  // by distance, so the counts are what show where the cut falls.
  EXPECT_EQ(order, (std::vector<float>{5, 12, 12.5f, 30}));
  EXPECT_EQ(runs[0].count, 2u);
  // Without a picture nothing is sunlit: one run, near to far.
  list_.SortForDrawing(glm::vec3(0));
  // The same gathered list is sorted again without a new Gather, and the cut made by the first
  // sort must not remain.
  ASSERT_EQ(list_.runs(ShapeKind::Box).size(), 1u);
  EXPECT_FALSE(list_.runs(ShapeKind::Box)[0].sunlit);
}

TEST_F(DrawListTest, SpheresGoInRunsByTheirLevelOfDetailForHowFarOffTheyAreForTheirSize) {
  ASSERT_TRUE(Load(R"([
    {"name": "Head", "transform": {"position": [0, 0, 30]}, "components": [{"class": "Shape", "shape": "sphere"}]},
    {"name": "Crown", "transform": {"position": [0, 0, 60]}, "components": [{"class": "Shape", "shape": "sphere", "size": [5, 5, 5]}]},
    {"name": "FarHead", "transform": {"position": [0, 0, 60]}, "components": [{"class": "Shape", "shape": "sphere"}]},
    {"name": "NearHead", "transform": {"position": [0, 0, 5]}, "components": [{"class": "Shape", "shape": "sphere"}]},
    {"name": "Flake", "transform": {"position": [0, 0, 200]}, "components": [{"class": "Shape", "shape": "sphere", "color": [1, 1, 1, 0.9]}]},
    {"name": "FarthestHead", "transform": {"position": [0, 0, 200]}, "components": [{"class": "Shape", "shape": "sphere"}]},
    {"name": "FarBox", "transform": {"position": [0, 0, 900]}, "components": [{"class": "Shape"}]}
  ])"));
  // Two spheres stand at 60 m to show that size matters: the crown is 60 / 5 = 12 sizes off, just
  // within the first limit, while the head is 60 sizes off, past 40, and gets level 2. At 200 m a
  // head is beyond 120 and gets the coarsest.
  Gather();
  list_.SortForDrawing(glm::vec3(0));
  // Finer within 12 sizes, then 40, then 120, coarsest beyond: a 1 m head is at level 1 at 30 m,
  // a 5 m crown still at level 0 at 60 m; a translucent flake far off as coarse as a head there.
  struct Run {
    bool translucent;
    int detail;
    std::vector<float> at;
  };
  const std::vector<Run> expected = {
      {false, 0, {5, 60}}, {false, 1, {30}}, {false, 2, {60}}, {false, 3, {200}}, {true, 3, {200}}};
  const std::vector<DrawRun>& spheres = list_.runs(ShapeKind::Sphere);
  // The number of runs must match before the loop indexes both lists with r.
  ASSERT_EQ(spheres.size(), expected.size());
  for (size_t r = 0; r < expected.size(); ++r) {
    SCOPED_TRACE("run " + std::to_string(r));
    EXPECT_EQ(spheres[r].translucent, expected[r].translucent);
    EXPECT_EQ(spheres[r].detail, expected[r].detail);
    std::vector<float> at;
    // A run is a first index and a count into the sorted list of its kind, which is how its
    // members are found again here.
    for (size_t i = spheres[r].first; i < spheres[r].first + spheres[r].count; ++i) {
      at.push_back(list_.of(ShapeKind::Sphere)[i].model[3].z);
    }
    EXPECT_EQ(at, expected[r].at);
  }
  ASSERT_EQ(list_.runs(ShapeKind::Box).size(), 1u);
  // Even 900 m away the box stays at level 0, so distance never splits the boxes into further
  // runs.
  EXPECT_EQ(list_.runs(ShapeKind::Box)[0].detail, 0) << "boxes have one form";
}

}  // namespace
}  // namespace ts
