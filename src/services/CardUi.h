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

// The look of the app's own panels, so that the services' screens read as part of the app: a
// white card with rounded corners over a dimmed screen, a dark blue title, grey-blue texts.
inline constexpr float kCardWidth = 920;
inline constexpr engine::Color kCardBackdrop = engine::Color::Hex(0x0b0f1a, 0.6f);
inline constexpr engine::Color kCardInk = engine::Color::Hex(0x22375a);
inline constexpr engine::Color kCardText = engine::Color::Hex(0x4a5a75);
inline constexpr engine::Color kCardSecondary = engine::Color::Hex(0xe3edfb);
inline constexpr engine::Color kCardGreen = engine::Color::Hex(0x25b86a);
inline constexpr engine::Color kCardBlue = engine::Color::Hex(0x3d7dff);

// A white card of the panels' width, centred on `parent`.
engine::GameObject& Card(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                         float height);
// A one-line title that shrinks to fit.
engine::GameObject& Title(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                          const std::string& text, engine::Vec2 position);
// A light button with dark ink, for the quieter choice.
engine::GameObject& SecondaryButton(engine::Scene& scene, engine::GameObject& parent,
                                    const std::string& name, const std::string& text,
                                    engine::Vec2 position, engine::Vec2 size,
                                    std::function<void()> onClick);

}  // namespace services::ui
