#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {
class Scene;
}

// Building blocks of the services' own in-app screens (ad cards, consent dialog, leaderboard).
// Positions are canvas pixels from the parent's centre, y downwards.
namespace services::ui {

// Canvas orders: above every game panel; the services' screens stack in this order.
inline constexpr int kBannerOrder = 900;
inline constexpr int kScreenOrder = 1000;
inline constexpr int kDialogOrder = 1100;
inline constexpr int kToastOrder = 1200;

// A full-screen root that dims what is behind it and takes every touch.
engine::GameObject& Backdrop(engine::Scene& scene, const std::string& name, int canvasOrder,
                             engine::Color color);
engine::GameObject& Box(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                        engine::Vec2 position, engine::Vec2 size, engine::Color color,
                        float radius = 0);
engine::GameObject& Label(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                          const std::string& text, engine::Vec2 position, engine::Vec2 size,
                          float fontSize, engine::Color color = engine::Color::White(),
                          bool bold = false);
engine::GameObject& Button(engine::Scene& scene, engine::GameObject& parent,
                           const std::string& name, const std::string& text, engine::Vec2 position,
                           engine::Vec2 size, engine::Color color, std::function<void()> onClick);

}  // namespace services::ui
