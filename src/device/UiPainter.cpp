#include "device/UiPainter.h"

#include <string>

#include "device/GlyphCache.h"
#include "device/KeyboardControls.h"
#include "device/UiRenderer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Toast.h"

namespace ts {

namespace {
const glm::vec4 kShade{0, 0, 0, 0.55f};
constexpr float kMargin = 16;
}  // namespace

void UiPainter::Draw(Engine& engine, glm::ivec2 pixels, bool showHelp) {
  ui_.Begin(pixels);
  const float scale = static_cast<float>(pixels.y) / kReferenceHeight;
  DrawLabels(engine, scale);
  DrawToasts(scale);
  if (showHelp) DrawHelp(scale);
  ui_.End();
}

void UiPainter::DrawLabels(Engine& engine, float scale) {
  // Labels without a place of their own stack down the left edge in scene order.
  glm::vec2 at{kMargin * scale, kMargin * scale};
  for (Scene* scene : engine.scenes().loadedScenes()) {
    for (const auto& object : scene->objects()) {
      for (const Text* label : object->GetComponents<Text>()) {
        if (!label->isActiveAndEnabled() || label->text.empty()) continue;
        const int size = static_cast<int>(label->fontSize * scale);
        glyphs_.Draw(ui_, label->text, at, size, label->color);
        at.y += size * 1.3f;
      }
    }
  }
}

void UiPainter::DrawToasts(float scale) {
  const glm::vec2 screen = ui_.pixels();
  const int size = static_cast<int>(26 * scale);
  float bottom = screen.y - 60 * scale;
  // Newest at the bottom, older ones above it.
  const auto showing = Toast::Showing();
  for (auto it = showing.rbegin(); it != showing.rend(); ++it) {
    const glm::vec2 extent = glyphs_.Measure(it->text, size);
    const glm::vec2 at{(screen.x - extent.x) / 2, bottom - extent.y};
    Caption(it->text, at, size, it->color);
    bottom = at.y - 14 * scale;
  }
}

void UiPainter::DrawHelp(float scale) {
  const glm::vec2 screen = ui_.pixels();
  const int size = static_cast<int>(22 * scale);
  const float line = size * 1.4f;
  const auto& help = KeyboardControls::Help();
  const glm::vec2 box{560 * scale, line * (help.size() + 2)};
  const glm::vec2 min = (screen - box) / 2.0f;
  ui_.Rect(min, min + box, {0.05f, 0.07f, 0.1f, 0.85f});
  glm::vec2 at = min + glm::vec2{24 * scale, line * 0.5f};
  glyphs_.Draw(ui_, "Keys", at, size, {1, 0.85f, 0.4f, 1});
  for (const auto& entry : help) {
    at.y += line;
    glyphs_.Draw(ui_, std::string(entry.keys), at, size, {1, 1, 1, 1});
    glyphs_.Draw(ui_, std::string(entry.does), at + glm::vec2{230 * scale, 0}, size,
                 {0.8f, 0.85f, 0.9f, 1});
  }
}

void UiPainter::Caption(const std::string& text, glm::vec2 at, int pixelSize, glm::vec4 color) {
  const glm::vec2 extent = glyphs_.Measure(text, pixelSize);
  const glm::vec2 pad{pixelSize * 0.6f, pixelSize * 0.25f};
  ui_.Rect(at - pad, at + extent + pad, kShade);
  glyphs_.Draw(ui_, text, at, pixelSize, color);
}

}  // namespace ts
