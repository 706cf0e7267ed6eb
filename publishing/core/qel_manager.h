#pragma once
// QelManager: the root of the publishing layer, on the boot scene's object "QelManager". It makes the
// identity every event carries, then runs start-up: "SESSION_START", the configuration and the server
// time, the mediation SDK, and finally OnQelReady, on which the boot loader opens the game. Without a
// configuration the application quits instead. The object lives for the whole run.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/multicast.h"
#include "platform/core/ref.h"

namespace jg {

class QelAdManager;
class QelConfigManager;
class TenjinManager;
struct QelConfigJson;

class QelManager : public Component {
 public:
  static constexpr const char* kObjectName = "QelManager";

  Multicast<> OnQelReady;
  Ref<QelAdManager> AdManager;
  Ref<QelConfigManager> QelConfManager;
  Ref<TenjinManager> QelTenjinManager;
  // Empty until the configuration has arrived; shared with the configuration manager, which keeps
  // its server time fresh.
  std::shared_ptr<QelConfigJson> AppConf;

  // The run is ending because no configuration could be loaded.
  bool QuitForMissingConfiguration() const { return quitForMissingConfiguration_; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnApplicationQuit() override;

 private:
  void OnConfigLoaded(std::shared_ptr<QelConfigJson> conf);
  void AdsInitialized();

  bool quitForMissingConfiguration_ = false;
};

}  // namespace jg
