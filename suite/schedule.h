// The strengths of the league's clubs, on the squad's ability scale.
#pragma once

namespace sideline::suite {

inline constexpr int WeakestOpponent = 68;
inline constexpr int StrongestOpponent = 88;

}  // namespace sideline::suite
