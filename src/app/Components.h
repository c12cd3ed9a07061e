// Registers every component class of the game and the engine, once, at start-up.
#pragma once

namespace ts {

void RegisterAllComponents();

// Puts the ad components in the scene that outlives every other, and starts the ad service, so
// they are there whichever scene the game starts at. Runs once the engine exists.
void CreateAdComponents();

}  // namespace ts
