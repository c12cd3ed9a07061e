// The hooks the engine runs on objects, components and scenes are its own: game code can reach
// what a component may do (activate, enable, find, destroy) and nothing that would run a hook
// out of order. Checked when this file compiles.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace ts {
namespace {

// A requires-expression that names an inaccessible member is simply false when it depends on a
// template parameter. Written directly against a concrete class, the same call would be a compile
// error, so each probe is a template.
template <class C>
concept CanRunAwake = requires(C& c) {
  c.RunAwake();
};
template <class C>
concept CanRunStart = requires(C& c) {
  c.RunStart();
};
// The arguments must fit the real signature. Should that change, the concept turns false for the
// wrong reason and the check below proves nothing.
template <class C>
concept CanAttach = requires(C& c, GameObject* o) {
  c.AttachTo(o, nullptr);
};
template <class C>
concept CanEnable = requires(C& c) {
  c.SetEnabled(true);
};
static_assert(!CanRunAwake<Component>);
static_assert(!CanRunStart<Component>);
static_assert(!CanAttach<Component>);
static_assert(CanEnable<Component>, "the checks above would pass for any name if this failed");

template <class O>
concept CanWake = requires(O& o) {
  o.WakeHierarchy();
};
template <class O>
concept CanTearDown = requires(O& o) {
  o.TearDownHierarchy();
};
template <class O>
concept CanSetBuilding = requires(O& o) {
  o.SetBuilding(true);
};
template <class O>
concept CanSetActive = requires(O& o) {
  o.SetActive(true);
};
// Three hooks are out of reach, while SetActive, probed the same way, must be callable.
static_assert(!CanWake<GameObject>);
static_assert(!CanTearDown<GameObject>);
static_assert(!CanSetBuilding<GameObject>);
static_assert(CanSetActive<GameObject>);

template <class E>
concept CanQueueStart = requires(E& e, Component* c) {
  e.QueueStart(c);
};
template <class E>
concept CanQueueDestroy = requires(E& e, GameObject* o) {
  e.QueueDestroy(o);
};
template <class E>
concept CanTearDownScene = requires(E& e, Scene& s) {
  e.TearDown(s);
};
// Frame is the one engine call here that must stay public, since whoever owns the engine drives it
// from outside.
template <class E>
concept CanFrame = requires(E& e) {
  e.Frame(0.02f);
};
static_assert(!CanQueueStart<Engine>);
static_assert(!CanQueueDestroy<Engine>);
static_assert(!CanTearDownScene<Engine>);
static_assert(CanFrame<Engine>);

template <class S>
concept CanRemoveDestroyed = requires(S& s) {
  s.RemoveDestroyed();
};
template <class M>
concept CanEndFrame = requires(M& m) {
  m.EndOfFrame();
};
template <class M>
concept CanUnloadAll = requires(M& m) {
  m.UnloadAll();
};
// The expression is checked but not run, so no scene of this name has to exist.
template <class M>
concept CanLoadScene = requires(M& m) {
  m.LoadScene("Splash");
};
// These hold because the concepts are no friends of the classes; granting them friendship would
// make the negative checks fail.
static_assert(!CanRemoveDestroyed<Scene>);
static_assert(!CanEndFrame<SceneManager>);
static_assert(!CanUnloadAll<SceneManager>);
static_assert(CanLoadScene<SceneManager>);

}  // namespace
}  // namespace ts
