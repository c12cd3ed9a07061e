/*
 * Paints the flat layer of a frame: labels outside the canvases, the canvases with their images,
 * sliders and labels, the focus ring, the toasts and the keys help. Draw is the way in, and its
 * order of calls is the stacking order. The widgets come from lists that FindWidgets keeps between
 * frames and gathers anew when the scenes' contents change; what is switched off is skipped at
 * drawing time. Places and sizes are worked out in small functions apart from the drawing, in
 * screen pixels with y running down.
 */
#include "device/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "device/GlyphCache.h"
#include "device/KeyboardControls.h"
#include "device/ReferenceHeight.h"
#include "device/UiRenderer.h"
#include "device/VectorIcon.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"

namespace ts {

namespace {

const glm::vec4 kShade{0, 0, 0, 0.55f};
const glm::vec4 kHelpShade{0, 0, 0, 0.95f};
const glm::vec4 kTrack{0.1f, 0.1f, 0.12f, 0.8f};
const glm::vec4 kTrackFill{0.25f, 0.65f, 0.95f, 0.9f};
const glm::vec4 kThumb{0.95f, 0.95f, 0.95f, 1};
const glm::vec4 kThumbHeld{1, 0.85f, 0.3f, 1};
const glm::vec4 kGrip{0.25f, 0.27f, 0.32f, 1};
constexpr float kMargin = 16;
constexpr float kPi = 3.14159265358979f;
// Slices in a full turn, 5 degrees each. Nine of them make 45 degrees, so a full square keeps its
// corners.
constexpr int kRadialSteps = 72;

const glm::vec4 kFocusBand{1, 0.8f, 0.15f, 1};
const glm::vec4 kFocusEdge{0, 0, 0, 0.85f};
// Widths in reference pixels: the ring's bright band, its dark edges, its gap from the button.
constexpr float kFocusBandWidth = 6, kFocusEdgeWidth = 2, kFocusGap = 3;

// A frame `width` thick just inside `min`..`max`.
void Frame(UiRenderer& ui, glm::vec2 min, glm::vec2 max, float width, glm::vec4 color) {
  // Top and bottom run the full width and the sides fit between them, so a see-through colour is
  // not blended twice at the corners.
  ui.Rect(min, {max.x, min.y + width}, color);
  ui.Rect({min.x, max.y - width}, max, color);
  ui.Rect({min.x, min.y + width}, {min.x + width, max.y - width}, color);
  ui.Rect({max.x - width, min.y + width}, {max.x, max.y - width}, color);
}

// Where a ray from the centre of a half-size `half` rect, `angle` clockwise from straight up,
// leaves it.
glm::vec2 RectEdge(glm::vec2 half, float angle) {
  // Screen y runs down, so straight up is minus the cosine. The nearer of the two sides decides:
  // for a half size of 50 by 20 at 45 degrees, the ray meets the top first, at (20, -20).
  const glm::vec2 d{std::sin(angle), -std::cos(angle)};
  const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e9f;
  const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e9f;
  return d * std::min(tx, ty);
}

}  // namespace

// Buttons change while held down and fade while they cannot be used.
glm::vec4 UiPainter::DrawnColor(const GameObject& object, glm::vec4 color) {
  const Button* button = object.GetComponent<Button>();
  if (button == nullptr || !button->enabled()) return color;
  // Tested before the press, so a button that becomes unusable while held fades instead of showing
  // the held tint.
  if (!button->interactable) return {color.r, color.g, color.b, color.a * 0.5f};
  if (button->pressed()) return UiPainter::PressedTint(color);
  return color;
}

int UiPainter::LabelPixelSize(const Text& label, float scale) {
  // Cut down to whole pixels, not rounded: size 18 at scale 1.3 is 23.4 and is drawn at 23.
  return static_cast<int>(label.fontSize * scale);
}

RectTransform::Rect UiPainter::LabelInk(const RectTransform::Rect& r, glm::vec2 extent) {
  // Text larger than its rect spills evenly on both sides: 120 wide in a rect from 0 to 100 runs
  // from -10 to 110.
  const glm::vec2 min = r.center() - extent / 2.0f;
  return {min, min + extent};
}

RectTransform::Rect UiPainter::SliderThumb(const Slider& slider, const RectTransform::Rect& r) {
  const float range = slider.maxValue - slider.minValue;
  // The clamp keeps the thumb's centre on the track, and an empty range puts it at the start
  // instead of dividing by zero.
  const float t =
      range != 0 ? std::clamp((slider.value() - slider.minValue) / range, 0.0f, 1.0f) : 0;
  const glm::vec2 s = r.size();
  const glm::vec2 c = r.center();
  if (slider.direction == "vertical") {
    // The thumb is a square as wide as the rect, centred on the value, with the least value at the
    // bottom. In a rect 40 wide and 200 high from y = 0, t = 0.25 gives y = 150 and a thumb from
    // 130 to 170. At either end half of it hangs outside the rect.
    const float side = s.x, y = r.max.y - s.y * t;
    return {{r.min.x, y - side / 2}, {r.max.x, y + side / 2}};
  }
  const float side = s.y, x = r.min.x + s.x * t;
  return {{x - side / 2, c.y - side / 2}, {x + side / 2, c.y + side / 2}};
}

int UiPainter::KeysPixelSize(float scale) {
  // Shared by KeysPanel and DrawKeys, so the line height always fits the text that is drawn.
  return static_cast<int>(22 * scale);
}

UiPainter::KeysLayout UiPainter::KeysPanel(glm::vec2 screen, float scale, size_t lines,
                                           float widest) {
  KeysLayout layout;
  layout.line = KeysPixelSize(scale) * 1.4f;
  layout.inset = 24 * scale;
  // Measured from the panel's left edge, not the screen's. At scale 1 it is 254, so a widest line
  // of 500 asks for 254 + 500 + 24 = 778 and outgrows the minimum of 720.
  layout.keysColumn = layout.inset + 230 * scale;
  // Wide enough for the longest line, and never narrower than the shortest help needs.
  const float width = std::max(720 * scale, layout.keysColumn + widest + layout.inset);
  // The two extra lines are the heading and half a line of margin at top and bottom.
  const glm::vec2 box{std::min(width, screen.x), layout.line * (lines + 2)};
  const glm::vec2 min = (screen - box) / 2.0f;
  layout.panel = {min, min + box};
  return layout;
}

glm::vec4 UiPainter::PressedTint(glm::vec4 color) {
  // Perceived brightness picks the direction, so that the change shows on any colour: white
  // darkens to 0.6, while black moves 40% of the way to white. Alpha is kept.
  const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
  const glm::vec3 rgb(color);
  const glm::vec3 held = luminance > 0.45f ? rgb * 0.6f : glm::mix(rgb, glm::vec3(1), 0.4f);
  return {held, color.a};
}

void UiPainter::Draw(Engine& engine, glm::ivec2 pixels, bool showHelp, const Button* focused) {
  ui_.Begin(pixels);
  // For what is drawn outside the canvases' own widgets; each canvas brings its own scaleFactor.
  const float scale = PointScale(static_cast<float>(pixels.y));
  DrawLooseLabels(engine, scale);
  DrawCanvases(engine);
  if (focused != nullptr) DrawFocusRing(*focused, scale);
  DrawToasts(scale);
  if (showHelp) DrawKeys(KeyboardControls::Help(), scale);
  ui_.End();
}

void UiPainter::KeepDrawnCanvases(std::vector<const Canvas*>& canvases) {
  // A canvas inside another is drawn with its parent's widgets.
  std::erase_if(canvases, [](const Canvas* canvas) {
    // The search above starts at the parent, so that a canvas does not find itself and count as
    // nested.
    const GameObject* parent = canvas->gameObject()->parent();
    return canvas->destroyed() || !canvas->isActiveAndEnabled() ||
           (parent != nullptr && parent->GetComponentInParent<Canvas>() != nullptr);
  });
  // Lower orders are painted first and so lie underneath. The sort is stable, so canvases of equal
  // order stay as they were found and do not swap from frame to frame.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
}

void UiPainter::DrawCanvases(Engine& engine) {
  FindWidgets(engine);
  // The filter works on a copy: erased from the kept list, a canvas that is only switched off
  // would be lost until the next search.
  canvases_.assign(allCanvases_.begin(), allCanvases_.end());
  KeepDrawnCanvases(canvases_);
  for (const Canvas* canvas : canvases_) DrawWidgets(*canvas->gameObject(), canvas->scaleFactor());
}

void UiPainter::DrawWidgets(const GameObject& object, float scale) {
  // An inactive object hides everything below it, whereas a disabled component hides only itself.
  // Children are drawn after their parent and in order, so they cover it and their earlier
  // siblings.
  if (!object.activeSelf()) return;
  if (const Image* image = object.GetComponent<Image>(); image && image->enabled()) {
    DrawImage(*image, scale);
  }
  if (const Slider* slider = object.GetComponent<Slider>(); slider && slider->enabled()) {
    DrawSlider(*slider);
  }
  for (const Text* label : object.GetComponents<Text>()) {
    if (label->enabled()) DrawLabel(*label, scale);
  }
  for (int i = 0; i < object.childCount(); ++i) DrawWidgets(*object.child(i), scale);
}

void UiPainter::DrawImage(const Image& image, float scale) {
  const RectTransform* rect = image.GetComponent<RectTransform>();
  if (rect == nullptr) return;
  const RectTransform::Rect r = rect->ScreenRect();
  const glm::vec4 color = DrawnColor(*image.gameObject(), image.color);
  // An icon returns early, so fill, turn and the name label below do not apply to it.
  if (image.sprite.starts_with(VectorIcon::kPrefix)) {
    DrawIcon(image.sprite.substr(VectorIcon::kPrefix.size()), r, color);
    return;
  }
  const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  const float turn = image.transform()->localEulerAngles().z;
  // Only an unfilled image turns; with a fill method the angle is ignored.
  if (image.fillMethod == "none" && turn != 0) {
    DrawTurned(r, rect->pivot, turn, color);
  } else if (image.fillMethod == "horizontal") {
    ui_.Rect(r.min, {r.min.x + r.size().x * amount, r.max.y}, color);
  } else if (image.fillMethod == "vertical") {
    ui_.Rect({r.min.x, r.max.y - r.size().y * amount}, r.max, color);  // from the bottom
  } else if (image.fillMethod == "radial") {
    DrawRadial(r.min, r.max, amount, color);
  } else {
    ui_.Rect(r.min, r.max, color);
  }
  // We ship no pictures yet: a named picture shows its name, so the player can tell a brake
  // pedal from a close cross.
  if (!image.sprite.empty() && image.GetComponentsInChildren<Text>().empty()) {
    // At most 40% of the image's height, so the name fits a low picture: at scale 1, an image 30
    // high gets size 12 and one 100 high gets 18.
    const int size = static_cast<int>(std::min(18 * scale, r.size().y * 0.4f));
    const glm::vec2 extent = glyphs_.Measure(image.sprite, size);
    glyphs_.Draw(ui_, image.sprite, r.center() - extent / 2.0f, size,
                 {0.15f, 0.15f, 0.2f, color.a});
  }
}

void UiPainter::DrawIcon(std::string_view name, const RectTransform::Rect& r, glm::vec4 color) {
  // A member list, so its memory is reused from icon to icon.
  icon_.clear();
  VectorIcon::Build(name, r.min, r.max, icon_);
  // Three points make a triangle; a remainder of one or two is left out.
  for (size_t i = 0; i + 2 < icon_.size(); i += 3) {
    ui_.Triangle(icon_[i], icon_[i + 1], icon_[i + 2], color);
  }
}

// A whole image turned about its pivot (a gauge's needle); the angle counts counterclockwise, as
// on the canvas, whose y runs up.
void UiPainter::DrawTurned(const RectTransform::Rect& r, glm::vec2 pivot, float degrees,
                           glm::vec4 color) {
  // The pivot counts from the bottom while the screen counts from the top: pivot (0.5, 0) in a
  // rect 20 by 100 at the origin is the point (10, 100).
  const glm::vec2 centre{r.min.x + r.size().x * pivot.x, r.max.y - r.size().y * pivot.y};
  const float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
  const auto turned = [&](glm::vec2 p) {
    const glm::vec2 d = p - centre;
    // The signs are those of a counterclockwise turn with y running down: at 90 degrees a point 10
    // above the centre, (0, -10), goes to (-10, 0), on its left.
    return centre + glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
  };
  const glm::vec2 a = turned(r.min), b = turned({r.max.x, r.min.y}), d = turned(r.max),
                  e = turned({r.min.x, r.max.y});
  ui_.Triangle(a, b, d, color);
  ui_.Triangle(a, d, e, color);
}

void UiPainter::DrawRadial(glm::vec2 min, glm::vec2 max, float amount, glm::vec4 color) {
  const glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  // Scaled with the amount, so no slice is wider than 5 degrees: 0.25 gives 18 slices and 0.01
  // gives one of 3.6 degrees. An amount of zero gives none, and the division by `steps` is never
  // reached.
  const int steps = static_cast<int>(std::ceil(kRadialSteps * amount));
  for (int i = 0; i < steps; ++i) {
    // A slice ends by the same formula with which the next one starts, so no gap opens between
    // them.
    const float a0 = 2 * kPi * amount * i / steps, a1 = 2 * kPi * amount * (i + 1) / steps;
    ui_.Triangle(centre, centre + RectEdge(half, a0), centre + RectEdge(half, a1), color);
  }
}

void UiPainter::DrawSlider(const Slider& slider) {
  const RectTransform* rect = slider.GetComponent<RectTransform>();
  if (rect == nullptr) return;
  const RectTransform::Rect r = rect->ScreenRect();
  // Multiplied into alpha alone, so a slider that cannot be used keeps its colours.
  const float fade = slider.interactable ? 1.0f : 0.5f;
  const glm::vec4 thumb = slider.held() ? kThumbHeld : kThumb;
  const glm::vec2 c = r.center(), s = r.size();
  const RectTransform::Rect knob = SliderThumb(slider, r);
  if (slider.direction == "vertical") {
    // The fill ends at the knob's centre, taken from SliderThumb, so bar and handle agree on the
    // value.
    const float w = s.x * 0.3f, y = knob.center().y;
    ui_.Rect({c.x - w / 2, r.min.y}, {c.x + w / 2, r.max.y}, kTrack * glm::vec4(1, 1, 1, fade));
    ui_.Rect({c.x - w / 2, y}, {c.x + w / 2, r.max.y}, kTrackFill * glm::vec4(1, 1, 1, fade));
  } else {
    const float h = s.y * 0.3f, x = knob.center().x;
    ui_.Rect({r.min.x, c.y - h / 2}, {r.max.x, c.y + h / 2}, kTrack * glm::vec4(1, 1, 1, fade));
    ui_.Rect({r.min.x, c.y - h / 2}, {x, c.y + h / 2}, kTrackFill * glm::vec4(1, 1, 1, fade));
  }
  ui_.Rect(knob.min, knob.max, thumb * glm::vec4(1, 1, 1, fade));
  // A grip across the handle, so it reads as a lever's handle and shows where its notch is.
  const glm::vec2 k = knob.center(), half = knob.size() * 0.5f;
  // Never thinner than two pixels, so the notch mark still shows on a small slider.
  const float grip = std::max(2.0f, knob.size().y * 0.06f);
  const glm::vec4 gripColor = kGrip * glm::vec4(1, 1, 1, fade);
  if (slider.direction == "vertical") {
    ui_.Rect({k.x - half.x * 0.7f, k.y - grip / 2}, {k.x + half.x * 0.7f, k.y + grip / 2},
             gripColor);
  } else {
    ui_.Rect({k.x - grip / 2, k.y - half.y * 0.7f}, {k.x + grip / 2, k.y + half.y * 0.7f},
             gripColor);
  }
}

void UiPainter::DrawLabel(const Text& label, float scale) {
  const RectTransform* rect = label.GetComponent<RectTransform>();
  if (rect == nullptr || label.text.empty()) return;
  const RectTransform::Rect r = rect->ScreenRect();
  // Measured and drawn at the same whole pixel size; otherwise the text would sit off centre.
  const int size = LabelPixelSize(label, scale);
  const glm::vec2 extent = glyphs_.Measure(label.text, size);
  Shadowed(label.text, LabelInk(r, extent).min, size, label.color);
}

void UiPainter::DrawLooseLabels(Engine& engine, float scale) {
  // DrawCanvases asks for the lists too, so neither depends on the other having run; the second
  // call of a frame returns at once if nothing changed.
  FindWidgets(engine);
  glm::vec2 at{kMargin * scale, kMargin * scale};
  for (const Text* label : looseLabels_) {
    // A skipped label takes no room, and those after it move up.
    if (label->destroyed() || !label->isActiveAndEnabled() || label->text.empty()) continue;
    const int size = static_cast<int>(label->fontSize * scale);
    Shadowed(label->text, at, size, label->color);
    at.y += size * 1.3f;
  }
}

void UiPainter::FindWidgets(Engine& engine) {
  const std::vector<Scene*>& scenes = engine.scenes().loadedScenes();
  // Walking every object is costly, so it is done only when the contents revision or the list of
  // loaded scenes differs from last time. Only which widgets exist is remembered; whether they are
  // enabled, and their text, is read at each drawing.
  if (widgetsRevision_ == Scene::contentsRevision() && widgetScenes_ == scenes) return;
  widgetsRevision_ = Scene::contentsRevision();
  widgetScenes_ = scenes;
  allCanvases_.clear();
  looseLabels_.clear();
  for (Scene* scene : scenes) {
    for (const auto& object : scene->objects()) {
      // Looked for before the RectTransform test, which would otherwise pass over a canvas that
      // has one.
      if (const Canvas* canvas = object->GetComponent<Canvas>()) allCanvases_.push_back(canvas);
      // Text on such an object belongs to the canvas walk; listing it here as well would draw it
      // twice under a canvas.
      if (object->GetComponent<RectTransform>() != nullptr) continue;
      for (const Text* label : object->GetComponents<Text>()) looseLabels_.push_back(label);
    }
  }
}

void UiPainter::DrawFocusRing(const Button& button, float scale) {
  const RectTransform* rect = button.GetComponent<RectTransform>();
  if (rect == nullptr) return;
  const RectTransform::Rect r = rect->ScreenRect();
  // The minimums keep all three frames visible in a small window, where the scaled widths would
  // drop below a pixel.
  const float edge = std::max(1.0f, kFocusEdgeWidth * scale);
  const float band = std::max(2.0f, kFocusBandWidth * scale);
  const glm::vec2 gap(std::max(1.0f, kFocusGap * scale));
  // Distances outward from the button. At scale 1 they are 3, 5 and 11: the inner dark edge fills
  // 3 to 5, the band 5 to 11 and the outer edge 11 to 13.
  const glm::vec2 inner = gap, middle = inner + edge, outer = middle + band;
  Frame(ui_, r.min - outer - edge, r.max + outer + edge, edge, kFocusEdge);
  Frame(ui_, r.min - outer, r.max + outer, band, kFocusBand);
  Frame(ui_, r.min - middle, r.max + middle, edge, kFocusEdge);
}

int UiPainter::ToastPixelSize(float scale) {
  return static_cast<int>(26 * scale);
}

glm::vec2 UiPainter::ToastAt(glm::vec2 screen, float scale, glm::vec2 extent, float& bottom) {
  // A negative `bottom` marks the first toast. On a screen 1080 high at scale 1 it starts at 1036;
  // a toast 30 high then goes at 1006 and leaves 992 for the next one above.
  if (bottom < 0) bottom = screen.y - 44 * scale;
  const glm::vec2 at{(screen.x - extent.x) / 2, bottom - extent.y};
  bottom = at.y - 14 * scale;
  return at;
}

glm::vec2 UiPainter::CaptionPad(int pixelSize) {
  // At the toasts' size of 26 this is 6.5 above and below, so two neighbours use 13 of the 14
  // pixels ToastAt leaves between them and their shades do not overlap.
  return {pixelSize * 0.6f, pixelSize * 0.25f};
}

void UiPainter::DrawToasts(float scale) {
  const glm::vec2 screen = ui_.pixels();
  const int size = ToastPixelSize(scale);
  float bottom = -1;
  // Newest at the bottom, older ones above it.
  const auto showing = Toast::Showing();
  for (auto it = showing.rbegin(); it != showing.rend(); ++it) {
    const glm::vec2 extent = glyphs_.Measure(it->text, size);
    Caption(it->text, ToastAt(screen, scale, extent, bottom), size, it->color);
  }
}

void UiPainter::DrawKeys(const std::vector<KeyboardControls::HelpLine>& help, float scale) {
  const glm::vec2 screen = ui_.pixels();
  const int size = KeysPixelSize(scale);
  float widest = 0;
  // Measured at the size it is drawn at, since KeysPanel sets the panel's width from it.
  for (const auto& entry : help) widest = std::max(widest, glyphs_.Measure(entry.does, size).x);
  const KeysLayout layout = KeysPanel(screen, scale, help.size(), widest);
  // The whole screen goes dark under the panel: no control shows cut in half at its edge.
  ui_.Rect({0, 0}, screen, kHelpShade);
  ui_.Rect(layout.panel.min, layout.panel.max, {0.05f, 0.07f, 0.1f, 0.96f});
  glm::vec2 at = layout.panel.min + glm::vec2{layout.inset, layout.line * 0.5f};
  glyphs_.Draw(ui_, "Keys", at, size, {1, 0.85f, 0.4f, 1});
  for (const auto& entry : help) {
    // Moved on before drawing, so the first entry lands one line below the heading.
    at.y += layout.line;
    glyphs_.Draw(ui_, entry.keys, at, size, {1, 1, 1, 1});
    glyphs_.Draw(ui_, entry.does, {layout.panel.min.x + layout.keysColumn, at.y}, size,
                 {0.8f, 0.85f, 0.9f, 1});
  }
}

void UiPainter::Shadowed(const std::string& text, glm::vec2 at, int pixelSize, glm::vec4 color) {
  // Grows with the text: one pixel up to size 16, two at size 32.
  const float offset = std::max(1.0f, pixelSize / 16.0f);
  const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
  const bool light = luminance > 0.5f;
  if (light) {
    // Light text gets a dark edge on its other diagonal too, so, with the shadow, every stroke
    // is edged and it reads on a pale snow sky and on bright ground as well as on a dark button.
    // Two copies, not one a side: each copy is a pass over the text's pixels, and on a software
    // renderer four of them cost a quarter of the frame.
    const float edge = std::max(1.0f, pixelSize / 20.0f);
    glyphs_.Draw(ui_, text, at - glm::vec2(edge), pixelSize, {0, 0, 0, color.a * 0.7f});
  }
  // The dark copies go down before the text, which would otherwise be covered by them. Their alpha
  // follows the text's, so a fading label takes its shadow along.
  glyphs_.Draw(ui_, text, at + glm::vec2(offset), pixelSize,
               {0, 0, 0, color.a * (light ? 0.75f : 0.6f)});
  glyphs_.Draw(ui_, text, at, pixelSize, color);
}

glm::vec2 UiPainter::TextSize(const std::string& text, int pixelSize) {
  return glyphs_.Measure(text, pixelSize);
}

void UiPainter::Caption(const std::string& text, glm::vec2 at, int pixelSize, glm::vec4 color) {
  const glm::vec2 extent = glyphs_.Measure(text, pixelSize);
  const glm::vec2 pad = CaptionPad(pixelSize);
  // `at` is the corner of the text itself; the shade reaches beyond it by the pad on every side.
  ui_.Rect(at - pad, at + extent + pad, kShade);
  glyphs_.Draw(ui_, text, at, pixelSize, color);
}

}  // namespace ts
