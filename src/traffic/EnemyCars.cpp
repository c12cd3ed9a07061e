/*
 * Spends one EnemyHealth per tagged trigger entry and lights the fire when it runs out.
 */
#include "traffic/EnemyCars.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

namespace ts {

void EnemyCars::OnTriggerEnter(Collider* other) {
  if (!other->gameObject()->CompareTag("Player")) return;
  --EnemyHealth;
  // From 5, the entries leave 4, 3, 2, 1 and then 0, which passes; later ones go negative and pass
  // too.
  if (EnemyHealth > 0) return;
  if (GameObject* fire = gameObject()->FindChild("Fire")) {
    fire->SetActive(true);
  } else {
    Log::Write("EnemyCars on \"" + gameObject()->name() + "\": no child \"Fire\" to light");
  }
}

void EnemyCars::Describe(ClassBuilder<EnemyCars>& c) {
  c.TS_FIELDS(EnemyCars, EnemyHealth);
}

}  // namespace ts
