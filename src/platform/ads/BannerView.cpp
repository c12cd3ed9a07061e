/*
 * Picks banner sizes and tells AdNetwork when a banner comes into view: on a load that ends while
 * it is not hidden, or on a Show that turns a loaded, hidden one visible.
 */
#include "platform/ads/BannerView.h"

#include <utility>

namespace ts {

AdSize SizeForBannerType(BannerType type, AdSize standard) {
  switch (type) {
    case BannerType::SmartBanner:
      return AdSize::SmartBanner();
    case BannerType::Adaptive:
      return AdSize::CurrentOrientationAnchoredAdaptive(AdSize::kFullWidth);
    case BannerType::Banner:
      break;
  }
  return standard;
}

BannerView::BannerView(std::string unit, AdSize size, BannerPosition position)
    : NetworkAd(size.isMediumRectangle() ? AdKind::MediumRectangle : AdKind::Banner,
                std::move(unit)),
      size_(size),
      position_(position) {}

void BannerView::Show() {
  const bool was = visible();
  hidden_ = false;
  if (!was && visible()) AdNetwork::NoteBannerShown(*this);
}

void BannerView::Hide() {
  hidden_ = true;
}

void BannerView::RaiseLoaded() {
  // Noted before the event, because a subscriber may destroy this banner.
  if (visible()) AdNetwork::NoteBannerShown(*this);
  RaiseDetached(onBannerAdLoaded);
}

}  // namespace ts
