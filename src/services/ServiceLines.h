#pragma once

#include <string>
#include <vector>

#include "services/Ads.h"
#include "services/UpdateService.h"

namespace services {

// What a scenario script may ask of the platform services, whichever variant runs: the scripted
// one of the tests, or the desktop simulation under a window that a script prepared.
class ServiceControls {
 public:
  virtual ~ServiceControls() = default;
  // On: every ad of the kind is loaded now and after each showing; off: none loads.
  virtual void SetAdReady(AdFormat format, bool ready) = 0;
  // The ad on screen ends: watched to the end (its reward earned), or closed early. False when
  // no ad is on screen.
  virtual bool FinishAd() = 0;
  virtual bool CloseAd() = 0;
  // False when no banner is visible.
  virtual bool TapBanner() = 0;
  virtual void SetSignInAnswer(bool ok) = 0;
  virtual void SetUpdateAnswer(const UpdateInfoResult& answer) = 0;
};

// The first words of the service lines.
const std::vector<std::string>& ServiceLineCommands();
// `ad KIND ready on|off` (banner, interstitial, rewarded, rewarded_interstitial), `ad finish`,
// `ad close`, `ad banner tap`, `games signin ok|fail`, `update available CODE|none|fail`.
// False with the reason for a bad or unknown line.
bool HandleServiceLine(ServiceControls& controls, const std::vector<std::string>& words,
                       std::string& error);

}  // namespace services
