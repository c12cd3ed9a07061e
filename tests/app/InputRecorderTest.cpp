/*
 * Checks that what the recorder writes can be read back unchanged: floats through std::stof, words
 * through the play script parser, and a failed open through its error text.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <variant>

#include "app/InputRecorder.h"
#include "app/PlayScript.h"

namespace ts {
namespace {

// A replay steps exactly the frame the window stepped only if every float comes back bit for bit.
TEST(InputRecorderTest, NumbersReadBackAsTheSameFloat) {
  // Includes the smallest normal and the largest float, where a fixed number of decimals would
  // lose the value.
  for (float value : {1.0f / 60.0f, 0.0362156369f, 0.1f, 1e-6f, 1049.6f, -1.0f, 0.0f, 719.999f,
                      std::numeric_limits<float>::min(), std::numeric_limits<float>::max()}) {
    const std::string text = InputRecorder::Number(value);
    SCOPED_TRACE(text);
    EXPECT_EQ(std::stof(text), value);
  }
}

TEST(InputRecorderTest, WordsReadBackAsWrittenThroughTheScriptParser) {
  for (const std::string word :
       {"plain", "two words", "say \"hi\"", "#1", "C:\\trains\\", "", "a\tb"}) {
    SCOPED_TRACE(word);
    auto parsed = ParsePlayScript("w.play", "set string key " + InputRecorder::Word(word));
    ASSERT_TRUE(std::holds_alternative<PlayScript>(parsed)) << std::get<std::string>(parsed);
    // The arguments after "set" are string, key and the word, so the word is at index 2.
    EXPECT_EQ(std::get<PlayScript>(parsed).commands.at(0).args.at(2), word);
  }
}

TEST(InputRecorderTest, AFileThatCannotBeMadeIsRefusedWithTheReason) {
  InputRecorder recorder;
  std::string error;
  // /dev/null is not a directory, so a path below it cannot be created, whatever rights the test
  // runs with.
  EXPECT_FALSE(recorder.Open("/dev/null/inside/run.play", error));
  EXPECT_EQ(error, "cannot write the recording /dev/null/inside/run.play: Not a directory");
}

}  // namespace
}  // namespace ts
