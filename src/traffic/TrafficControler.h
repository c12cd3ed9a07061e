// Keeps a roadside object's physics and sounds asleep until the train comes into its trigger
// volume, and puts them back to sleep when the train has gone.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class AudioSource;

class TrafficControler : public Component {
 public:
  void Awake() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  void ActiveNow();

  static void Describe(ClassBuilder<TrafficControler>& c);

 private:
  void SetAwake(bool awake);

  GameObject* instance = nullptr;
  std::vector<AudioSource*> audioSource;
};

}  // namespace ts
