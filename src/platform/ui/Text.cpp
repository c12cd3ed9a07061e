/*
 * Describes the label's text, colour and size by field name.
 */
#include "platform/ui/Text.h"

#include "platform/core/Registry.h"

namespace ts {

void Text::Describe(ClassBuilder<Text>& c) {
  c.TS_FIELDS(Text, text, color, fontSize);
}

}  // namespace ts
