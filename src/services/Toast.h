#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace services {

// A short message at the bottom of the current scene that fades away by itself (real time),
// above the banner strip and taking no touches. A new toast replaces the one showing.
void ShowToast(engine::Engine& engine, const std::string& text, double seconds = 3.0);

inline constexpr const char* kToastName = "~Toast";

}  // namespace services
