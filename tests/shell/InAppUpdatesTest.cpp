#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "services/ScriptedServices.h"
#include "shell/InAppUpdates.h"
#include "support/SceneHarness.h"

namespace {

using testing_support::SceneHarness;

// One start of the app on the menu with scripted services; the saved values carry over from
// the start before.
struct Start {
  services::ScriptedServices services;  // outlives the engine
  std::unique_ptr<SceneHarness> h = std::make_unique<SceneHarness>();

  explicit Start(const engine::PreferenceStore* savedFrom = nullptr) {
    services.AttachTo(h->engine);
    if (savedFrom)
      for (auto& [key, value] : savedFrom->Values()) h->prefs().Preload(key, value);
  }
  void Open() {
    h->Load("Menu");
    h->Frames(3);
  }
  engine::GameObject* Panel() { return h->Find("InAppUpdatesPanel"); }
  bool PanelShown() { return Panel()->activeSelf(); }
  engine::Toggle& Toggle() { return *h->Find("checkUpdateToggle")->toggle; }
};

TEST(InAppUpdatesTest, TheCheckRunsUnlessSwitchedOffAndShowsThePanelOnlyForAnUpdate) {
  struct Case {
    const char* name;
    int saved;  // -1: no key
    services::UpdateInfoResult answer;
    int requests;
    bool shown;
    const char* logLine;
  };
  const Case cases[] = {
      {"key absent, update", -1, {true, {true, 7}, ""}, 1, true, "Update Availabile (v7)"},
      {"key absent, none", -1, {true, {false, 5}, ""}, 1, false, "No Update Availabile (v5)"},
      {"key absent, failure", -1, {false, {}, "offline"}, 1, false, "Update Error..."},
      {"on, update", 1, {true, {true, 9}, ""}, 1, true, "Update Availabile (v9)"},
      {"off", 0, {true, {true, 9}, ""}, 0, false, "Check Update is Off"},
      {"damaged value counts as off", 5, {true, {true, 9}, ""}, 0, false, "Check Update is Off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start start;
    if (c.saved != -1) start.h->prefs().Preload("CheckUpdateToggle", c.saved);
    start.services.updates.answer = c.answer;
    start.Open();
    EXPECT_EQ(start.services.updates.requests, c.requests);
    EXPECT_EQ(start.PanelShown(), c.shown);
    EXPECT_TRUE(start.h->log().Contains(c.logLine));
    if (c.saved == 5) {
      EXPECT_EQ(start.h->prefs().GetInt("CheckUpdateToggle"), 0) << "the repair is written back";
    }
    if (c.requests > 0) {
      EXPECT_TRUE(start.h->log().Contains("Check Update is On"));
    }
    if (c.shown) {
      EXPECT_TRUE(start.Toggle().isOn);
    }
    // Only the player's switch writes the setting.
    EXPECT_EQ(start.h->prefs().HasKey("CheckUpdateToggle"), c.saved != -1);
  }
}

// An update service that answers only when the test says so.
struct HeldUpdates : services::UpdateService {
  std::function<void(const services::UpdateInfoResult&)> infoDone;
  std::function<void(bool)> updateDone;
  int starts = 0;
  bool background = false;
  bool InstallsInBackground() const override { return background; }
  void RequestUpdateInfo(std::function<void(const services::UpdateInfoResult&)> done) override {
    infoDone = std::move(done);
  }
  void StartUpdate(const services::UpdateInfo&, const services::UpdateOptions&,
                   std::function<void(bool)> done) override {
    ++starts;
    updateDone = std::move(done);
  }
};

TEST(InAppUpdatesTest, UpdateStartsTheImmediateFlowWithTheInformationReceived) {
  Start start;
  start.services.updates.answer = {true, {true, 12}, ""};
  start.Open();
  ASSERT_TRUE(start.PanelShown());
  start.h->Press("UpdateButton");
  start.h->Frames(2);
  ASSERT_EQ(start.services.updates.startedUpdates.size(), 1u);
  EXPECT_EQ(start.services.updates.startedUpdates[0].versionCode, 12);
  EXPECT_TRUE(start.services.updates.lastOptions.immediate);
  EXPECT_FALSE(start.services.updates.lastOptions.allowAssetPackDeletion);
  EXPECT_TRUE(start.h->log().Contains("Update is starting..."));

  // A second press while the store's flow runs starts no second one; once it ended (cancelled
  // in the store's screen) the player may try again.
  Start slow;
  HeldUpdates held;
  slow.h->engine.Provide<services::UpdateService>(&held);
  slow.Open();
  ASSERT_TRUE(held.infoDone);
  held.infoDone({true, {true, 12}, ""});
  slow.h->Frames(1);
  ASSERT_TRUE(slow.PanelShown());
  slow.h->Press("UpdateButton");
  slow.h->Press("UpdateButton");
  EXPECT_EQ(held.starts, 1);
  held.updateDone(false);
  slow.h->Frames(1);
  slow.h->Press("UpdateButton");
  EXPECT_EQ(held.starts, 2);
}

TEST(InAppUpdatesTest, TheToggleSwitchedOffInThePanelTakesEffectAtTheNextStart) {
  Start first;
  first.services.updates.answer = {true, {true, 3}, ""};
  first.Open();
  ASSERT_TRUE(first.PanelShown());
  first.h->log().ClearLines();
  first.h->Press("checkUpdateToggle");
  EXPECT_FALSE(first.Toggle().isOn);
  EXPECT_EQ(first.h->prefs().GetInt("CheckUpdateToggle", -1), 0);
  EXPECT_TRUE(first.h->log().Contains("Check Update is Off"));
  // The open panel stays until it is closed.
  EXPECT_TRUE(first.PanelShown());
  first.h->Press("CloseButton");
  EXPECT_FALSE(first.PanelShown());

  Start second(&first.h->prefs());
  second.services.updates.answer = {true, {true, 3}, ""};
  second.Open();
  EXPECT_EQ(second.services.updates.requests, 0);
  EXPECT_FALSE(second.PanelShown());

  // Switched on again, the start after that checks again.
  Start third(&second.h->prefs());
  third.h->prefs().SetInt("CheckUpdateToggle", 1);
  third.services.updates.answer = {true, {true, 3}, ""};
  third.Open();
  EXPECT_EQ(third.services.updates.requests, 1);
  EXPECT_TRUE(third.PanelShown());
}

TEST(InAppUpdatesTest, BackClosesThePanelAndLeavingBeforeTheAnswerIsSafe) {
  Start start;
  start.services.updates.answer = {true, {true, 4}, ""};
  start.Open();
  ASSERT_TRUE(start.PanelShown());
  // The backdrop keeps the menu behind it from being pressed.
  std::string error;
  EXPECT_TRUE(start.h->TryPress("LanguageButton", &error));
  start.h->Frames(1);
  EXPECT_EQ(start.h->engine.localization().SelectedLocale(), 0);
  engine::InputFrame back;
  back.back = true;
  start.h->engine.Step(back);
  EXPECT_FALSE(start.PanelShown());

  // The menu is left before the service answers; the answer comes to a scene that is gone.
  Start leaving;
  HeldUpdates held;
  leaving.h->engine.Provide<services::UpdateService>(&held);
  leaving.h->Register("Elsewhere", [](engine::Scene&) {});
  leaving.Open();
  ASSERT_TRUE(held.infoDone);
  leaving.h->engine.LoadScene("Elsewhere");
  leaving.h->Frames(1);
  ASSERT_EQ(leaving.h->scene().Name(), "Elsewhere");
  held.infoDone({true, {true, 4}, ""});
  leaving.h->Frames(2);
  EXPECT_FALSE(leaving.h->log().Contains("Update Availabile (v4)"));
}

// Where the update was fetched while the app ran (the web app's offline copy), the prompt says
// it is ready and offers a reload; elsewhere it offers to update.
TEST(InAppUpdatesTest, AnUpdateFetchedInTheBackgroundIsOfferedAsAReload) {
  struct Case {
    bool background;
    const char* title;
    const char* update;
    const char* later;
  };
  for (const Case& c : {Case{false, "Update available", "Update now", "Not now"},
                        Case{true, "An update is ready", "Reload", "Later"}}) {
    SCOPED_TRACE(c.title);
    Start start;
    HeldUpdates held;
    held.background = c.background;
    start.h->engine.Provide<services::UpdateService>(&held);
    start.Open();
    ASSERT_TRUE(held.infoDone);
    held.infoDone({true, {true, 100}, ""});
    start.h->Frames(1);
    ASSERT_TRUE(start.PanelShown());
    EXPECT_EQ(start.h->Find("InAppUpdatesTitle")->Text().text, c.title);
    EXPECT_EQ(start.h->Find("UpdateButton")->Text().text, c.update);
    EXPECT_EQ(start.h->Find("CloseButton")->Text().text, c.later);
    // "Later" keeps playing; the reload is the service's to do.
    start.h->Press("CloseButton");
    EXPECT_FALSE(start.PanelShown());
    EXPECT_EQ(held.starts, 0);
  }
}

}  // namespace
