// The engine demo scene's director: shows timed calls, timed sequences that stand still while the
// time scale is 0 and go on in real time, a multicast event and the stored settings, so the engine
// can be watched at work before the game's own scenes exist.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/core/Event.h"

namespace ts {

class Text;

class EngineDemo : public Component {
 public:
  Text* runsLabel = nullptr;
  Text* clockLabel = nullptr;
  GameObject* lamp = nullptr;
  GameObject* listener = nullptr;
  float blinkSeconds = 0.5f;
  float freezeAt = 2.0f;
  float freezeRealSeconds = 1.0f;

  // Raised at every blink with the number of blinks so far.
  static Event<int> blinked;
  static EngineDemo* instance;

  int blinks = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Announce();
  void Finish();

  static void Describe(ClassBuilder<EngineDemo>& c);

 private:
  Sequence Blink();
  Sequence FreezeTime();
};

}  // namespace ts
