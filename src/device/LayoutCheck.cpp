/*
 * Flattens what the loaded scenes show into one list of elements in drawing order, then reads that
 * list to find texts and controls that do not fit, run off the screen or are covered. Each screen
 * size is a round of its own: CheckScreen sets the canvas size, Collect refills elements_ and
 * Judge walks it. An element's index is its depth, a higher one lying on top, so the collecting
 * steps must run in the order the window paints. The judging methods only read elements_, and
 * Judge asks Hidden first to leave out what cannot be seen.
 */
#include "device/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "device/AdvertPainter.h"
#include "device/KeyboardControls.h"
#include "device/ReferenceHeight.h"
#include "device/TextMeasure.h"
#include "device/UiPainter.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"

namespace ts {

namespace {

using Rect = RectTransform::Rect;

// Half a pixel either way is rounding, not a fault.
constexpr float kSlack = 0.5f;
// An element at least this opaque hides what it covers; one this faint is not seen at all.
constexpr float kOpaque = 0.95f;
constexpr float kFaint = 0.02f;

// Rects that do not meet give a negative size: 0..10 and 20..30 make min 20 and max 10. Test with
// Overlaps before using the result.
Rect Overlap(const Rect& a, const Rect& b) {
  return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

// Both axes must share more than the slack, so rects that only touch do not overlap, and the
// negative size of two that lie apart fails the same test.
bool Overlaps(const Rect& a, const Rect& b) {
  const glm::vec2 size = Overlap(a, b).size();
  return size.x > kSlack && size.y > kSlack;
}

// The slack loosens all four sides, so `inner` may stick out by half a pixel, and equal rects
// contain each other.
bool Contains(const Rect& outer, const Rect& inner) {
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// std::round takes halves away from zero before %.0f prints, so 48.5 reads as 49.
std::string Size(glm::vec2 size) {
  char text[48];
  std::snprintf(text, sizeof text, "%.0fx%.0f", std::round(size.x), std::round(size.y));
  return text;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The canvas's child that `object` lies in: the panel a report names.
std::string PanelOf(const GameObject& object, const GameObject& canvasObject) {
  // Climbs until the parent is the canvas or there is no parent. The canvas object itself never
  // meets the first case and is named by its own path.
  const GameObject* at = &object;
  while (at->parent() != nullptr && at->parent() != &canvasObject) at = at->parent();
  return at->parent() == &canvasObject ? at->path() : canvasObject.path();
}

// One enabled component of the four is enough; a slider must be interactable as well.
bool IsControl(const GameObject& object) {
  if (const Button* b = object.GetComponent<Button>(); b && b->enabled()) return true;
  if (const Slider* s = object.GetComponent<Slider>(); s && s->enabled() && s->interactable)
    return true;
  if (const PointerEvents* p = object.GetComponent<PointerEvents>(); p && p->enabled()) return true;
  const Joystick* j = object.GetComponent<Joystick>();
  return j && j->enabled();
}

}  // namespace

// The widths follow from the height of 720: 720 x 16/9 = 1280, 720 x 19.5/9 = 1560, 720 x 4/3 =
// 960. The list is built on the first call and lives on, so the reference stays valid.
const std::vector<LayoutCheck::Screen>& LayoutCheck::Screens() {
  static const std::vector<Screen> screens{{"16:9", {1280, kReferenceHeight}},
                                           {"19.5:9", {1560, kReferenceHeight}},
                                           {"4:3", {960, kReferenceHeight}}};
  return screens;
}

std::vector<std::string> LayoutCheck::Check(Engine& engine, bool help) {
  return Check(engine, help, Screens());
}

std::vector<std::string> LayoutCheck::Check(Engine& engine, bool help,
                                            const std::vector<Screen>& screens) {
  // The screen size is static in Canvas and outlives this call, so it is noted before CheckScreen
  // overwrites it.
  const glm::vec2 was = Canvas::screenSize();
  std::vector<std::string> faults;
  for (const Screen& screen : screens) {
    // The returned vector is a temporary that lives until the loop ends, so its strings can be
    // moved out.
    for (std::string& fault : CheckScreen(engine, screen, help)) faults.push_back(std::move(fault));
  }
  Canvas::SetScreenSize(was);
  return faults;
}

std::vector<std::string> LayoutCheck::CheckScreen(Engine& engine, const Screen& screen, bool help) {
  // Must come before Collect: CollectWidgets compares each rect with Canvas::screenSize() to tell
  // which fill the screen.
  Canvas::SetScreenSize(screen.points);
  Collect(engine, screen.points, help);
  std::vector<std::string> faults;
  Judge(screen, faults);
  return faults;
}

// ---- What is drawn, in the order it is drawn ---------------------------------------------------

void LayoutCheck::Collect(Engine& engine, glm::vec2 screen, bool help) {
  // The list survives between calls, and boxes and font sizes belong to one screen, so each round
  // starts empty.
  elements_.clear();
  std::vector<const Canvas*> canvases;
  for (Scene* scene : engine.scenes().loadedScenes()) {
    for (const auto& object : scene->objects()) {
      if (const Canvas* canvas = object->GetComponent<Canvas>()) canvases.push_back(canvas);
    }
  }
  // Whatever order the canvases have after this call becomes the depth order of their elements.
  UiPainter::KeepDrawnCanvases(canvases);
  for (const Canvas* canvas : canvases) {
    const GameObject& root = *canvas->gameObject();
    CollectWidgets(root, root, canvas->scaleFactor());
  }
  // These lie over every canvas, so they are appended last. The card then hides the widgets it
  // contains, and the help's shade, added after it, hides the card in turn.
  CollectToasts(screen);
  CollectBanners(screen);
  if (AdNetwork::ShowingAny()) CollectCard(screen);
  if (help) CollectHelp(screen);
}

// Adds an object before its children, and the children by index, so a child always lies over its
// parent. An inactive object returns at once and takes its whole subtree with it; one without a
// rect adds nothing itself, but its children are still visited.
void LayoutCheck::CollectWidgets(const GameObject& object, const GameObject& canvasObject,
                                 float scale) {
  if (!object.activeSelf()) return;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  Element base;
  base.name = object.path();
  base.panel = PanelOf(object, canvasObject);
  base.object = &object;
  if (rect != nullptr) {
    base.box = base.area = rect->ScreenRect();
    // Asks whether the box contains the screen, so a backdrop larger than the screen counts too.
    base.wholeScreen = Contains(base.box, {{0, 0}, Canvas::screenSize()});
  }
  const Image* image = object.GetComponent<Image>();
  const Slider* slider = object.GetComponent<Slider>();
  // An image and a slider on the same object make one element, not two.
  if (rect != nullptr && ((image && image->enabled()) || (slider && slider->enabled()))) {
    Element e = base;
    e.control = IsControl(object);
    e.takesTaps = e.control || (image && image->enabled() && image->raycastTarget);
    // A slider without an enabled image counts as fully opaque.
    e.alpha = image && image->enabled() ? UiPainter::DrawnColor(object, image->color).a : 1;
    if (slider && slider->enabled()) {
      e.slider = true;
      e.thumb = UiPainter::SliderThumb(*slider, e.box);
    }
    elements_.push_back(std::move(e));
  }
  for (const Text* label : object.GetComponents<Text>()) {
    if (rect == nullptr || !label->enabled() || label->text.empty()) continue;
    Element e = base;
    e.kind = Kind::Text;
    e.alpha = label->color.a;
    e.text = label->text;
    e.pixelSize = UiPainter::LabelPixelSize(*label, scale);
    // Measured at the size DrawnSize gives, while a report names the label's own pixel size.
    AddText(std::move(e), measure_.Measure(label->text, TextMeasure::DrawnSize(e.pixelSize)));
  }
  for (int i = 0; i < object.childCount(); ++i)
    CollectWidgets(*object.child(i), canvasObject, scale);
}

// Finishes a copy of its owner's element: the box stays the room the text was given, and the area
// shrinks to its ink. wholeScreen is cleared because a label on a backdrop would otherwise pass
// for a layer in LayerBetween. Callers that place a text differently correct the area through
// elements_.back() straight afterwards.
void LayoutCheck::AddText(Element element, glm::vec2 extent) {
  element.kind = Kind::Text;
  element.extent = extent;
  element.area = UiPainter::LabelInk(element.box, extent);
  element.wholeScreen = false;
  elements_.push_back(std::move(element));
}

void LayoutCheck::CollectToasts(glm::vec2 screen) {
  const float scale = PointScale(screen.y);
  const int size = UiPainter::ToastPixelSize(scale);
  const glm::vec2 pad = UiPainter::CaptionPad(size);
  float bottom = -1;
  const auto showing = Toast::Showing();
  // Walked from the back, so the last toast in the list is placed first and lies lowest in the
  // element order.
  for (auto it = showing.rbegin(); it != showing.rend(); ++it) {
    const glm::vec2 extent = measure_.Measure(it->text, size);
    const glm::vec2 at = UiPainter::ToastAt(screen, scale, extent, bottom);
    Element band;
    band.name = "the toast " + Quoted(it->text);
    band.panel = "the toasts";
    band.box = band.area = {at - pad, at + extent + pad};
    // Between kFaint and kOpaque: the band can cut a text or control under it, but never hides
    // one.
    band.alpha = 0.55f;
    elements_.push_back(band);
    band.text = it->text;
    band.pixelSize = size;
    AddText(band, extent);
  }
}

void LayoutCheck::CollectBanners(glm::vec2 screen) {
  for (const BannerView* banner : AdNetwork::Banners()) {
    if (!banner->visible()) continue;
    const AdvertPainter::Box box =
        AdvertPainter::BannerArea(banner->size(), banner->position(), glm::ivec2(screen));
    Element e;
    // The kind decides how the judging treats it: a banner is never judged itself, only looked for
    // over other elements.
    e.kind = Kind::Banner;
    e.name = banner->size().isMediumRectangle() ? "the medium rectangle" : "the standard banner";
    e.panel = "the advert layer";
    e.box = e.area = {box.min, box.max};
    e.takesTaps = true;
    elements_.push_back(std::move(e));
  }
}

void LayoutCheck::CollectCard(glm::vec2 screen) {
  Element card;
  card.name = "the advert card";
  card.panel = "the advert layer";
  card.box = card.area = {{0, 0}, screen};
  // The alpha keeps its default of 1, so the card is opaque and hides every element before it that
  // lies within the screen.
  card.takesTaps = card.wholeScreen = true;
  elements_.push_back(card);
  const AdvertPainter::Box close = AdvertPainter::CloseControl(glm::ivec2(screen));
  Element button = card;
  button.name = "the advert card's close control";
  button.box = button.area = {close.min, close.max};
  // The copy of the card becomes a control, which holds it to the 48-point minimum in JudgeSizes.
  button.control = true;
  button.wholeScreen = false;
  elements_.push_back(button);
  // The title in its band across the screen; off its middle is a fault of its own.
  Element title = card;
  title.wholeScreen = false;
  title.text = AdvertPainter::CardTitleText(static_cast<int>(AdNetwork::showingKind()));
  title.name = "the advert card's title";
  title.pixelSize = AdvertPainter::CardTitlePixelSize(glm::ivec2(screen));
  const glm::vec2 extent = measure_.Measure(title.text, title.pixelSize);
  const AdvertPainter::Box at = AdvertPainter::CardTitle(glm::ivec2(screen), extent);
  // As wide as the screen, so the box's middle is the screen's middle and JudgeSizes can compare
  // the title with it.
  title.box = {{0, at.min.y}, {screen.x, at.max.y}};
  AddText(title, extent);
  // AddText has placed the ink as for a label; the position from CardTitle replaces it, so the
  // centring test measures where the title really goes.
  elements_.back().area = {at.min, at.max};
}

void LayoutCheck::CollectHelp(glm::vec2 screen) {
  const float scale = PointScale(screen.y);
  const int size = UiPainter::KeysPixelSize(scale);
  const auto& help = KeyboardControls::Help();
  float widest = 0;
  // Only the descriptions set the panel's width. The keys are held to their fixed column in the
  // loop below.
  for (const auto& entry : help) widest = std::max(widest, measure_.Measure(entry.does, size).x);
  const UiPainter::KeysLayout layout = UiPainter::KeysPanel(screen, scale, help.size(), widest);
  Element shade;
  shade.name = "the keys' help";
  shade.panel = "the keys' help";
  shade.box = shade.area = {{0, 0}, screen};
  // Just reaches kOpaque, so the shade hides what lies under it instead of clashing with it.
  shade.alpha = 0.95f;
  shade.wholeScreen = true;
  elements_.push_back(shade);
  Element panel = shade;
  panel.box = panel.area = layout.panel;
  panel.wholeScreen = false;
  elements_.push_back(panel);
  // Each line in its column: the keys up to the second column, what they do up to the edge.
  const Rect p = layout.panel;
  // Each entry steps down before it is placed, so the first line starts one and a half lines below
  // the panel's top: with lines of 20, at 30.
  float top = p.min.y + layout.line * 0.5f;
  for (const auto& entry : help) {
    top += layout.line;
    const glm::vec2 keysAt{p.min.x + layout.inset, top};
    const glm::vec2 doesAt{p.min.x + layout.keysColumn, top};
    // Each text carries the right edge it may reach, so one too wide for its column is reported as
    // larger than its box.
    for (const auto& [text, at, right] :
         {std::tuple{std::string(entry.keys), keysAt, doesAt.x},
          std::tuple{std::string(entry.does), doesAt, p.max.x - layout.inset}}) {
      Element line = shade;
      line.name = "the keys' help line " + Quoted(text);
      line.text = text;
      line.pixelSize = size;
      line.box = {at, {right, at.y + layout.line}};
      const glm::vec2 extent = measure_.Measure(text, size);
      AddText(line, extent);
      // Drawn from its top left, not centred.
      elements_.back().area = {at, at + extent};
      elements_.back().centred = false;
    }
  }
}

// ---- Judging -----------------------------------------------------------------------------------

bool LayoutCheck::Within(size_t inner, size_t outer) const {
  // An object counts as within itself, so a label is within the image on its own object. Toasts,
  // banners, the card and the help have no object and are never within anything, nor anything
  // within them.
  const GameObject* o = elements_[outer].object;
  if (o == nullptr) return false;
  for (const GameObject* at = elements_[inner].object; at != nullptr; at = at->parent()) {
    if (at == o) return true;
  }
  return false;
}

// One later picture must cover the whole area alone; two that cover half each hide nothing. The
// element's own descendants are skipped, since an icon on a button is part of the button. For a
// text only the ink has to be covered.
bool LayoutCheck::Hidden(size_t i) const {
  const Element& e = elements_[i];
  for (size_t j = i + 1; j < elements_.size(); ++j) {
    const Element& over = elements_[j];
    // A banner over a control is a fault, not a cover.
    if (over.kind != Kind::Picture || Within(j, i)) continue;
    if (over.alpha >= kOpaque && Contains(over.box, e.area)) return true;
  }
  return false;
}

void LayoutCheck::Judge(const Screen& screen, std::vector<std::string>& faults) const {
  const std::string at = "at " + screen.name + " (" + Size(screen.points) + "): ";
  for (size_t i = 0; i < elements_.size(); ++i) {
    const Element& e = elements_[i];
    if (e.kind == Kind::Banner || Hidden(i)) continue;
    // The judging methods write only what is wrong; the screen, element and panel are put in front
    // below.
    std::vector<std::string> out;
    if (e.kind == Kind::Picture && !e.control) {
      // A picture is the scene's own business, but a banner must not sit on it.
      if (!e.wholeScreen && e.alpha >= kFaint) JudgeBanners(i, out);
    } else {
      JudgeSizes(e, screen, out);
      JudgeCovers(i, out);
      if (e.kind == Kind::Text) JudgeTextBed(i, out);
    }
    for (const std::string& what : out) {
      faults.push_back(at + e.name + " (panel " + e.panel + "): " + what);
    }
  }
}

void LayoutCheck::JudgeSizes(const Element& e, const Screen& screen,
                             std::vector<std::string>& out) const {
  // With insets of 40 left and right, a screen 1560 wide leaves 40 to 1520.
  const Rect whole{glm::vec2(screen.insets.x, screen.insets.y),
                   screen.points - glm::vec2(screen.insets.z, screen.insets.w)};
  if (e.kind == Kind::Text) {
    const glm::vec2 box = e.box.size();
    if (e.extent.x > box.x + kSlack || e.extent.y > box.y + kSlack) {
      out.push_back("text " + Quoted(e.text) + " is " + Size(e.extent) + " at " +
                    std::to_string(e.pixelSize) + " px, larger than its box " + Size(box));
    }
    if (!Contains(whole, e.area))
      out.push_back("text " + Quoted(e.text) + " runs off the screen's safe area");
    // Labels are drawn centred in their boxes; one placed by hand must be too.
    const float off = e.area.center().x - e.box.center().x;
    // The offset is signed: a negative number in the report means left of the middle.
    if (e.centred && std::fabs(off) > 1) {
      out.push_back("text " + Quoted(e.text) + " is " + std::to_string(std::lround(off)) +
                    " px off its box's middle");
    }
    // What follows is for controls alone; a text has no smallest size.
    return;
  }
  if (!Contains(whole, e.box)) out.push_back("control runs off the screen's safe area");
  const glm::vec2 size = e.box.size();
  // With the slack the limit is 47.5, so 47.6 passes and 47.4 is reported, as 47.
  if (size.x < kSmallestControl - kSlack || size.y < kSmallestControl - kSlack) {
    out.push_back("control is " + Size(size) + ", smaller than 48x48 points");
  }
  const glm::vec2 thumb = e.thumb.size();
  if (e.slider && (thumb.x < kSmallestControl - kSlack || thumb.y < kSmallestControl - kSlack)) {
    out.push_back("slider thumb is " + Size(thumb) + ", smaller than 48x48 points");
  }
}

// Later elements over this one: a banner over any of it, another element over part of it, another
// text over any of it with nothing opaque between.
void LayoutCheck::JudgeCovers(size_t i, std::vector<std::string>& out) const {
  const Element& e = elements_[i];
  for (size_t j = i + 1; j < elements_.size(); ++j) {
    const Element& over = elements_[j];
    if (Within(j, i) || !Overlaps(over.area, e.area)) continue;
    // An element too faint to see still counts when it takes taps, because it would catch presses
    // meant for what lies under it.
    if (over.kind != Kind::Banner && over.alpha < kFaint && !over.takesTaps) continue;
    const std::string what = e.kind == Kind::Text ? "text " + Quoted(e.text) : "control";
    const std::string overlap = " (" + Size(Overlap(over.area, e.area).size()) + ")";
    if (over.kind == Kind::Banner) {
      out.push_back(what + " is under " + over.name + overlap);
    } else if (over.kind == Kind::Text && e.kind == Kind::Text) {
      const Rect both = Overlap(over.area, e.area);
      bool screened = false;
      // The picture between need only cover the part the two texts share, not the whole lower
      // text.
      for (size_t k = i + 1; k < j && !screened; ++k) {
        const Element& between = elements_[k];
        screened = between.kind != Kind::Text && between.alpha >= kOpaque &&
                   Contains(between.box, both) && !Within(k, i);
      }
      if (!screened) out.push_back(what + " has " + over.name + " printed over it" + overlap);
    } else if (!Contains(over.area, e.area)) {
      // Reached only for a partial cover. An opaque picture over the whole element made Judge skip
      // it already, and a translucent one over the whole is taken as dimming.
      out.push_back(what + " is cut by " + over.name + overlap);
    }
  }
}

// For pictures that are not controls; texts and controls get their banner faults from JudgeCovers.
void LayoutCheck::JudgeBanners(size_t i, std::vector<std::string>& out) const {
  const Element& e = elements_[i];
  for (size_t j = i + 1; j < elements_.size(); ++j) {
    const Element& banner = elements_[j];
    if (banner.kind != Kind::Banner || !Overlaps(banner.area, e.area)) continue;
    out.push_back("picture is under " + banner.name + " (" +
                  Size(Overlap(banner.area, e.area).size()) + ")");
  }
}

// Whether a layer over the whole screen lies between `under` and `over`: what is under it is
// another panel's, seen through its dimming.
bool LayoutCheck::LayerBetween(size_t under, size_t over) const {
  // Even a slight dimming separates panels, but a layer inside `under` belongs to the same panel
  // and does not.
  for (size_t k = under + 1; k < over; ++k) {
    if (elements_[k].wholeScreen && !Within(k, under) && elements_[k].alpha >= kFaint) return true;
  }
  return false;
}

// What a text is drawn on: a picture under it (not its own, not a backdrop) must take all of it.
void LayoutCheck::JudgeTextBed(size_t i, std::vector<std::string>& out) const {
  const Element& e = elements_[i];
  // Looks down the list, where JudgeCovers looks up: the beds are the elements drawn before the
  // text.
  for (size_t k = 0; k < i; ++k) {
    const Element& under = elements_[k];
    if (under.kind != Kind::Picture || under.alpha < kFaint || Within(i, k)) continue;
    if (Hidden(k) || LayerBetween(k, i)) continue;
    // Only a text that crosses the picture's edge is reported: ink from 100 to 200 over a picture
    // from 150 to 400 lies on it for 50.
    if (!Overlaps(under.area, e.area) || Contains(under.area, e.area)) continue;
    out.push_back("text " + Quoted(e.text) + " lies half on " + under.name + " (" +
                  Size(Overlap(under.area, e.area).size()) + ")");
  }
}

}  // namespace ts
