/*
 * Switches the object's rigid body and audio sources together through SetAwake. Awake stores the
 * object and schedules ActiveNow, which collects the sources and puts everything to sleep; trigger
 * entries and exits choose the state.
 */
#include "traffic/TrafficControler.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ts {

void TrafficControler::Awake() {
  instance = gameObject();
  Invoke("ActiveNow", 2.0);
}

void TrafficControler::ActiveNow() {
  // Until this runs the list is empty, so SetAwake reaches only the body.
  audioSource = instance->GetComponents<AudioSource>();
  SetAwake(false);
}

void TrafficControler::OnTriggerEnter(Collider* other) {
  if (other->gameObject()->CompareTag("Player")) SetAwake(true);
}

void TrafficControler::OnTriggerExit(Collider* other) {
  if (other->gameObject()->CompareTag("Player")) SetAwake(false);
}

void TrafficControler::SetAwake(bool awake) {
  // A kinematic body is not moved by forces or gravity.
  if (auto* body = instance->GetComponent<Rigidbody>()) body->isKinematic = !awake;
  for (AudioSource* source : audioSource) source->SetEnabled(awake);
}

void TrafficControler::Describe(ClassBuilder<TrafficControler>& c) {
  c.TS_OPS(TrafficControler, ActiveNow);
}

}  // namespace ts
