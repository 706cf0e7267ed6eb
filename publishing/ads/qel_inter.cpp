/*
 * Makes load, show and teardown throw unless an adapter overrides them; Init is still inherited
 * from QelAdBase and only stores the id.
 */
#include "publishing/ads/qel_inter.h"

#include "publishing/ads/not_implemented_error.h"

namespace jg {

void QelInter::LoadAd() { throw NotImplementedError("QelInter::LoadAd"); }

bool QelInter::Show() { throw NotImplementedError("QelInter::Show"); }

void QelInter::TearDown() { throw NotImplementedError("QelInter teardown"); }

}  // namespace jg
