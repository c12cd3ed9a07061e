/*
 * Turns pointer presses at screen points into calls on widgets. A press finds the topmost object
 * under the point, climbs from there to an object with a live control, and is recorded by pointer
 * id; later moves and the release go to that recorded object, wherever the pointer is by then.
 * Downs, moves and ups are also passed to Input, so they count as touches even when no widget
 * takes them. An id without a recorded press reaches no widget.
 */
#include "platform/ui/PointerInput.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace ts {

PerEngine<std::vector<PointerInput::Press>> PointerInput::presses_;

namespace {

template <class T>
bool HasLive(const GameObject* o) {
  const T* c = o->GetComponent<T>();
  return c != nullptr && c->isActiveAndEnabled();
}

bool HandlesPointers(const GameObject* o) {
  return HasLive<Button>(o) || HasLive<Slider>(o) || HasLive<PointerEvents>(o) ||
         HasLive<Joystick>(o);
}

// Wider than HandlesPointers: a raycast-target image can be hit and so block what lies beneath,
// yet that alone does not make it a receiver.
bool TakesPointers(const GameObject* o) {
  if (HandlesPointers(o)) return true;
  const Image* image = o->GetComponent<Image>();
  return image != nullptr && image->isActiveAndEnabled() && image->raycastTarget;
}

// Depth first in drawing order, so the last hit is the topmost. A canvas nested inside another is
// walked on its own turn.
void Walk(GameObject* o, const Canvas* canvas, glm::vec2 point, GameObject*& hit) {
  if (!o->activeInHierarchy()) return;
  const Canvas* own = o->GetComponent<Canvas>();
  if (own != nullptr && own != canvas) return;
  const RectTransform* rect = o->GetComponent<RectTransform>();
  // Overwrites an earlier hit and goes on to the children, which are tested even when the point is
  // outside their parent.
  if (rect != nullptr && TakesPointers(o) && rect->ScreenRect().Contains(point)) hit = o;
  for (int i = 0; i < o->childCount(); ++i) Walk(o->child(i), canvas, point, hit);
}

std::vector<Canvas*> CanvasesInDrawingOrder() {
  std::vector<Canvas*> canvases;
  for (Scene* scene : Engine::Current().scenes().loadedScenes()) {
    for (const auto& o : scene->objects()) {
      Canvas* c = o->GetComponent<Canvas>();
      if (c != nullptr && c->isActiveAndEnabled() && !o->pendingDestroy()) canvases.push_back(c);
    }
  }
  // Stable, so canvases with equal sortingOrder keep the scene and object order they were
  // collected in.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

}  // namespace

GameObject* PointerInput::HitTest(glm::vec2 screenPoint) {
  GameObject* hit = nullptr;
  for (Canvas* canvas : CanvasesInDrawingOrder()) {
    Walk(canvas->gameObject(), canvas, screenPoint, hit);
  }
  return hit;
}

GameObject* PointerInput::ReceiverAt(glm::vec2 screenPoint) {
  // Starts from the topmost hit only: if neither it nor an ancestor has a live control, the press
  // is swallowed and nothing beneath is tried.
  for (GameObject* o = HitTest(screenPoint); o != nullptr; o = o->parent()) {
    if (HandlesPointers(o)) return o;
  }
  return nullptr;
}

bool PointerInput::IsDown(int id) {
  const auto& presses = presses_.Get();
  return std::any_of(presses.begin(), presses.end(), [id](const Press& p) { return p.id == id; });
}

void PointerInput::PointerDown(int id, glm::vec2 screenPoint) {
  if (IsDown(id)) PointerUp(id, screenPoint);
  Input::TouchDown(id, screenPoint);
  GameObject* receiver = ReceiverAt(screenPoint);
  if (receiver == nullptr) return;
  // Recorded before the widgets are called, so IsDown(id) is already true in their handlers.
  presses_.Get().push_back({id, receiver});
  if (Button* button = receiver->GetComponent<Button>()) button->Press();
  if (Slider* slider = receiver->GetComponent<Slider>()) slider->PointerDown();
  if (PointerEvents* events = receiver->GetComponent<PointerEvents>()) events->PointerDown();
  if (Joystick* stick = receiver->GetComponent<Joystick>()) stick->PointerDown(screenPoint);
}

void PointerInput::PointerMove(int id, glm::vec2 screenPoint) {
  Input::TouchMove(id, screenPoint);
  for (const Press& press : presses_.Get()) {
    if (press.id != id) continue;
    if (Slider* slider = press.receiver->GetComponent<Slider>()) slider->PointerDrag(screenPoint);
    if (Joystick* stick = press.receiver->GetComponent<Joystick>()) stick->PointerDrag(screenPoint);
    return;
  }
}

void PointerInput::PointerUp(int id, glm::vec2 screenPoint) {
  Input::TouchUp(id);
  auto& presses = presses_.Get();
  auto it =
      std::find_if(presses.begin(), presses.end(), [id](const Press& p) { return p.id == id; });
  if (it == presses.end()) return;
  // Copied because the erase invalidates the iterator, and erased before the widgets are called,
  // so their handlers already see IsDown(id) as false.
  const Press press = *it;
  presses.erase(it);
  Release(press, screenPoint);
}

void PointerInput::Release(const Press& press, glm::vec2 screenPoint) {
  // Destroys asked for by the bindings wait for the end of the frame, so the receiver stays whole
  // through all three.
  GameObject* receiver = press.receiver;
  if (Button* button = receiver->GetComponent<Button>()) {
    // The lookup is made anew at the release point, so sliding off the button, or something now
    // drawn over it, makes this false.
    button->Release(ReceiverAt(screenPoint) == receiver);
  }
  if (Slider* slider = receiver->GetComponent<Slider>()) slider->PointerUp();
  if (PointerEvents* events = receiver->GetComponent<PointerEvents>()) events->PointerUp();
  if (Joystick* stick = receiver->GetComponent<Joystick>()) stick->PointerUp();
}

void PointerInput::Forget(const Component* widget) {
  auto& presses = presses_.Get();
  const GameObject* object = widget->gameObject();
  // A press records the object and not the widget, so every pointer down on this object is
  // dropped, several if several fingers hold it.
  presses.erase(std::remove_if(presses.begin(), presses.end(),
                               [object](const Press& p) { return p.receiver == object; }),
                presses.end());
}

}  // namespace ts
