// What a component header needs to declare how its class describes itself to the registry:
//
//   static void Describe(ClassBuilder<GameController>& c);
//
// The registry, and the JSON library behind it, stay in the .cpp that defines Describe, so a
// change there rebuilds only the files that register classes.
#pragma once

namespace ts {

template <class T>
class ClassBuilder;

}  // namespace ts
