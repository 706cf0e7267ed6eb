/*
 * Gives QelAdBase's pure virtual steps bodies that throw; as OnDestroyed calls TearDown,
 * destroying a unit without an adapter's override throws too.
 */
#include "publishing/ads/qel_banner.h"

#include "publishing/ads/not_implemented_error.h"

namespace jg {

void QelBanner::LoadAd() { throw NotImplementedError("QelBanner::LoadAd"); }

bool QelBanner::Show() { throw NotImplementedError("QelBanner::Show"); }

void QelBanner::TearDown() { throw NotImplementedError("QelBanner teardown"); }

}  // namespace jg
