// Registers every component class of the game and the engine, once, at start-up.
#pragma once

namespace ts {

void RegisterAllComponents();

}  // namespace ts
