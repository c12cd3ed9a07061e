// trackside in the browser: the page (index.html) has mounted the store's folder from the
// browser's storage and loaded the data before this runs.
#include <emscripten.h>

#include <algorithm>
#include <cctype>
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

// True when the page holds the store for this browser; false when the game is open in another
// tab of it, which keeps the store: this tab then shows the saved progress but writes nothing.
EM_JS(int, ts_web_store_is_ours, (), { return Module.tsOpenElsewhere ? 0 : 1; });

std::string ChosenScene() {
  char* chosen = ts_web_chosen_scene();
  std::string name(chosen);
  free(chosen);
  return name;
}

// The name as a toast can show it: printable characters only, and not too many.
std::string Printable(const std::string& name) {
  constexpr size_t kLongest = 40;
  std::string shown;
  for (char c : name) {
    if (c >= ' ' && c <= '~') shown += c;
  }
  return shown.size() > kLongest ? shown.substr(0, kLongest) + "..." : shown;
}

// Only a plain file name: the address never reaches outside the scenes' folder.
bool IsSceneName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

// The scene the address asks for, or the game's first scene; an address naming a scene that
// does not load opens the first scene with a toast naming what was asked for.
bool StartGame(ts::BrowserGame& game) {
  const std::string chosen = ChosenScene();
  const std::string& first = ts::SceneManager::BuildList().front();
  if (chosen.empty()) return game.Start(first);
  if (IsSceneName(chosen) && game.Start(chosen)) return true;
  ts::Log::Write("Browser: no scene \"" + Printable(chosen) + "\"; the game starts from " + first);
  ts::Toast::Show("No scene named \"" + Printable(chosen) + "\"", 6.0f);
  return game.Start(first);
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
  // The other tab's journal is its own; this tab's writes stay in its copy of the folder, which
  // the page never writes back.
  const bool ours = ts_web_store_is_ours() != 0;
  if (!store->IsInMemory() && ours) journal.Attach(*store);
  ts::Prefs::Use(store.get());
  static ts::Engine engine(kDataDir);
  if (!ours) {
    ts::Log::Write(
        "Browser: the game is open in another tab, which keeps the progress; this tab "
        "writes none of it");
    ts::Toast::Show("The game is open in another tab: progress here will not be saved", 8.0f);
  } else if (store->IsInMemory()) {
    ts::Toast::Show("Progress will not be saved", 6.0f);
  }
  static ts::BrowserGame game(engine);
  std::string error;
  if (!game.Open(error)) {
    ts::Log::Write("Browser: " + error);
    ts_web_show_problem(("Trackside cannot start: " + error + ".").c_str());
    return 1;
  }
  if (!StartGame(game)) {
    ts_web_show_problem("Trackside cannot start: its first scene did not load.");
    return 1;
  }
  return 0;
}
