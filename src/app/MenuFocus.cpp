#include "app/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"

namespace ts {

namespace {

// How much a step sideways counts against a step in the wanted direction: the arrows prefer
// the button straight ahead to a nearer one off to the side.
constexpr float kSidewaysCost = 2;

RectTransform::Rect RectOf(const Button& button) {
  return button.GetComponent<RectTransform>()->ScreenRect();
}

bool CanTakeFocus(const Button& button) {
  if (!button.isActiveAndEnabled() || !button.interactable) return false;
  const RectTransform* rect = button.GetComponent<RectTransform>();
  if (rect == nullptr) return false;
  const RectTransform::Rect r = rect->ScreenRect();
  if (r.size().x <= 0 || r.size().y <= 0) return false;
  return PointerInput::ReceiverAt(r.center()) == button.gameObject();
}

// The object directly under the outermost canvas that holds `object`, with that canvas; a
// screen's panels are such objects.
struct Group {
  const GameObject* root = nullptr;
  const Canvas* canvas = nullptr;
  int index = 0;  // among the canvas's children: later ones are drawn over earlier ones
};

Group GroupOf(const GameObject* object) {
  Group group;
  for (const GameObject* o = object; o->parent() != nullptr; o = o->parent()) {
    const Canvas* canvas = o->parent()->GetComponent<Canvas>();
    if (canvas != nullptr) group = {o, canvas, 0};
  }
  if (group.root == nullptr) return group;
  const GameObject* parent = group.root->parent();
  for (int i = 0; i < parent->childCount(); ++i) {
    if (parent->child(i) == group.root) group.index = i;
  }
  return group;
}

// A group that could be a panel: a picture of its own behind its buttons (a dialog, a card).
bool HasBackdrop(const Group& group) {
  if (group.root == nullptr || group.root->GetComponent<Button>() != nullptr) return false;
  const Image* image = group.root->GetComponent<Image>();
  return image != nullptr && image->enabled() && group.root->GetComponent<RectTransform>();
}

bool DrawnOver(const Group& a, const Group& b) {
  if (a.canvas->sortingOrder != b.canvas->sortingOrder)
    return a.canvas->sortingOrder > b.canvas->sortingOrder;
  return a.canvas == b.canvas && a.index > b.index;
}

bool Overlap(const RectTransform::Rect& a, const RectTransform::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// A panel is open over the screen when a group with a backdrop lies over buttons of other
// groups drawn under it; then only the buttons of the topmost such panel keep the focus.
void KeepTheTopPanel(std::vector<Button*>& buttons) {
  // Scratch kept for its room: the focus is looked up every frame while it shows.
  static std::vector<Group> groups;
  groups.clear();
  for (const Button* button : buttons) groups.push_back(GroupOf(button->gameObject()));
  const Group* top = nullptr;
  for (const Group& panel : groups) {
    if (!HasBackdrop(panel) || (top != nullptr && !DrawnOver(panel, *top))) continue;
    const RectTransform::Rect area = panel.root->GetComponent<RectTransform>()->ScreenRect();
    for (size_t i = 0; i < buttons.size(); ++i) {
      const Group& other = groups[i];
      if (other.root == panel.root || other.canvas == nullptr || !DrawnOver(panel, other)) continue;
      if (Overlap(area, RectOf(*buttons[i]))) {
        top = &panel;
        break;
      }
    }
  }
  if (top == nullptr) return;
  const GameObject* panel = top->root;
  size_t kept = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (groups[i].root == panel) buttons[kept++] = buttons[i];
  }
  buttons.resize(kept);
}

// Rows of buttons whose centres lie within half a button's height of the row's first.
void SortInReadingOrder(std::vector<Button*>& buttons) {
  std::stable_sort(buttons.begin(), buttons.end(), [](const Button* a, const Button* b) {
    return RectOf(*a).center().y < RectOf(*b).center().y;
  });
  auto rowStart = buttons.begin();
  while (rowStart != buttons.end()) {
    const RectTransform::Rect first = RectOf(**rowStart);
    auto rowEnd = std::find_if(rowStart, buttons.end(), [&](const Button* b) {
      return RectOf(*b).center().y - first.center().y > first.size().y / 2;
    });
    std::stable_sort(rowStart, rowEnd, [](const Button* a, const Button* b) {
      return RectOf(*a).center().x < RectOf(*b).center().x;
    });
    rowStart = rowEnd;
  }
}

}  // namespace

const std::vector<Button*>& MenuFocus::Reachable() {
  std::vector<Button*>& buttons = reachable_;
  buttons.clear();
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return buttons;
  for (Scene* scene : engine->scenes().loadedScenes()) {
    for (const auto& object : scene->objects()) {
      if (!object->activeInHierarchy() || object->pendingDestroy()) continue;
      Button* button = object->GetComponent<Button>();
      if (button != nullptr && CanTakeFocus(*button)) buttons.push_back(button);
    }
  }
  KeepTheTopPanel(buttons);
  SortInReadingOrder(buttons);
  return buttons;
}

Button* MenuFocus::Current() {
  if (focused_ == nullptr) return nullptr;
  for (Button* button : Reachable()) {
    if (button == focused_) return button;
  }
  focused_ = nullptr;
  return nullptr;
}

void MenuFocus::Step(int step) {
  const std::vector<Button*>& buttons = Reachable();
  if (buttons.empty()) {
    focused_ = nullptr;
    return;
  }
  const auto at = std::find(buttons.begin(), buttons.end(), focused_);
  const int count = static_cast<int>(buttons.size());
  const int from =
      at != buttons.end() ? static_cast<int>(at - buttons.begin()) : (step > 0 ? -1 : count);
  focused_ = buttons[((from + step) % count + count) % count];
}

bool MenuFocus::Move(glm::vec2 direction) {
  const std::vector<Button*>& buttons = Reachable();
  const auto at = std::find(buttons.begin(), buttons.end(), focused_);
  if (at == buttons.end()) {
    focused_ = buttons.empty() ? nullptr : buttons.front();
    return focused_ != nullptr;
  }
  const RectTransform::Rect here = RectOf(**at);
  const glm::vec2 from = here.center();
  // A button lies that way when its centre is past this button's edge on that side.
  const float edge = std::fabs(glm::dot(here.size() / 2.0f, direction));
  Button* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (Button* button : buttons) {
    const glm::vec2 to = RectOf(*button).center() - from;
    const float ahead = glm::dot(to, direction);
    if (button == *at || ahead <= edge) continue;
    const float sideways = std::fabs(to.x * direction.y - to.y * direction.x);
    const float cost = ahead + kSidewaysCost * sideways;
    if (cost < bestCost) {
      bestCost = cost;
      best = button;
    }
  }
  if (best == nullptr) return false;
  focused_ = best;
  return true;
}

bool MenuFocus::Activate() {
  Button* button = Current();
  if (button == nullptr) return false;
  // Down and up again on the spot, as a tap: the button shows its pressed state on the way.
  button->Press();
  button->Release(true);
  return true;
}

}  // namespace ts
