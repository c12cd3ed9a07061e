// Writes the player's journey to the engine log as short "Journey: " lines: each screen reached,
// the train, route and level chosen, each station stop, and the outcome with its time and cash.
// A headless ./play prints these lines as its account of the run. One instance lives from the
// first screen that carries it to the end of the program.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class trainselection;

class JourneyLog : public Component {
 public:
  static JourneyLog* instance;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  static void Describe(ClassBuilder<JourneyLog>& c);

 private:
  void ScreenReached(const std::string& scene);
  void WatchLevel();
  void LevelEnded(const char* outcome);
  void StationStop(bool boarding);
  const trainselection* Showroom() const;

  std::string scene_;
  unsigned long long sceneLoad_ = 0;  // the scene manager's count of loads when scene_ was reached
  std::string train_;                 // the name of the train on show in the showroom last
  bool levelEnded_ = false;
  int stops_ = 0;
  double levelStartedAt_ = 0;
};

}  // namespace ts
