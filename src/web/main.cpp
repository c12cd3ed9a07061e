// trackside in the browser: the page (index.html) has mounted the store's folder from the
// browser's storage and loaded the data before this runs.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Components.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Toast.h"
#include "web/BrowserGame.h"
#include "web/PageJournal.h"

namespace {

constexpr const char* kStorePath = "/store/prefs.db";
constexpr const char* kDataDir = "/data";

// Replaces the page with a plain sentence saying what is missing.
EM_JS(void, ts_web_show_problem, (const char* text), {
  if (Module.tsShowProblem) Module.tsShowProblem(UTF8ToString(text));
});

// True when the page could not reach the browser's storage (private browsing, refused, full).
EM_JS(int, ts_web_storage_refused, (), { return Module.tsStorageRefused ? 1 : 0; });

// The scene named by the address's "scene" parameter (a level designer's shortcut, and how the
// frame-rate benchmark opens the driving scene), or "" for the game's own first scene.
EM_JS(char*, ts_web_chosen_scene, (), {
  const name = new URLSearchParams(location.search).get("scene") || "";
  return allocateUTF8(name);
});

std::string StartScene() {
  char* chosen = ts_web_chosen_scene();
  std::string name(chosen);
  free(chosen);
  return name.empty() ? ts::SceneManager::BuildList().front() : name;
}

// Every store write, kept in the page at once until the browser's storage holds it.
ts::PageJournal journal;

}  // namespace

// The page calls these around each copy of the store's folder to the browser's storage: the first
// before it (the number of the latest change the copy holds, or -1 for no copy needed), the second
// once the copy landed.
extern "C" EMSCRIPTEN_KEEPALIVE double ts_web_store_mark() {
  return journal.MarkForCopy();
}

extern "C" EMSCRIPTEN_KEEPALIVE void ts_web_store_landed(double number) {
  journal.CopyLanded(number);
}

// The page calls this when the browser's storage refuses a write (full, or taken away): the game
// plays on, and the player is told once that progress will not be kept.
extern "C" EMSCRIPTEN_KEEPALIVE void ts_web_storage_failed() {
  static bool told = false;
  if (told) return;
  told = true;
  ts::Log::Write("Browser: the browser's storage refused the store; progress will not be saved");
  ts::Toast::Show("Progress will not be saved", 6.0f);
}

int main() {
  ts::RegisterAllComponents();
  // The store, the engine and the game live as long as the page: the browser runs the frames.
  static std::unique_ptr<ts::KeyValueStore> store = ts_web_storage_refused()
                                                        ? ts::KeyValueStore::InMemory()
                                                        : ts::KeyValueStore::Open(kStorePath);
  if (!store->IsInMemory()) journal.Attach(*store);
  ts::Prefs::Use(store.get());
  static ts::Engine engine(kDataDir);
  if (store->IsInMemory()) ts::Toast::Show("Progress will not be saved", 6.0f);
  static ts::BrowserGame game(engine);
  std::string error;
  if (!game.Open(error)) {
    ts::Log::Write("Browser: " + error);
    ts_web_show_problem(("Trackside cannot start: " + error + ".").c_str());
    return 1;
  }
  if (!game.Start(StartScene())) {
    ts_web_show_problem("Trackside cannot start: its first scene did not load.");
    return 1;
  }
  return 0;
}
