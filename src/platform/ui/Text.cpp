#include "platform/ui/Text.h"

#include "platform/core/Registry.h"

namespace ts {

void Text::Describe(ClassBuilder<Text>& c) {
  c.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
}

}  // namespace ts
