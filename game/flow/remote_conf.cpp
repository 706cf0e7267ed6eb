#include "game/flow/remote_conf.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/services/analytics.h"
#include "platform/services/remote_settings_service.h"

namespace jg {

void RemoteConf::OnFirstFrame() {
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
  InterFreq = service.GetInt("inter_freq", kInterFreqFallback);
  GravityScale = service.GetFloat("gravity_scale", kGravityScaleFallback);
  Drag = service.GetFloat("drag", kDragFallback);
  Log::Info("HandleRemoteSettings 2 InterFreq " + ToText(InterFreq) + " GravityScale " + ToText(GravityScale) +
            " Drag " + ToText(Drag));
  Analytics::CustomEvent("REMOTE_SETTINGS_LOADED",
                         {{"inter_freq", InterFreq}, {"GravityScale", GravityScale}, {"Drag", Drag}});
}

void RemoteConf::Qsdd() { Log::Info("RemoteConf fetching remote settings"); }

}  // namespace jg
