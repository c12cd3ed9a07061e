// Tables of play scripts for the runner's tests: each script and how its run ends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ts {

// How a run ended: its exit code, what it wrote to stderr and how many frames it made.
struct ScriptOutcome {
  int code;
  std::string printed;
  int frames = 0;
};

struct ScriptCase {
  std::string what;  // shown with a failure
  std::string script;
  std::string failure;  // the whole message the run stops with; "" when every expectation holds
  int frames = -1;      // the frames the run made; -1 when they do not matter
};

// Runs each case through `run` (a script's text to its outcome) and checks how it ended.
template <class Run>
void ExpectOutcomes(const std::vector<ScriptCase>& cases, Run run) {
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ScriptOutcome outcome = run(c.script);
    EXPECT_EQ(outcome.code, c.failure.empty() ? 0 : 1);
    EXPECT_EQ(outcome.printed, c.failure.empty() ? "" : c.failure + "\n");
    if (c.frames >= 0) {
      EXPECT_EQ(outcome.frames, c.frames);
    }
  }
}

}  // namespace ts
