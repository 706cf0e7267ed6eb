#pragma once
// Publishing components against the real local backend: a headless engine with an HTTP client, an
// in-memory preference store, installed device details and the backend on a free port.

#include <memory>
#include <string>

#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/device/advertising_id_service.h"
#include "platform/device/device_info.h"
#include "publishing/core/api_req_handler.h"
#include "publishing/core/qel_event.h"
#include "tests/support/http_engine_fixture.h"
#include "tests/support/run_game.h"
#include "tools/backend/publishing_backend.h"

namespace jg::testing {

inline DeviceInfo TestDevice() {
  DeviceInfo device;
  device.operatingSystem = "Linux 6.1 #1 SMP a=b&c x86_64";
  device.deviceModel = "Model & Co";
  device.deviceName = "desk top=1";
  device.deviceUniqueIdentifier = "0123456789abcdef0123456789abcdef";
  device.systemLanguage = "German";
  device.productName = "jellyglide";
  device.version = "0.1.0";
  device.identifier = "org.jellyglide.game";
  return device;
}

class PublishingTest : public HttpEngineTest {
 protected:
  explicit PublishingTest(AdvertisingIdAnswer advertisingId = {}) {
    engine.AddSystem<AdvertisingIdService>(std::move(advertisingId));
    PlayerPrefs::Install(prefs.get());
    Device::Install(TestDevice());
    backend.Start();
    ApiReqHandler::SetEventServerUrl(backend.BaseUrl() + backend::kEventServerPath);
  }
  ~PublishingTest() override {
    RunFramesUntil([&] { return client.InFlight() == 0; }, 5.0);
    client.CloseIdleConnections();
    PlayerPrefs::Install(nullptr);  // the store ends before the engine does
  }

  // Waits until the backend has stored this many events.
  bool RunUntilStored(std::int64_t count) {
    return RunFramesUntil([&] { return backend.Events().Count() >= count; });
  }

  TempDir dir;
  std::unique_ptr<PrefStore> prefs = PrefStore::OpenInMemory();
  backend::PublishingBackend backend{backend::BackendOptions{.database = dir.Path() / "backend.sqlite3"}};
};

}  // namespace jg::testing
