/*
 * Simulates an ad network on one process-wide state: the settings, the live ad objects, a queue of
 * timed events and the single full-screen advert on show. Loads, openings and posted events go
 * into the queue with a due time, and DeliverDue runs the due ones at the start of a frame, then
 * closes the advert if its time is up. Opening takes focus from the game and pauses it; closing
 * gives both back. Ad objects must be tracked while alive and untracked before they go, since the
 * state holds plain pointers to them.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/ads/BannerView.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/ads/NetworkAd.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ts {

namespace {

// Events are due at a time of the real-time clock; this much early still counts, so a delay
// that is a whole number of frames ends on that frame and not one later.
constexpr double kDueSlack = 1e-6;

// An event waiting for its time. It is found again by id, not by position, because the queue can
// grow or shrink while other events run.
struct Queued {
  uint64_t id;
  NetworkAd* owner;  // null: an event of the network itself
  double due;
  std::function<void()> run;
};

// The full-screen advert on screen. Kind and unit are copied from the ad object, so they can still
// be asked for after that object is gone.
struct OnShow {
  bool on = false;
  // Tells one showing from the next, so a late opening event can see that its own advert has
  // already closed.
  uint64_t serial = 0;
  FullScreenAd* ad = nullptr;  // null once the object is gone; the advert stays on screen
  AdKind kind = AdKind::Interstitial;
  std::string unit;
  double closesAt = 0;
  // Settled when the advert opens: true only for a rewarded video that will be watched to the end.
  bool earns = false;
};

struct NetworkState {
  AdSettings settings;
  // The answer for units with no entry in settings.fill: they fill until StartScripted turns this
  // off.
  bool otherUnitsFill = true;
  bool rewardedCompletes = true;
  RequestConfiguration requestConfiguration;
  std::string consentString = "1";
  std::string privacyOptOutString = "1";
  bool initialized = false;
  std::vector<NetworkAd*> live;
  std::vector<Queued> queue;
  // Ids picked out by the current DeliverDue pass; kept here so the vector's storage is reused
  // from frame to frame.
  std::vector<uint64_t> dueScratch;
  uint64_t nextId = 1;
  uint64_t nextShow = 1;
  std::map<std::string, int> loads;
  std::map<std::string, int> shown;
  OnShow showing;
  bool closing = false;  // the closing advert's resume and focus notices are on their way
};

NetworkState& State() {
  static NetworkState state;
  return state;
}

// Unscaled time, so slowing or stopping game time does not hold up loads or adverts. Without an
// engine the clock stands at 0.
double Now() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->time().unscaledTime : 0.0;
}

// The queue is not sorted by due time: events that come due in the same pass run in the order they
// were queued.
void PostAt(NetworkAd* owner, double due, std::function<void()> event) {
  NetworkState& s = State();
  s.queue.push_back({s.nextId++, owner, due, std::move(event)});
}

// Meant for full-screen kinds; any kind without a length of its own gets the interstitial one.
double LengthOf(AdKind kind) {
  if (kind == AdKind::Rewarded) return AdNetwork::kRewardedLength;
  if (kind == AdKind::AppOpen) return AdNetwork::kAppOpenLength;
  return AdNetwork::kInterstitialLength;
}

// The advert goes; the game comes back to the foreground.
void Close(bool watchedToTheEnd) {
  NetworkState& s = State();
  // A handler may destroy the advert object; the network then forgets it (showing.ad = null).
  if (s.showing.ad && s.showing.earns && watchedToTheEnd) s.showing.ad->RaiseEarned();
  // Tested again because the reward handler just above may have destroyed the object.
  if (s.showing.ad) s.showing.ad->RaiseClosed();
  // Cleared only after the handlers, so ShowingAny is still true inside them and an Open from
  // there is refused. It is cleared before the resume notice, so code that runs on resume finds
  // the screen free.
  s.showing = OnShow{};
  if (Engine* engine = Engine::TryCurrent()) {
    // Up for both notices, so that a resume handler can tell the end of an advert from a real
    // return to the game; AdService::OnGameResumed depends on it.
    s.closing = true;
    engine->SendPause(false);
    engine->SendFocus(true);
    s.closing = false;
  }
}

// Looks the event up afresh, since an earlier event of the same pass may have removed it, either
// by destroying its owner or by starting a new load for it.
void RunQueued(uint64_t id) {
  NetworkState& s = State();
  auto it =
      std::find_if(s.queue.begin(), s.queue.end(), [id](const Queued& q) { return q.id == id; });
  if (it == s.queue.end()) return;  // its owner went away meanwhile
  // Taken out of the queue before it runs: the event may queue or erase others, which would
  // invalidate the iterator and could destroy the function in mid-call.
  std::function<void()> run = std::move(it->run);
  s.queue.erase(it);
  run();
}

// A missing name keeps the default tiers. All three entries are checked before the first is
// written, so a bad list leaves the tiers as they were.
bool ReadTiers(const nlohmann::json& units, const char* name, AdUnits::Tiers& tiers) {
  if (!units.contains(name)) return true;
  const nlohmann::json& list = units[name];
  if (!list.is_array() || list.size() != 3) return false;
  for (const auto& unit : list) {
    if (!unit.is_string() || unit.get<std::string>().empty()) return false;
  }
  for (size_t i = 0; i < 3; ++i) tiers[i] = list[i].get<std::string>();
  return true;
}

// A missing name is fine and leaves `out` alone; a value that is not a string, or is empty, is an
// error.
bool ReadName(const nlohmann::json& object, const char* name, std::string& out) {
  if (!object.contains(name)) return true;
  if (!object[name].is_string() || object[name].get<std::string>().empty()) return false;
  out = object[name].get<std::string>();
  return true;
}

// The word is stored before it is checked, so after a failure `out` may hold a bad one. That does
// no harm because ConfigureFromFile drops the whole settings object on an error.
bool ReadConsent(const nlohmann::json& ads, const char* name, std::string& out) {
  if (!ReadName(ads, name, out)) return false;
  return out == "accepted" || out == "denied" || out == "unset";
}

// Returns the JSON pointer of the first thing wrong, or "".
std::string ReadSettings(const nlohmann::json& ads, AdSettings& settings) {
  if (!ads.is_object()) return "/ads";
  if (ads.contains("debug") && !ads["debug"].is_boolean()) return "/ads/debug";
  if (ads.contains("debug")) settings.debug = ads["debug"];
  if (ads.contains("childDirected") && !ads["childDirected"].is_boolean())
    return "/ads/childDirected";
  if (ads.contains("childDirected")) settings.childDirected = ads["childDirected"];
  if (!ReadConsent(ads, "consent", settings.consent)) return "/ads/consent";
  if (!ReadConsent(ads, "privacyOptOut", settings.privacyOptOut)) return "/ads/privacyOptOut";
  if (ads.contains("delay")) {
    if (!ads["delay"].is_number() || ads["delay"].get<double>() < 0) return "/ads/delay";
    settings.delay = ads["delay"];
  }
  if (ads.contains("units")) {
    const nlohmann::json& units = ads["units"];
    if (!units.is_object()) return "/ads/units";
    AdUnits& u = settings.units;
    // The pairs carry pointers, so ReadTiers writes straight into the settings being built.
    for (auto [name, tiers] : {std::pair{"interstitial", &u.interstitial},
                               {"interstitialSplash", &u.interstitialSplash},
                               {"rewarded", &u.rewarded},
                               {"banner", &u.banner},
                               {"mrec", &u.mrec}}) {
      if (!ReadTiers(units, name, *tiers)) return std::string("/ads/units/") + name;
    }
    if (!ReadName(units, "appOpen", u.appOpen)) return "/ads/units/appOpen";
    if (!ReadName(units, "appOpenTest", u.appOpenTest)) return "/ads/units/appOpenTest";
  }
  if (ads.contains("fill")) {
    if (!ads["fill"].is_object()) return "/ads/fill";
    for (const auto& [unit, fills] : ads["fill"].items()) {
      // For example, a fill of {"inter-low": 3} is reported as /ads/fill/inter-low.
      if (!fills.is_boolean()) return "/ads/fill/" + unit;
      settings.fill[unit] = fills.get<bool>();
    }
  }
  return "";
}

}  // namespace

// Matches the whole word, case included; `kind` is left untouched when nothing matches.
bool ParseAdKind(const std::string& word, AdKind& kind) {
  static const std::pair<const char*, AdKind> kWords[] = {{"interstitial", AdKind::Interstitial},
                                                          {"rewarded", AdKind::Rewarded},
                                                          {"banner", AdKind::Banner},
                                                          {"mrec", AdKind::MediumRectangle},
                                                          {"appopen", AdKind::AppOpen}};
  for (const auto& [name, value] : kWords) {
    if (word == name) {
      kind = value;
      return true;
    }
  }
  return false;
}

// Gives six units for interstitials (normal, then splash), two for app-open and three for each
// other kind.
std::vector<std::string> AdUnits::OfKind(AdKind kind) const {
  auto join = [](const Tiers& a, const Tiers* b) {
    std::vector<std::string> all(a.begin(), a.end());
    if (b) all.insert(all.end(), b->begin(), b->end());
    return all;
  };
  switch (kind) {
    case AdKind::Interstitial:
      return join(interstitial, &interstitialSplash);
    case AdKind::Rewarded:
      return join(rewarded, nullptr);
    case AdKind::Banner:
      return join(banner, nullptr);
    case AdKind::MediumRectangle:
      return join(mrec, nullptr);
    case AdKind::AppOpen:
      return {appOpen, appOpenTest};
  }
  return {};
}

void AdNetwork::Configure(AdSettings settings) {
  State().settings = std::move(settings);
}

// All or nothing: the values are read into a fresh AdSettings, so keys the file omits get the
// built-in defaults, and one bad value leaves the current settings in place.
void AdNetwork::ConfigureFromFile(const std::string& path) {
  std::string text;
  if (const std::string error = ReadDataFile(path, text); !error.empty()) {
    // No config at all is a set-up without one; anything else is a fault worth a line.
    if (error != kMissingDataFile)
      Log::Write(path + ": /: " + error + "; using the built-in advert settings");
    return;
  }
  // The last argument turns exceptions off; malformed text comes back as a discarded value, tested
  // next.
  const nlohmann::json config = nlohmann::json::parse(text, nullptr, false);
  if (config.is_discarded() || !config.is_object() || !config.contains("ads")) return;
  AdSettings settings;
  const std::string wrong = ReadSettings(config["ads"], settings);
  if (!wrong.empty()) {
    Log::Write(path + ": " + wrong + ": not a valid advert setting; using the built-in ones");
    return;
  }
  Configure(std::move(settings));
}

const AdSettings& AdNetwork::settings() {
  return State().settings;
}

// Clears the per-unit entries as well as the general answer, because an entry would win over it.
// The delay, the live objects and an advert on show stay as they are.
void AdNetwork::StartScripted() {
  NetworkState& s = State();
  s.settings.fill.clear();
  s.otherUnitsFill = false;
  s.rewardedCompletes = true;
  s.loads.clear();
  s.shown.clear();
}

void AdNetwork::SetUnitFill(const std::string& unit, bool fills) {
  State().settings.fill[unit] = fills;
}

// A load under way is affected too, since the fill is looked up when a load finishes. Objects that
// already hold an advert keep it unless `dropLoaded` is set.
void AdNetwork::SetKindFill(AdKind kind, bool fills, bool dropLoaded) {
  NetworkState& s = State();
  for (const std::string& unit : s.settings.units.OfKind(kind)) s.settings.fill[unit] = fills;
  if (!dropLoaded) return;
  for (NetworkAd* ad : s.live) {
    if (ad->kind() == kind) ad->DropLoaded();
  }
}

// Negative values become 0. Loads already queued keep the due time they were given.
void AdNetwork::SetDelay(double seconds) {
  State().settings.delay = std::max(0.0, seconds);
}

// Read when an advert opens, so a video already on show keeps its outcome.
void AdNetwork::SetRewardedCompletes(bool completes) {
  State().rewardedCompletes = completes;
}

// Passes false, so a rewarded video closed this way earns nothing, even one due to be watched to
// the end.
void AdNetwork::CloseShowing() {
  if (State().showing.on) Close(false);
}

void AdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
  State().requestConfiguration = configuration;
}

const RequestConfiguration& AdNetwork::requestConfiguration() {
  return State().requestConfiguration;
}

void AdNetwork::SetConsentStrings(const std::string& consent, const std::string& privacyOptOut) {
  State().consentString = consent;
  State().privacyOptOutString = privacyOptOut;
}

const std::string& AdNetwork::consentString() {
  return State().consentString;
}

const std::string& AdNetwork::privacyOptOutString() {
  return State().privacyOptOutString;
}

void AdNetwork::Initialize(std::function<void(const std::vector<AdapterStatus>&)> onComplete) {
  State().initialized = true;
  if (!onComplete) return;
  // Posted without an owner, so destroying an ad object does not cancel it; Reset does.
  Post(nullptr, [onComplete = std::move(onComplete)] {
    onComplete({AdapterStatus{"SimulatedNetworkAdapter", true, "Ready"}});
  });
}

bool AdNetwork::initialized() {
  return State().initialized;
}

int AdNetwork::Loads(const std::string& unit) {
  auto it = State().loads.find(unit);
  return it == State().loads.end() ? 0 : it->second;
}

int AdNetwork::Shown(const std::string& unit) {
  auto it = State().shown.find(unit);
  return it == State().shown.end() ? 0 : it->second;
}

bool AdNetwork::ShowingAny() {
  return State().showing.on;
}

bool AdNetwork::Showing(AdKind kind) {
  return State().showing.on && State().showing.kind == kind;
}

const std::string& AdNetwork::showingUnit() {
  return State().showing.unit;
}

// Reads Interstitial when nothing is on show, so ask ShowingAny first.
AdKind AdNetwork::showingKind() {
  return State().showing.kind;
}

bool AdNetwork::ClosingAdvert() {
  return State().closing;
}

double AdNetwork::showingRemaining() {
  // Held at 0 because an advert whose time has passed stays on show until the next DeliverDue.
  return State().showing.on ? std::max(0.0, State().showing.closesAt - Now()) : 0.0;
}

// The cast relies on every tracked object of these two kinds being a BannerView. The pointers are
// good only while the views live.
std::vector<const BannerView*> AdNetwork::Banners() {
  std::vector<const BannerView*> banners;
  for (NetworkAd* ad : State().live) {
    if (ad->kind() == AdKind::Banner || ad->kind() == AdKind::MediumRectangle)
      banners.push_back(static_cast<const BannerView*>(ad));
  }
  return banners;
}

// Pass only Banner or MediumRectangle: the object is cast to BannerView on the strength of its
// kind.
bool AdNetwork::BannerVisible(AdKind kind) {
  for (NetworkAd* ad : State().live) {
    if (ad->kind() == kind && static_cast<const BannerView*>(ad)->visible()) return true;
  }
  return false;
}

namespace {
// The network's events reach the game at the start of each frame, on its main thread, before any
// component of the frame runs.
[[maybe_unused]] const bool deliversEachFrame = Engine::AtStartOfEachFrame(&AdNetwork::DeliverDue);
}  // namespace

void AdNetwork::DeliverDue() {
  NetworkState& s = State();
  const double now = Now();
  // Only what was queued before this pass: an event that queues another with no delay does not
  // run it within the same frame.
  s.dueScratch.clear();
  for (const Queued& q : s.queue) {
    if (q.due <= now + kDueSlack) s.dueScratch.push_back(q.id);
  }
  // Goes by index and reads the size each time, because an event that calls Reset empties this
  // list during the loop.
  for (size_t i = 0; i < s.dueScratch.size(); ++i) RunQueued(s.dueScratch[i]);
  // Comes after the queued events, so in a late frame an advert's opening is still reported before
  // its closing.
  if (s.showing.on && s.showing.closesAt <= now + kDueSlack) Close(true);
}

void AdNetwork::Reset() {
  // Assigns over the one static object, so references to the state held by callers further up stay
  // valid.
  State() = NetworkState{};
}

void AdNetwork::Track(NetworkAd* ad) {
  State().live.push_back(ad);
}

// Removes each pointer the network holds to the object, including queued events that captured it.
// An advert on screen stays there and closes on time, with no handlers raised.
void AdNetwork::Untrack(NetworkAd* ad) {
  NetworkState& s = State();
  std::erase(s.live, ad);
  std::erase_if(s.queue, [ad](const Queued& q) { return q.owner == ad; });
  if (s.showing.ad == ad) s.showing.ad = nullptr;
}

// Takes away everything queued for the object, posted events included, before queueing the new
// load. With a delay of 0.5, a load started at 10.0 finishes on the first frame at or after 10.5.
void AdNetwork::StartLoad(NetworkAd* ad) {
  NetworkState& s = State();
  ++s.loads[ad->unit()];
  // A newer load of the same object replaces one still under way.
  std::erase_if(s.queue, [ad](const Queued& q) { return q.owner == ad; });
  PostAt(ad, Now() + s.settings.delay, [ad] { ad->FinishLoad(UnitFills(ad->unit())); });
}

bool AdNetwork::Open(FullScreenAd* ad) {
  NetworkState& s = State();
  if (s.showing.on) return false;
  const bool rewarded = ad->kind() == AdKind::Rewarded;
  // Skipping applies to rewarded videos only; other kinds always run their full length.
  const bool watched = !rewarded || s.rewardedCompletes;
  const double now = Now();
  const uint64_t serial = s.nextShow++;
  // A rewarded video opened at 10.0 closes at 15.0 and earns its reward, or at 12.5 without one
  // when it is to be skipped.
  s.showing = OnShow{true,
                     serial,
                     ad,
                     ad->kind(),
                     ad->unit(),
                     now + (watched ? LengthOf(ad->kind()) : kRewardedSkipAt),
                     rewarded && watched};
  ++s.shown[ad->unit()];
  // The opening reaches the game on the next frame, as the phone sends the game to the
  // background once the advert's screen is up.
  PostAt(nullptr, now, [serial] {
    NetworkState& state = State();
    // The advert may have closed before this event ran, and another may have opened since; without
    // the serial, that second one would be announced twice.
    if (!state.showing.on || state.showing.serial != serial) return;
    if (state.showing.ad) state.showing.ad->RaiseOpened();
    // Runs even when the ad object is gone, since the advert is still on screen. Close sends the
    // matching notices in reverse order.
    if (Engine* engine = Engine::TryCurrent()) {
      engine->SendFocus(false);
      engine->SendPause(true);
    }
  });
  return true;
}

void AdNetwork::NoteBannerShown(const BannerView& banner) {
  ++State().shown[banner.unit()];
}

void AdNetwork::Post(NetworkAd* owner, std::function<void()> event) {
  PostAt(owner, Now(), std::move(event));
}

// An entry for the unit wins; the general answer covers the rest.
bool AdNetwork::UnitFills(const std::string& unit) {
  const NetworkState& s = State();
  auto it = s.settings.fill.find(unit);
  return it == s.settings.fill.end() ? s.otherUnitsFill : it->second;
}

}  // namespace ts
