#pragma once

#include <string>
#include <vector>

namespace engine {

// What the app asks of the device: its version, the system language, links, quitting.
class AppServices {
 public:
  virtual ~AppServices() = default;
  virtual std::string Version() const = 0;
  // Two-letter code of the device language ("en", "de", ...).
  virtual std::string SystemLanguage() const = 0;
  virtual void OpenLink(const std::string& url) = 0;
  virtual void Quit() = 0;
  // False where the app is not quit by the player (a browser page): the menu hides its exit.
  virtual bool CanQuit() const { return true; }
};

// Answers from fields and records requests; used headless and in tests.
class MemoryAppServices : public AppServices {
 public:
  std::string version = ORBFALL_VERSION;
  std::string systemLanguage = "en";
  std::vector<std::string> openedLinks;
  bool quitRequested = false;
  bool canQuit = true;

  std::string Version() const override { return version; }
  std::string SystemLanguage() const override { return systemLanguage; }
  void OpenLink(const std::string& url) override { openedLinks.push_back(url); }
  void Quit() override { quitRequested = true; }
  bool CanQuit() const override { return canQuit; }
};

}  // namespace engine
