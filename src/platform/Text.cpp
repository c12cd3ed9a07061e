/*
 * Registers the text, color and fontSize fields of Text under those names.
 */
#include "platform/Text.h"

namespace ts {

void Text::Describe(ClassBuilder<Text>& c) {
  c.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
}

}  // namespace ts
