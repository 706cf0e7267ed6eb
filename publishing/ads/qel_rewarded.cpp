/*
 * Throws from load, show and teardown until an adapter overrides them, while the status and event
 * handling inherited from QelAdBase stay usable.
 */
#include "publishing/ads/qel_rewarded.h"

#include "publishing/ads/not_implemented_error.h"

namespace jg {

void QelRewarded::LoadAd() { throw NotImplementedError("QelRewarded::LoadAd"); }

bool QelRewarded::Show() { throw NotImplementedError("QelRewarded::Show"); }

void QelRewarded::TearDown() { throw NotImplementedError("QelRewarded teardown"); }

}  // namespace jg
