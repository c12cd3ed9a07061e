// Registers the engine's own component classes (widgets and the like) with the registry.
#pragma once

namespace ts {

void RegisterEngineComponents();

}  // namespace ts
