#pragma once
// The records of the remote configuration document. JSON keys are the field names exactly; see
// platform/core/json_mapper.h for how absent, unknown and mistyped keys are treated.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/date_time.h"
#include "platform/core/json_mapper.h"

namespace jg {

struct MetaObjectJson {
  std::string android_id;
  std::string ios_id;  // read by nothing
  JG_JSON_FIELDS(MetaObjectJson, android_id, ios_id)
};

struct MediationMetaJson {
  std::string name;  // informational
  MetaObjectJson banner;
  MetaObjectJson inter;
  MetaObjectJson rv;
  JG_JSON_FIELDS(MediationMetaJson, name, banner, inter, rv)
};

struct MediationJson {
  std::string name;  // the mediation network's name; informational
  MediationMetaJson meta;
  JG_JSON_FIELDS(MediationJson, name, meta)
};

struct MonetizationJson {
  MediationJson mediation;
  JG_JSON_FIELDS(MonetizationJson, mediation)
};

struct PpeEventsJson {
  std::string name;    // the group; the game acts on "HEIGHT_REACHED"
  std::string prefix;  // attribution event names are prefix + mark
  std::vector<std::int32_t> marks;
  JG_JSON_FIELDS(PpeEventsJson, name, prefix, marks)
};

struct QelConfigJson {
  MonetizationJson monetization;
  std::vector<PpeEventsJson> ppe_events;
  std::int32_t show_inter_freq = 0;
  // Not in the document and set by nothing: the earliest date-time.
  DateTime ServerTime = DateTime::MinValue();
  // Seconds since 1970 UTC; set from the server time at the join and by every positive refresh, so
  // whatever a document holds under this key does not last.
  std::int64_t ServerEpochUTC = -1;
  JG_JSON_FIELDS(QelConfigJson, monetization, ppe_events, show_inter_freq, ServerEpochUTC)
};

// The world-time service's answer; only this key is read. ServerTimeAnswer decides whether it is believed.
struct UtcTimeJson {
  std::int64_t unixtime = 0;
  JG_JSON_FIELDS(UtcTimeJson, unixtime)
};

}  // namespace jg
