#pragma once

namespace rules {

// "None" wherever a cell, a waiting ball or piece, a spawn slot or a die's tile can be empty, in
// the rules, in memory and in the save store.
inline constexpr int kNone = 99;

}  // namespace rules
