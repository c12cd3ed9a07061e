/*
 * Registers the label's text, colour and font size as named fields.
 */
#include "platform/ui/Text.h"

#include "platform/core/Registry.h"

namespace ts {

void Text::Describe(ClassBuilder<Text>& c) {
  c.field(TS_NAMED(Text, text)).field(TS_NAMED(Text, color)).field(TS_NAMED(Text, fontSize));
}

}  // namespace ts
