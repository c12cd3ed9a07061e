// The game's side of advertising, and the one way the game asks for an advert: every placement
// calls these operations, never an ad component.
//   standard banner           ShowBanner(BannerPosition::TopRight)
//   interstitial              RequestInterstitial(mrec): the notice, the advert, then the medium
//                             rectangle when `mrec`; the gameplay advert break, which puts up its
//                             own notice, asks IsInterstitialReady and calls ShowInterstitial
//   medium rectangle          ShowMediumRectangle, HideMediumRectangle
//   rewarded video            IsRewardedReady, ShowRewarded(handler)
//   app-open advert           OnGameResumed (each screen's resume notice), or IsAppOpenAdLoaded
//                             and ShowAppOpenAdIfLoaded
// The game's ad components plug in here when they are created: the network adapter (banner,
// interstitials, rewarded videos), the app-open advert, the notice before a full-screen advert and
// the banner waterfall (medium rectangle). So neither the engine nor the screens depend on them;
// with none plugged in (unit tests of a screen) nothing is ever ready and nothing is shown.
#pragma once

#include <functional>
#include <string>

namespace ts {

// Where a banner is asked for, and where a banner view sits on the screen. The game asks for the
// first four: the standard banner at `TopRight` and the medium rectangle at `TopLeftRectangle`,
// which names the request (the banner waterfall places it at the bottom left). The others are
// places a banner view may take.
enum class BannerPosition {
  Top,
  Bottom,
  TopRight,
  TopLeftRectangle,
  TopLeft,
  BottomLeft,
  BottomRight,
  Center
};
// The standard type (a standard banner, or the medium rectangle where that is asked for) and the
// network's two full-width sizes.
enum class BannerType { Banner, SmartBanner, Adaptive };

class AdService {
 public:
  using ClosedHandler = std::function<void()>;
  using ClosedFromHandler = std::function<void(const std::string& advertiser)>;
  using CompletedHandler = std::function<void(bool completed)>;
  using CompletedFromHandler = std::function<void(bool completed, const std::string& advertiser)>;
  using BannerResult = std::function<void(bool shown, BannerPosition, BannerType)>;

  // What serves interstitials, rewarded videos and the standard banner.
  class Backend {
   public:
    virtual ~Backend() = default;
    virtual void Initialize() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial(ClosedHandler onClosed, ClosedFromHandler onClosedFrom) = 0;
    virtual bool IsRewardedReady() = 0;
    virtual void ShowRewarded(CompletedHandler onDone, CompletedFromHandler onDoneFrom) = 0;
    virtual void ShowBanner(BannerPosition position, BannerType type, BannerResult result) = 0;
    virtual void HideBanner() = 0;
  };
  // What serves the app-open advert.
  class AppOpenBackend {
   public:
    virtual ~AppOpenBackend() = default;
    virtual bool IsAdAvailable() = 0;
    virtual void ShowAdIfAvailable() = 0;
  };
  // What loads and shows the medium-rectangle banner.
  class MediumRectangleBackend {
   public:
    virtual ~MediumRectangleBackend() = default;
    virtual void ShowMediumRectangleView() = 0;
    virtual void HideMediumRectangleView() = 0;
  };
  // What puts the game's short notice on the screen before the interstitials and app-open
  // adverts that screens ask for.
  class NoticeBackend {
   public:
    virtual ~NoticeBackend() = default;
    virtual void ShowInterstitialWithNotice(bool mrec) = 0;
    virtual void ShowAppOpenWithNotice() = 0;
  };
  // Plugs a backend in (null unplugs it; so does Reset).
  static void Use(Backend* backend);
  static void UseAppOpen(AppOpenBackend* backend);
  static void UseMediumRectangle(MediumRectangleBackend* backend);
  static void UseNotice(NoticeBackend* backend);

  // Starts serving adverts; further calls do nothing.
  static void Initialize();

  // An interstitial as a screen asks for one. With one ready: the notice, 0.8 s of real time, the
  // advert, then the medium rectangle when `mrec`. With none ready: only the medium rectangle,
  // when `mrec`. Readiness is asked once, at the request. Nothing while no notice is plugged in.
  static void RequestInterstitial(bool mrec);
  // The app-open advert behind its notice, when one is loaded.
  static void RequestAppOpen();
  // What every screen does when the game comes back from the background: the app-open advert,
  // unless a full-screen advert was asked for within the last 15 s or the game is coming back
  // from one of its own full-screen adverts.
  static void OnGameResumed();

  static bool IsInterstitialReady();
  // Shows a loaded interstitial at once, with no notice; one that is not ready is not shown. Every
  // request raises the recent-advert flag. A closed handler runs one frame after the game has the
  // focus back.
  static void ShowInterstitial();
  static void ShowInterstitial(ClosedHandler onClosed);
  static void ShowInterstitial(ClosedFromHandler onClosed);
  static bool IsRewardedReady();
  // Shows a loaded rewarded video; `onClosed(completed, advertiser)` runs once, one frame after
  // the game has the focus back, with completed true only when the reward was earned. Raises the
  // recent-advert flag.
  static void ShowRewarded(CompletedFromHandler onClosed);
  // As above with the one-argument handler; leaves the recent-advert flag alone.
  static void ShowRewarded(CompletedHandler onClosed);
  static void ShowBanner(BannerPosition position);
  static void ShowBanner(BannerPosition position, BannerType type, BannerResult result);
  static void HideBanner();
  // The medium-rectangle banner beside the panels; the shown flag says what was last asked.
  static void ShowMediumRectangle();
  static void HideMediumRectangle();
  static bool bannerShown();
  static bool mediumRectangleShown();

  static bool IsAppOpenAdLoaded();
  static void ShowAppOpenAdIfLoaded();

  // Raised by every interstitial request and every two-argument rewarded request, and lowered
  // again 15 s of game time after the latest of them. While it is up, coming back to the game
  // shows no app-open advert.
  static bool recentAdvert();
  // True while the game is getting the focus back from one of its own full-screen adverts (the
  // resume notice its close sends): that is no return to the game, and no app-open advert may
  // follow it.
  static bool returningFromAdvert();
  static constexpr double kRecentAdvertSeconds = 15;

  // The simulated network's fill, for play scripts and tests: whether every interstitial or
  // rewarded unit fills (false also takes back what is loaded); the adapter's next load of each
  // tier then gets an advert or none. And whether the next rewarded video is watched to the end.
  static void SetInterstitialReady(bool ready);
  static void SetRewardedReady(bool ready);
  static void SetRewardedCompletes(bool completes);

  // A new engine starts with nothing loaded, nothing shown and nothing plugged in.
  static void Reset();
};

}  // namespace ts
