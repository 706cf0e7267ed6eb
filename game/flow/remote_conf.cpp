/*
 * Keeps three class-wide tuning values and replaces them when the remote-settings service reports
 * completion. Each answer passes through its own Accepted check, which returns either the answer
 * or the value already in force, so a bad setting never blocks the others. The values are then
 * logged and sent to analytics.
 */
#include "game/flow/remote_conf.h"

#include <cmath>

#include "platform/core/application_context.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/services/analytics.h"
#include "platform/services/remote_settings_service.h"

namespace jg {

// Each application context starts from the built-in tuning.
const ClassWideValues remoteConfValues(RemoteConf::InterFreq, RemoteConf::GravityScale, RemoteConf::Drag);

void RemoteConf::OnFirstFrame() {
  // The object has to outlive scene loads to go on receiving the service's events.
  GetEngine().DontDestroyOnLoad(Object());
  RemoteSettingsService* service = GetEngine().GetSystem<RemoteSettingsService>();
  if (service == nullptr) {
    Log::Error("RemoteConf: no remote-settings service; the built-in tuning stays in force");
    return;
  }
  service->Completed.Add(this, &RemoteConf::HandleRemoteSettings);
  service->BeforeFetchFromServer.Add(this, &RemoteConf::Qsdd);
}

void RemoteConf::HandleRemoteSettings(bool, bool, int) {
  const RemoteSettingsService& service = *GetEngine().GetSystem<RemoteSettingsService>();
  Log::Info("HandleRemoteSettings 1 ");
  // The fallback goes through the same check as a real answer. With inter_freq at -1 and a valid
  // drag, InterFreq keeps its current value while Drag still changes.
  InterFreq = AcceptedInterFreq(service.GetInt("inter_freq", kInterFreqFallback));
  GravityScale = AcceptedGravityScale(service.GetFloat("gravity_scale", kGravityScaleFallback));
  Drag = AcceptedDrag(service.GetFloat("drag", kDragFallback));
  Log::Info("HandleRemoteSettings 2 InterFreq " + ToText(InterFreq) + " GravityScale " + ToText(GravityScale) +
            " Drag " + ToText(Drag));
  // Sent after the checks, so analytics receives the values in force rather than the raw answers.
  Analytics::CustomEvent("REMOTE_SETTINGS_LOADED",
                         {{"inter_freq", InterFreq}, {"GravityScale", GravityScale}, {"Drag", Drag}});
}

int RemoteConf::AcceptedInterFreq(int answer) {
  // Zero is accepted; there is no upper limit here, unlike the two float settings.
  if (answer >= 0) {
    return answer;
  }
  Log::Warning("Remote setting \"inter_freq\" " + ToText(answer) + " is below 0; keeping " + ToText(InterFreq));
  return InterFreq;
}

float RemoteConf::AcceptedGravityScale(float answer) {
  // Zero is refused and the maximum itself is allowed. NaN and infinity are refused too, so
  // neither can reach GravityScale from an answer.
  if (std::isfinite(answer) && answer > 0.0f && answer <= kMaxGravityScale) {
    return answer;
  }
  Log::Warning("Remote setting \"gravity_scale\" " + ToText(answer) + " is outside (0, " + ToText(kMaxGravityScale) +
               "]; keeping " + ToText(GravityScale));
  return GravityScale;
}

float RemoteConf::AcceptedDrag(float answer) {
  // Unlike gravity, a drag of exactly 0 is valid.
  if (std::isfinite(answer) && answer >= 0.0f && answer <= kMaxDrag) {
    return answer;
  }
  Log::Warning("Remote setting \"drag\" " + ToText(answer) + " is outside [0, " + ToText(kMaxDrag) + "]; keeping " +
               ToText(Drag));
  return Drag;
}

void RemoteConf::Qsdd() { Log::Info("RemoteConf fetching remote settings"); }

}  // namespace jg
