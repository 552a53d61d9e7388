/*
 * Gives ad formats and consent states their fixed names and reads a format back. ParseFormat
 * searches kAdFormats through FormatName, so a new format needs both its case and its place in
 * that array.
 */
#include "services/Ads.h"

namespace services {

std::string_view FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewarded_interstitial";
  }
  return "";
}

// The match is exact, so "Banner" with a capital gives nullopt.
std::optional<AdFormat> ParseFormat(std::string_view name) {
  for (AdFormat f : kAdFormats)
    if (FormatName(f) == name) return f;
  return std::nullopt;
}

std::string_view ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Obtained:
      return "Obtained";
  }
  return "";
}

}  // namespace services
