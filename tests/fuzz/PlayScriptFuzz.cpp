// The play-script parser on any bytes: a script or one "FILE:LINE: what is wrong", never a crash
// or an exception.
#include <variant>

#include "FuzzSupport.h"
#include "app/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = ts::ParsePlayScript("fuzz.play", ts::fuzz::Text(data, size));
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    if (!error->starts_with("fuzz.play:")) abort();
  }
  ts::ParsePlayCondition(ts::fuzz::Text(data, size));
  return 0;
}
