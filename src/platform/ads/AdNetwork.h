// The ad network SDK the game links against. It is simulated and never opens a connection: each
// ad unit either fills or not (data/config.json, or a play script), a load completes `delay`
// seconds of real time after it starts, and every event reaches the game on its main thread, in
// the engine's frame. A full-screen advert on show takes the focus from the game and pauses it,
// and gives both back when it closes, as a real network's advert does on a phone.
//
// Nothing about the player is collected, stored or written to the log: requests carry no
// targeting, and the only record kept is how often each unit was loaded and shown.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ts {

class BannerView;
class FullScreenAd;
class NetworkAd;

// The advert kinds, as play scripts name them (interstitial, rewarded, banner, mrec, appopen).
enum class AdKind { Interstitial, Rewarded, Banner, MediumRectangle, AppOpen };
bool ParseAdKind(const std::string& word, AdKind& kind);

// An advert request. Default requests only: the game sends no keywords and no targeting.
struct AdRequest {};

// A failed load or show: the network's error text and its response info (never personal).
struct AdError {
  std::string message;
  std::string responseInfo;
};

// The request configuration every request is made under.
struct RequestConfiguration {
  enum class Tag { Unspecified, Yes, No };
  Tag childDirectedTreatment = Tag::Unspecified;
  Tag underAgeOfConsent = Tag::Unspecified;
  std::string maxAdContentRating;  // "G", "PG", "T", "MA"; empty: unspecified
};

// One mediation adapter's state, as the initialisation reports it.
struct AdapterStatus {
  std::string name;
  bool ready = false;
  std::string description;
};

// The ad units of each slot: high, medium and low tier per kind. The names are fixed because
// tests and the config name them.
struct AdUnits {
  using Tiers = std::array<std::string, 3>;
  Tiers interstitial{"inter-high", "inter-medium", "inter-low"};
  Tiers interstitialSplash{"inter-splash-high", "inter-splash-medium", "inter-splash-low"};
  Tiers rewarded{"rewarded-high", "rewarded-medium", "rewarded-low"};
  Tiers banner{"banner-high", "banner-medium", "banner-low"};
  Tiers mrec{"mrec-high", "mrec-medium", "mrec-all"};
  std::string appOpen = "appopen";
  std::string appOpenTest = "appopen-test";

  // Every unit of a kind (both interstitial variants, both app-open units).
  std::vector<std::string> OfKind(AdKind kind) const;
};

// What data/config.json says about adverts. The defaults are the privacy-preserving ones: the
// game is treated as directed to children, and consent that was never given counts as refused.
struct AdSettings {
  AdUnits units;
  std::map<std::string, bool> fill;  // units named here fill or not; the rest fill
  double delay = 0.5;                // seconds of real time a load takes
  bool debug = false;
  bool childDirected = true;
  std::string consent = "unset";        // the player's advertising consent: accepted|denied|unset
  std::string privacyOptOut = "unset";  // the player's opt-out of data sale: accepted|denied|unset
};

class AdNetwork {
 public:
  // The advertiser name the network reports to rewarded-video handlers.
  static constexpr const char* kName = "simulated";
  // How long each full-screen kind stays on show when nobody closes it, seconds of real time.
  static constexpr double kInterstitialLength = 2;
  static constexpr double kRewardedLength = 5;
  static constexpr double kAppOpenLength = 2;
  // A rewarded video that the player skips is closed this far in, before its reward.
  static constexpr double kRewardedSkipAt = 2.5;

  // Settings -----------------------------------------------------------------------------------
  static void Configure(AdSettings settings);
  // Reads the "ads" object of a config file; a missing or bad one keeps the defaults (logged).
  static void ConfigureFromFile(const std::string& path);
  static const AdSettings& settings();

  // Steering, for play scripts: a script starts with every unit failing and the counts at zero.
  static void StartScripted();
  static void SetUnitFill(const std::string& unit, bool fills);
  // Every unit of the kind fills or not; `dropLoaded` also takes back what that kind holds.
  static void SetKindFill(AdKind kind, bool fills, bool dropLoaded);
  static void SetDelay(double seconds);
  // Whether the next rewarded videos are watched to the end (true) or skipped.
  static void SetRewardedCompletes(bool completes);
  // The player closes the full-screen advert on show now, if there is one.
  static void CloseShowing();

  // The SDK surface --------------------------------------------------------------------------
  static void SetRequestConfiguration(const RequestConfiguration& configuration);
  static const RequestConfiguration& requestConfiguration();
  // The consent strings the adapter hands over ("0" consent given, "1" refused).
  static void SetConsentStrings(const std::string& consent, const std::string& privacyOptOut);
  static const std::string& consentString();
  static const std::string& privacyOptOutString();
  // Starts the network; `onComplete` gets each adapter's state on the next frame.
  static void Initialize(std::function<void(const std::vector<AdapterStatus>&)> onComplete);
  static bool initialized();

  // What is on screen and what happened since the script started --------------------------
  static int Loads(const std::string& unit);
  static int Shown(const std::string& unit);
  // The full-screen advert on show: its kind, unit and seconds of real time still to go.
  static bool ShowingAny();
  static bool Showing(AdKind kind);
  static const std::string& showingUnit();
  static AdKind showingKind();
  static double showingRemaining();
  // A full-screen advert is closing: its resume and focus notices are being delivered now.
  static bool ClosingAdvert();
  // Live banner views, oldest first.
  static std::vector<const BannerView*> Banners();
  // A banner of that kind (standard sizes or the medium rectangle) is on screen.
  static bool BannerVisible(AdKind kind);

  // Engine side -----------------------------------------------------------------------------
  // Delivers the events that are due; the engine calls it once at the start of every frame.
  static void DeliverDue();
  // Everything back to start-up: default settings, no objects, nothing queued (a new engine).
  static void Reset();

  // Ad objects' side ------------------------------------------------------------------------
  static void Track(NetworkAd* ad);
  static void Untrack(NetworkAd* ad);
  static void StartLoad(NetworkAd* ad);
  // Puts the advert on screen; false (and nothing changes) when another one is on show.
  static bool Open(FullScreenAd* ad);
  static void NoteBannerShown(const BannerView& banner);
  // Runs `event` for `owner` on the next frame, unless the owner goes away first.
  static void Post(NetworkAd* owner, std::function<void()> event);
  static bool UnitFills(const std::string& unit);
};

}  // namespace ts
