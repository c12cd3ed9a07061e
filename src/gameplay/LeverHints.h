// Teaches a new player the controls on the first level, each at the moment it matters: the
// speed lever at the start, slowing down at the first warning, the doors at the first stop and
// the junction lever before the first junction. Each hint shows once per player: the store
// remembers the hints shown once the level is left or the game goes to the background.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Slider;

class LeverHints : public Component {
 public:
  int level = 0;  // the level index that teaches
  // What the hints watch.
  GameObject* objective = nullptr;  // the objective panel: the level starts when it closes
  Slider* speedLever = nullptr;
  GameObject* firstWarning = nullptr;
  GameObject* doorButton = nullptr;
  GameObject* junctionSign = nullptr;
  // The hints themselves, hidden in the scene.
  GameObject* speedHint = nullptr;
  GameObject* slowHint = nullptr;
  GameObject* doorsHint = nullptr;
  GameObject* junctionHint = nullptr;
  float shortestShow = 4;  // game seconds a hint stays up at least, unless the next one comes

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  static void Describe(ClassBuilder<LeverHints>& c);

 private:
  enum Hint { Speed, Slow, Doors, Junction, kHintCount };
  GameObject* Box(int hint) const;
  bool Due(int hint) const;
  bool Done(int hint) const;
  void Show(int hint);
  void Hide();
  void Remember();

  bool teaching_ = false;
  std::array<bool, kHintCount> seen_{};     // shown already, this run or an earlier one
  std::array<bool, kHintCount> unsaved_{};  // shown this level, not yet in the store
  int showing_ = -1;
  float shownFor_ = 0;
};

}  // namespace ts
