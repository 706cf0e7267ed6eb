#pragma once
// TenjinManager: the install-attribution SDK's wrapper on "QelManager". It connects on its first
// frame and on every return from the background, and forwards named events.

#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace jg {

class AttributionSdk;

class TenjinManager : public Component {
 public:
  std::string APIKEY;  // a secret from the settings; it is never logged

  void OnFirstFrame() override;
  void OnApplicationPause(bool paused) override;

  void TenjinConnect();
  // Connects first when no instance is held yet.
  void SendEvent(std::string_view eventName);

  bool IsConnected() const { return _instance != nullptr; }

 private:
  AttributionSdk* _instance = nullptr;
};

}  // namespace jg
