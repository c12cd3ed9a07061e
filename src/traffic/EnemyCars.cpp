#include "traffic/EnemyCars.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace ts {

void EnemyCars::OnTriggerEnter(Collider* other) {
  if (!other->gameObject()->CompareTag("Player")) return;
  --EnemyHealth;
  if (EnemyHealth > 0) return;
  if (GameObject* fire = gameObject()->FindChild("Fire")) {
    fire->SetActive(true);
  } else {
    Log::Write("EnemyCars on \"" + gameObject()->name() + "\": no child \"Fire\" to light");
  }
}

void EnemyCars::Describe(ClassBuilder<EnemyCars>& c) {
  c.field("EnemyHealth", &EnemyCars::EnemyHealth);
}

}  // namespace ts
