#pragma once
// InterPacing: when a declined payout shows an interstitial first. Two counts of declines: since the
// last interstitial was requested (the dismiss count) and since the panel was made (the session count,
// never reset). An interstitial is requested when the unit is ready, the dismiss count has reached the
// configured frequency and the session count the declines wanted before the first one.
//
// So with N declines before the first and a frequency F, the first comes at decline max(N, F) and the
// later ones every F declines; F of 0 or 1 means every decline once N is reached.

namespace jg {

class InterPacing {
 public:
  // Counts one more decline.
  void CountDecline();

  bool DismissTestPasses(int showInterFreq) const { return _showInterEveryDismissCounter >= showInterFreq; }
  bool SessionTestPasses(int numOfRoundsBeforeInter) const { return _sessionRoundsCounter >= numOfRoundsBeforeInter; }
  bool ShouldShowInter(bool interReady, int showInterFreq, int numOfRoundsBeforeInter) const {
    return interReady && DismissTestPasses(showInterFreq) && SessionTestPasses(numOfRoundsBeforeInter);
  }

  // An interstitial was requested: the dismiss count starts over.
  void InterRequested() { _showInterEveryDismissCounter = 0; }

  int ShowInterEveryDismissCounter() const { return _showInterEveryDismissCounter; }
  int SessionRoundsCounter() const { return _sessionRoundsCounter; }

 private:
  int _showInterEveryDismissCounter = 0;
  int _sessionRoundsCounter = 0;
};

}  // namespace jg
