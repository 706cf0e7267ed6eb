#pragma once
// SessionLog: one autoplay session's log read back into rows, one per finished round. Everything
// comes from lines the game writes anyway: the bot's "Autoplay: " decisions, the balance changes,
// the upgrades, the adverts and the glide.

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace jg::balance {

// The stats a player can upgrade in the shop, in the order of the CSV's columns.
inline constexpr std::array<std::string_view, 3> kStats = {"HEIGHT", "STORAGE", "OFFLINE"};

struct RoundRow {
  std::int64_t round = 0;
  double take = 0.0;                           // balance when the round was paid out minus balance at its start
  double balance = 0.0;                        // after the payout, before the shop
  double videoIncome = 0.0;                    // the part of the take a payout video added
  std::array<int, kStats.size()> purchases{};  // bought in the shop after this round (free upgrades too)
  std::array<int, kStats.size()> levels{};     // upgrades bought so far in the session, after the shop
  int videosWatched = 0;  // rewarded videos that paid their reward, from this round's start to the next
  int interstitials = 0;
  int revives = 0;
  double roundSeconds = 0.0;  // from the tap that started it to its payout
  double glideSeconds = 0.0;  // time in the air, without the revive offer
  std::int64_t endFrame = 0;  // the frame of its payout
};

struct SessionResult {
  std::vector<RoundRow> rounds;
  std::int64_t lastFrame = 0;  // how long the session ran, in frames
};

// `frameSeconds` is the game's frame time (--dt).
SessionResult ParseSessionLog(std::istream& log, double frameSeconds);

}  // namespace jg::balance
