/*
 * Rebuilds the rounds of a session from the game's text log. ParseSessionLog feeds each line that
 * SplitLine accepts to a SessionReader, which works as a small state machine: a start message
 * opens current_, later messages fill it, and the finish message appends it to the result. Between
 * rounds, adverts and upgrades go to the row already appended. Lines must arrive in the order they
 * were logged, since balances, glides and levels carry over from one message to the next.
 */
#include "tools/balance/session_log.h"

#include <cstdlib>
#include <optional>

namespace jg::balance {
namespace {

// A log line is "<frame> <level> <message>".
struct LogLine {
  std::int64_t frame = 0;
  // Points into the line it was split from, so it must be used before that string changes.
  std::string_view message;
};

// "120 INFO RoundResume" gives frame 120 and the message "RoundResume". Lines without two spaces
// or with a leading space give nothing.
std::optional<LogLine> SplitLine(std::string_view line) {
  const auto firstSpace = line.find(' ');
  if (firstSpace == std::string_view::npos || firstSpace == 0) {
    return std::nullopt;
  }
  const auto secondSpace = line.find(' ', firstSpace + 1);
  if (secondSpace == std::string_view::npos) {
    return std::nullopt;
  }
  char* end = nullptr;
  const std::string frameText(line.substr(0, firstSpace));
  const long long frame = std::strtoll(frameText.c_str(), &end, 10);
  // The whole first word must be a number; "12a" is refused.
  if (end == frameText.c_str() || *end != '\0') {
    return std::nullopt;
  }
  return LogLine{frame, line.substr(secondSpace + 1)};
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The number right after `prefix` in the text; nothing when it is not there.
std::optional<double> NumberAfter(std::string_view text, std::string_view prefix) {
  const auto at = text.find(prefix);
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  // strtod needs a terminated string, which a view does not promise, hence the copy.
  const std::string rest(text.substr(at + prefix.size()));
  char* end = nullptr;
  const double value = std::strtod(rest.c_str(), &end);
  return end != rest.c_str() ? std::optional<double>(value) : std::nullopt;
}

int StatIndex(std::string_view message) {
  for (std::size_t i = 0; i < kStats.size(); ++i) {
    if (StartsWith(message, kStats[i]) && StartsWith(message.substr(kStats[i].size()), " SpecValue AFTER")) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

class SessionReader {
 public:
  explicit SessionReader(double frameSeconds) : frameSeconds_(frameSeconds) {}

  void Read(const LogLine& line) {
    // Taken from every line that parsed, known message or not, so it ends up as the frame of the
    // last one.
    result_.lastFrame = line.frame;
    const std::string_view message = line.message;
    if (StartsWith(message, "Autoplay: tap to start round ")) {
      StartRound(line.frame);
    } else if (StartsWith(message, "Autoplay: round ") &&
               message.find(" finished with a balance of ") != message.npos) {
      // If the number cannot be read, the last known balance stands in, and 0 if there is none.
      FinishRound(line.frame, NumberAfter(message, " finished with a balance of ").value_or(balance_.value_or(0.0)));
    } else if (StartsWith(message, "Changing players balance from ")) {
      ChangeBalance(message);
    } else if (StartsWith(message, "EndRoundPanel OnRvShown shouldGiveReward = True rewardMultiplier = ")) {
      payoutMultiplier_ = NumberAfter(message, "rewardMultiplier = ").value_or(1.0);
    } else if (message == "CanonPlayer StartGlide ") {
      glideStart_ = line.frame;
    } else if (message == "RevivePanel awake" || message == "ShowCollected") {
      EndGlide(line.frame);
    } else if (message == "QelRvButton OnRewardedReceived") {
      ++Counting().videosWatched;
    } else if (StartsWith(message, "AppLovinInter OnAdDisplayedEvent")) {
      ++Counting().interstitials;
    } else if (message == "RoundResume") {
      ++Counting().revives;
    } else if (const int stat = StatIndex(message); stat >= 0) {
      Upgrade(stat);
    }
  }

  // Moves the result out, so call it once, at the end. A round still running is not among the
  // rows.
  SessionResult Finish() { return std::move(result_); }

 private:
  // Adverts in the shop count for the round just paid out; those before the first round, for the first.
  RoundRow& Counting() { return !inRound_ && !result_.rounds.empty() ? result_.rounds.back() : current_; }

  void StartRound(std::int64_t frame) {
    RoundRow fresh;
    // Adverts seen before the first round were counted in current_, which is about to be replaced,
    // so they are carried over.
    if (result_.rounds.empty()) {
      fresh.videosWatched = current_.videosWatched;
      fresh.interstitials = current_.interstitials;
    }
    current_ = fresh;
    current_.round = static_cast<std::int64_t>(result_.rounds.size()) + 1;
    roundStart_ = frame;
    startBalance_ = balance_;
    payoutMultiplier_ = 1.0;
    inRound_ = true;
  }

  void FinishRound(std::int64_t frame, double balance) {
    // A finish message without an open round is ignored; a repeated one would otherwise append the
    // same round twice.
    if (!inRound_) {
      return;
    }
    // Closes a glide still open at the payout, before the row is copied into the result.
    EndGlide(frame);
    inRound_ = false;
    balance_ = balance;
    current_.balance = balance;
    // With no known starting balance the take is 0 rather than the whole balance.
    current_.take = balance - startBalance_.value_or(balance);
    // The part of the take owed to the multiplier: a take of 300 at multiplier 3 would have been
    // 100 without the video, so 200 count as video income.
    current_.videoIncome =
        payoutMultiplier_ > 1.0 ? current_.take * (payoutMultiplier_ - 1.0) / payoutMultiplier_ : 0.0;
    current_.roundSeconds = static_cast<double>(frame - roundStart_) * frameSeconds_;
    current_.endFrame = frame;
    current_.levels = levels_;
    result_.rounds.push_back(current_);
  }

  void ChangeBalance(std::string_view message) {
    const auto from = NumberAfter(message, "balance from ");
    const auto to = NumberAfter(message, " to ");
    if (!startBalance_ && inRound_ && from) {
      startBalance_ = from;  // the first balance of the session shows when it first changes
    }
    if (to) {
      balance_ = to;
    }
  }

  void EndGlide(std::int64_t frame) {
    if (glideStart_) {
      // Adds up, as a round may hold several glides.
      current_.glideSeconds += static_cast<double>(frame - *glideStart_) * frameSeconds_;
      glideStart_.reset();
    }
  }

  // Upgrades between a payout and the next tap belong to the round just paid out.
  void Upgrade(int stat) {
    // levels_ runs through the whole session. An upgrade during a round or before the first raises
    // just this count, and FinishRound copies it into the row; after a payout that copy is already
    // made, so the row is updated here.
    ++levels_[static_cast<std::size_t>(stat)];
    if (!inRound_ && !result_.rounds.empty()) {
      RoundRow& paid = result_.rounds.back();
      ++paid.purchases[static_cast<std::size_t>(stat)];
      paid.levels = levels_;
    }
  }

  double frameSeconds_;
  SessionResult result_;
  RoundRow current_;
  bool inRound_ = false;
  std::int64_t roundStart_ = 0;
  // Empty until a message first tells the balance, which keeps "unknown" apart from a real 0.
  std::optional<double> balance_;
  std::optional<double> startBalance_;
  std::optional<std::int64_t> glideStart_;
  double payoutMultiplier_ = 1.0;
  std::array<int, kStats.size()> levels_{};
};

}  // namespace

SessionResult ParseSessionLog(std::istream& log, double frameSeconds) {
  SessionReader reader(frameSeconds);
  std::string line;
  while (std::getline(log, line)) {
    if (const auto parsed = SplitLine(line)) {
      reader.Read(*parsed);
    }
  }
  return reader.Finish();
}

}  // namespace jg::balance
