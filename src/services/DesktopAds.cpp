/*
 * Simulates the ad service with UI objects in the current scene. An ad's Show opens a card, the
 * card reports its reward and its closing back, and the ad then posts `earned` and `closed` to the
 * CompletionQueue, so listeners hear of them from a later Tick. Ad and card, or banner and strip,
 * share a Link whose pointer the ad clears when it dies, and queued calls check _alive before
 * touching their ad. The ads hold a reference to DesktopAds, so it must outlive them.
 */
#include "services/DesktopAds.h"

#include "engine/Engine.h"
#include "services/CardUi.h"

namespace services {

namespace {

using engine::Color;

const Color kCardColors[] = {Color::Hex(0x3b5bdb), Color::Hex(0x7048e8), Color::Hex(0x0c8599),
                             Color::Hex(0xe8590c), Color::Hex(0x2f9e44), Color::Hex(0xc2255c)};

bool IsRewarded(AdFormat format) {
  return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

// Rounds up to whole seconds, so a countdown does not show 0 while a noticeable part of a second
// is left: 3.2 becomes 4.199 and shows 4, while 3.0 stays 3.
std::string Seconds(double s) {
  return std::to_string(static_cast<int>(s + 0.999));
}

// A "Strings" entry with its "{0}" replaced.
std::string AdText(engine::Engine& engine, const char* entry, const std::string& value = "") {
  std::string text = engine.localization().Get("Strings", entry);
  // Only the first "{0}" is replaced; with the default value it is simply removed.
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// A card (or strip) and the ad it belongs to may go in either order; each side clears the link.
template <class Ad>
struct Link {
  // Null once the ad is destroyed, so look at it before each use.
  Ad* ad = nullptr;
};

}  // namespace

// --- full-screen ads ------------------------------------------------------------------------

class DesktopFullScreenAd;

// The full-screen card: a countdown for rewarded formats, a close button that works after a
// moment for interstitials.
class AdCard : public engine::Behaviour {
 public:
  AdCard(std::shared_ptr<Link<DesktopFullScreenAd>> link, AdFormat format, AdTiming timing)
      : _link(std::move(link)), _format(format), _timing(timing) {}
  // OpenCard sets both pointers after adding the behaviour. Update and CloseClicked use them
  // unchecked, so they must be set before the card's first frame.
  engine::GameObject* status = nullptr;
  engine::GameObject* close = nullptr;

  void Update() override;
  void CloseClicked();
  // Ends the card as a script says: watched to the end, or closed early.
  void End(bool watched);
  void OnDestroy() override;

 private:
  std::shared_ptr<Link<DesktopFullScreenAd>> _link;
  AdFormat _format;
  AdTiming _timing;
  double _elapsed = 0;
  // _done means that the closing has been reported or no longer matters. It is set before Destroy
  // so that OnDestroy does not report the same closing again.
  bool _earned = false, _done = false;
};

// In Sim mode an ad goes from Empty through Loading and Loaded to Showing and back to Empty.
// Instant mode skips the loading states, and a forced readiness can move the ad straight to
// Loaded.
class DesktopFullScreenAd : public FullScreenAd {
 public:
  enum class State { Empty, Loading, Loaded, Showing };

  DesktopFullScreenAd(DesktopAds& ads, AdFormat format) : _ads(ads), _format(format) {
    _ads.Register(this);
  }
  // The card notices at its next frame and goes; nothing is destroyed from here, since this may
  // run while the scene itself is unloading.
  ~DesktopFullScreenAd() override {
    // Without this the card, which may live on for a frame, would call into a destroyed ad.
    _link->ad = nullptr;
    _ads.Unregister(this);
  }

  AdFormat Format() const override { return _format; }
  // Asking changes state: it can notice a lost card, apply a forced answer or start a load.
  bool IsReady() override {
    RecoverLostCard();
    switch (_ads.Mode()) {
      case AdsMode::Off:
        return false;
      case AdsMode::Instant:
        return _state != State::Showing;
      case AdsMode::Sim:
        break;
    }
    // A forced answer overrides the simulated load. Forced true makes the ad Loaded unless it is
    // showing; forced false answers no and starts no load.
    if (auto forced = _ads.ForcedReady(_format)) {
      if (*forced && _state != State::Showing) _state = State::Loaded;
      return *forced && _state == State::Loaded;
    }
    if (_state == State::Loaded) return true;
    if (_state == State::Empty) StartLoad();
    return false;
  }
  void Show() override {
    // In Sim mode this check also starts a load when the ad is Empty, so a Show that came too
    // early can prepare a later one.
    if (!IsReady()) {
      _ads.Engine().log().Info("Ads (desktop): " + std::string(FormatName(_format)) +
                               " shown without a loaded ad; nothing shows");
      return;
    }
    _state = State::Showing;
    if (_ads.Mode() == AdsMode::Instant) {
      // Both calls fall due at the same time, and the queue then keeps posting order, so `earned`
      // comes before `closed`.
      if (IsRewarded(_format)) Later([this] { earned.Invoke(); });
      Later([this] { Finished(); });
      return;
    }
    OpenCard();
  }
  bool IsShowing() const override { return _state == State::Showing; }
  engine::GameObject* Card() const { return _card.get(); }
  // A script's line: the card ends, watched to the end or closed early.
  bool EndCard(bool watched) {
    engine::GameObject* card = _card.get();
    AdCard* view = card ? card->GetBehaviour<AdCard>() : nullptr;
    // Answers false when this ad has no card on the screen, which lets EndShowingCard go on to the
    // next ad.
    if (_state != State::Showing || !view) return false;
    view->End(watched);
    return true;
  }

  // From the card. The reward is paid when the card closes, so that what it buys (a cleared
  // board, coins) happens in front of the player rather than behind the card.
  void RewardEarned() { _rewardHeld = true; }
  void CardClosed() {
    // The state stays Showing until the queued Finished runs. This flag tells RecoverLostCard that
    // the closing is already on its way, so it does not queue another.
    _cardClosed = true;
    _card.Reset();
    if (_rewardHeld) Later([this] { earned.Invoke(); });
    _rewardHeld = false;
    Later([this] { Finished(); });
  }

 private:
  void Later(std::function<void()> call, double delay = 0) {
    // The queue can hold a call longer than the ad lives. The weak pointer expires with the ad,
    // and the call is then skipped before it uses the captured `this`.
    std::weak_ptr<bool> alive = _alive;
    _ads.Queue().Post(
        [alive, call = std::move(call)] {
          if (!alive.expired()) call();
        },
        delay);
  }
  void StartLoad() {
    _state = State::Loading;
    // A simulated load does not fail; it just takes the drawn time.
    Later([this] { _state = State::Loaded; }, _ads.LoadSeconds());
  }
  void Finished() {
    // The state is reset before the event, so a listener that calls IsReady from `closed` can
    // start the next load at once.
    _state = State::Empty;
    closed.Invoke();
  }
  // A scene unload takes the card without a word; the ad counts as closed then, and a reward
  // earned before goes with the scene that asked for it.
  void RecoverLostCard() {
    // Only Sim mode opens cards, so an Instant showing has none to lose. A showing ad with an
    // empty _card and no reported closing is the case handled here.
    if (_state != State::Showing || _ads.Mode() != AdsMode::Sim || _cardClosed || _card) return;
    _cardClosed = true;
    _rewardHeld = false;
    Later([this] { Finished(); });
  }
  void OpenCard();

  DesktopAds& _ads;
  AdFormat _format;
  State _state = State::Empty;
  engine::Ref<engine::GameObject> _card;
  bool _cardClosed = false;
  bool _rewardHeld = false;
  std::shared_ptr<Link<DesktopFullScreenAd>> _link =
      std::make_shared<Link<DesktopFullScreenAd>>(Link<DesktopFullScreenAd>{this});
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

void DesktopFullScreenAd::OpenCard() {
  engine::Engine& engine = _ads.Engine();
  engine::Scene* scene = engine.scene();
  if (!scene) {
    Later([this] { Finished(); });
    return;
  }
  // In the look of the app's panels: a white card over the dimmed game, a small "Ad" tag, a
  // coloured picture, what the player gets and a large button.
  auto& random = engine.cosmeticRandom();
  Color color = kCardColors[random.Range(0, static_cast<int>(std::size(kCardColors)) - 1)];
  bool rewarded = IsRewarded(_format);
  auto& root = ui::Backdrop(*scene, "~AdCard", ui::kScreenOrder, Color::Hex(0x0b0f1a, 0.85f));
  auto& card = ui::Card(*scene, root, "AdCardPanel", 1180);
  auto& tag = ui::Box(*scene, card, "AdCardKind", {-330, -510}, {200, 72}, ui::kCardSecondary, 36);
  tag.Text().text = AdText(engine, "AdTag");
  tag.Text().fontSize = 38;
  tag.Text().bold = true;
  tag.Text().shrinkToFit = true;
  tag.Text().color = ui::kCardInk;
  ui::Title(*scene, card, "AdCardTitle",
            AdText(engine, rewarded ? "AdRewardedTitle" : "AdInterstitialTitle"), {0, -390});
  auto& icon = ui::Box(*scene, card, "AdCardIcon", {0, -110}, {340, 340}, color, 170);
  // Box chose the rounded rectangle because of the radius; the picture uses the circle sprite
  // instead.
  icon.Sprite().sprite = "circle";
  auto& glyph = ui::Box(*scene, icon, "AdCardIconGlyph", {0, 0}, {190, 190}, Color::White());
  glyph.Sprite().sprite = "icon_ad";
  ui::Label(*scene, card, "AdCardBody",
            AdText(engine, rewarded ? "AdRewardedText" : "AdInterstitialText"), {0, 170},
            {ui::kCardWidth - 140, 200}, 42, ui::kCardText);
  auto& status = ui::Label(*scene, card, "AdCardStatus", "", {0, 330}, {ui::kCardWidth - 140, 80},
                           52, ui::kCardInk, true);
  status.Text().wrap = false;
  status.Text().shrinkToFit = true;
  // The behaviour is added before the close button because the button's handler captures it by
  // reference. It sits on the root above the button, so destroying the root takes both.
  auto& view = root.AddBehaviour<AdCard>(_link, _format, _ads.Timing());
  auto& close = ui::Button(*scene, card, "AdCardClose", "", {0, 470}, {780, 150},
                           ui::kCardSecondary, [&view] { view.CloseClicked(); });
  view.status = &status;
  view.close = &close;
  _card = &root;
  // Arms RecoverLostCard again for this showing, since the flag is still set from the one before.
  _cardClosed = false;
}

void AdCard::Update() {
  if (_done) return;
  // The ad is gone, so there is nobody to report to and the card just removes itself.
  if (!_link->ad) {
    _done = true;
    scene().Destroy(&gameObject());
    return;
  }
  _elapsed += engine().clock().RealDeltaTime();
  auto& label = close->Text().text;
  auto& sprite = close->Sprite();
  auto& ink = close->Text().color;
  // A rewarded card can be closed from the start: the button reads as a skip until the reward is
  // earned and as a collect afterwards. With rewardAfter at 5 and 1.8 seconds elapsed, the status
  // counts 4.
  if (IsRewarded(_format)) {
    if (!_earned && _elapsed >= _timing.rewardAfter) {
      // Latches the reward so that the ad is told once; the ad holds it until the card closes.
      _earned = true;
      if (_link->ad) _link->ad->RewardEarned();
    }
    status->Text().text =
        _earned ? AdText(engine(), "AdRewardEarned")
                : AdText(engine(), "AdRewardIn", Seconds(_timing.rewardAfter - _elapsed));
    label = AdText(engine(), _earned ? "AdCollect" : "AdSkip");
    sprite.color = _earned ? ui::kCardGreen : ui::kCardSecondary;
    ink = _earned ? Color::White() : ui::kCardInk;
    return;
  }
  bool closable = _elapsed >= _timing.interstitialClosableAfter;
  // CloseClicked reads this flag, so this line is what holds back an early close.
  close->Btn().interactable = closable;
  status->Text().text = "";
  label = closable ? AdText(engine(), "AdClose")
                   : AdText(engine(), "AdCloseIn",
                            Seconds(_timing.interstitialClosableAfter - _elapsed));
  sprite.color = closable ? ui::kCardBlue : ui::kCardSecondary;
  ink = closable ? Color::White() : ui::kCardInk;
}

void AdCard::CloseClicked() {
  if (_done || !close->Btn().interactable) return;
  _done = true;
  // The ad hears of the closing while the card still exists, and drops its reference before the
  // object is destroyed.
  if (_link->ad) _link->ad->CardClosed();
  scene().Destroy(&gameObject());
}

// Ends the card without waiting for its timers or the close button. A reward that the countdown
// has already earned is still paid when `watched` is false.
void AdCard::End(bool watched) {
  if (_done) return;
  _done = true;
  if (_link->ad) {
    // Must come before CardClosed, which looks at the held reward once and then clears it.
    if (watched && IsRewarded(_format)) _link->ad->RewardEarned();
    _link->ad->CardClosed();
  }
  scene().Destroy(&gameObject());
}

void AdCard::OnDestroy() {
  // Gone with its scene: the ad closed, with no reward unless it was already earned.
  if (!_done && _link->ad) _link->ad->CardClosed();
  _done = true;
}

// --- banner ---------------------------------------------------------------------------------

class DesktopBanner;

// Removes the strip once its banner object is gone.
class BannerStrip : public engine::Behaviour {
 public:
  explicit BannerStrip(std::shared_ptr<Link<DesktopBanner>> link) : _link(std::move(link)) {}
  void Update() override {
    if (!_link->ad) scene().Destroy(&gameObject());
  }

 private:
  std::shared_ptr<Link<DesktopBanner>> _link;
};

class DesktopBanner : public BannerAd {
 public:
  explicit DesktopBanner(DesktopAds& ads) : _ads(ads) {}
  // As with the cards, the strip goes by itself once its banner is gone.
  ~DesktopBanner() override { _link->ad = nullptr; }
  void Show() override {
    if (_ads.Mode() == AdsMode::Off) return;
    _wanted = true;
    if (_ads.Mode() == AdsMode::Instant) _loaded = true;
    // Forced false leaves the banner wanted but starts no load; forced true counts as loaded and
    // places the strip right away.
    if (auto forced = _ads.ForcedReady(AdFormat::Banner)) {
      if (!*forced) return;
      _loaded = true;
    }
    if (_loaded) {
      PlaceStrip();
    } else if (!_loading) {
      _loading = true;
      std::weak_ptr<bool> alive = _alive;
      _ads.Queue().Post(
          [this, alive] {
            // `alive` is tested first because _loading belongs to the banner. A cleared _loading
            // means Destroy was called in the meantime, and the loaded banner is then dropped.
            if (alive.expired() || !_loading) return;
            _loading = false;
            _loaded = true;
            // Hide during a load clears _wanted, so the load completes without showing anything
            // and the next Show places the strip at once.
            if (_wanted) PlaceStrip();
          },
          _ads.LoadSeconds());
    }
  }
  void Hide() override {
    _wanted = false;
    RemoveStrip();
  }
  void Destroy() override {
    _wanted = _loaded = _loading = false;
    RemoveStrip();
  }
  bool IsVisible() const override { return _strip.get() != nullptr; }
  void Tapped() { opened.Invoke(); }

 private:
  void PlaceStrip();
  void RemoveStrip() {
    // Goes through the strip's own scene, which need not be the engine's current one.
    if (auto* strip = _strip.get()) strip->scene().Destroy(strip);
    _strip.Reset();
  }

  DesktopAds& _ads;
  bool _wanted = false, _loaded = false, _loading = false;
  engine::Ref<engine::GameObject> _strip;
  std::shared_ptr<Link<DesktopBanner>> _link =
      std::make_shared<Link<DesktopBanner>>(Link<DesktopBanner>{this});
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

void DesktopBanner::PlaceStrip() {
  engine::Scene* scene = _ads.Engine().scene();
  // Showing again while a strip is up keeps that strip instead of adding a second.
  if (!scene || _strip) return;
  auto& strip = scene->CreateUi("~BannerAd");
  auto& rect = strip.Rect();
  // Y runs downwards, so anchors and pivot at 1 fix the strip to the bottom edge, across the full
  // width and 150 high.
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  rect.anchoredPosition = {0, 0};
  rect.sizeDelta = {0, 150};
  rect.canvasOrder = ui::kBannerOrder;
  strip.Sprite().sprite = "square";
  strip.Sprite().color = Color::Hex(0xf1f3f5);
  auto& text = strip.Text();
  text.text = "Ad \u00b7 a banner would show here (desktop simulation)";
  text.fontSize = 38;
  text.color = Color::Hex(0x343a40);
  auto link = _link;
  strip.AddBehaviour<BannerStrip>(link);
  // The handler captures the link rather than the banner, because the strip stays until its next
  // Update after the banner has gone.
  strip.Btn().onClick = [link] {
    if (link->ad) link->ad->Tapped();
  };
  _strip = &strip;
}

// --- the service ----------------------------------------------------------------------------

std::optional<bool> DesktopAds::ForcedReady(AdFormat format) const {
  // No entry means the simulation decides, which is different from an entry that forces false.
  auto it = _forced.find(format);
  if (it == _forced.end()) return std::nullopt;
  return it->second;
}

void DesktopAds::Unregister(DesktopFullScreenAd* ad) {
  std::erase(_fullScreen, ad);
}

// Stops at the first ad that has a card to end, so one call ends at most one card.
bool DesktopAds::EndShowingCard(bool watched) {
  for (DesktopFullScreenAd* ad : _fullScreen)
    if (ad->EndCard(watched)) return true;
  return false;
}

bool DesktopAds::TapBanner() {
  engine::Scene* scene = _engine.scene();
  // The strip is found by the name PlaceStrip gives it, so the two must stay the same. A strip
  // that is inactive or being destroyed counts as no banner.
  engine::GameObject* strip = scene ? scene->Find("~BannerAd") : nullptr;
  if (!strip || !strip->ActiveInHierarchy() || strip->IsDestroying() || !strip->button ||
      !strip->button->onClick)
    return false;
  strip->button->onClick();
  return true;
}

std::optional<AdsMode> ParseAdsMode(std::string_view name) {
  for (AdsMode m : {AdsMode::Off, AdsMode::Sim, AdsMode::Instant})
    if (AdsModeName(m) == name) return m;
  return std::nullopt;
}

std::string_view AdsModeName(AdsMode mode) {
  switch (mode) {
    case AdsMode::Off:
      return "off";
    case AdsMode::Sim:
      return "sim";
    case AdsMode::Instant:
      return "instant";
  }
  return "";
}

DesktopAds::DesktopAds(engine::Engine& engine, CompletionQueue& queue, AdsMode mode,
                       AdTiming timing)
    : _engine(engine), _queue(queue), _mode(mode), _timing(timing) {}

DesktopAds::~DesktopAds() = default;

// Drawn anew for each load, between the two limits of the timing.
double DesktopAds::LoadSeconds() {
  return _engine.cosmeticRandom().RangeF(static_cast<float>(_timing.loadMinSeconds),
                                         static_cast<float>(_timing.loadMaxSeconds));
}

void DesktopAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
  _engine.log().Info("Ads (desktop, " + std::string(AdsModeName(_mode)) + "): max content rating " +
                     configuration.maxContentRating + ", " +
                     std::to_string(configuration.testDeviceIds.size()) + " test devices");
}

void DesktopAds::Initialize(std::function<void(std::optional<InitializationStatus>)> done) {
  std::weak_ptr<bool> alive = _alive;
  // Reports a single adapter, which is ready unless ads are off; being off is still a completed
  // start, not a failure.
  InitializationStatus status{
      {"desktop-simulation", _mode != AdsMode::Off, "ads " + std::string(AdsModeName(_mode))}};
  // Sim mode waits for the configured start-up time, while the other modes answer at the next
  // Tick. The completion is dropped if the service has gone by then.
  _queue.Post(
      [alive, status, done = std::move(done)] {
        if (!alive.expired() && done) done(status);
      },
      _mode == AdsMode::Sim ? _timing.initializeSeconds : 0);
}

std::unique_ptr<BannerAd> DesktopAds::CreateBanner() {
  return std::make_unique<DesktopBanner>(*this);
}

std::unique_ptr<FullScreenAd> DesktopAds::CreateFullScreen(AdFormat format) {
  // Banners have their own type and come from CreateBanner, so callers must expect null for that
  // format here.
  if (format == AdFormat::Banner) return nullptr;
  return std::make_unique<DesktopFullScreenAd>(*this, format);
}

}  // namespace services
