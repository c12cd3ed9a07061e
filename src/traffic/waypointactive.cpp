/*
 * Enables the linked handler on entry; one that has finished its route disables itself again in
 * its Update.
 */
#include "traffic/waypointactive.h"

#include "platform/core/Registry.h"
#include "traffic/WayPointHandler.h"

namespace ts {

void waypointactive::OnTriggerEnter(Collider*) {
  if (handletrain != nullptr) handletrain->SetEnabled(true);
}

void waypointactive::Describe(ClassBuilder<waypointactive>& c) {
  c.TS_FIELDS(waypointactive, handletrain);
}

}  // namespace ts
