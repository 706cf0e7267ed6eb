/*
 * Gathers the identity that events append to their query strings. The constructor restores or
 * creates the lasting user id, makes a fresh session id, copies the device facts and starts a
 * request whose answer may later replace _idfa. The query string is built from the fields as they
 * stand at the call, so events made before and after that answer can differ in idfa.
 */
#include "publishing/core/qel_user.h"

#include "platform/core/guid.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/player_prefs.h"
#include "platform/device/advertising_id_service.h"
#include "platform/device/device_info.h"
#include "platform/net/url_encoding.h"
#include "publishing/core/qel_constants.h"

namespace jg {

std::string QelUser::UserUidKey() { return std::string(QelConstants::QelNamespace) + "_user_uid"; }

std::string QelUser::AbTestKey() { return std::string(QelConstants::QelNamespace) + "_" + ABTESTKEY; }

QelUser::QelUser() {
  _abTest.clear();
  _uid = PlayerPrefs::GetString(UserUidKey());
  // An empty stored value counts as no id; the new one is stored at once so that later runs read
  // it back.
  if (_uid.empty()) {
    _uid = Guid::NewGuid();
    PlayerPrefs::SetString(UserUidKey(), _uid);
  }
  _sessionUid = Guid::NewGuid();
  const DeviceInfo& device = Device::Info();
  _osInfo = device.operatingSystem;
  _deviceModel = device.deviceModel;
  _deviceName = device.deviceName;
  _systemLang = device.systemLanguage;
  // The device identifier serves until an advertising id with tracking enabled replaces it.
  _idfa = device.deviceUniqueIdentifier;
  // The callback holds the token weakly, so a pending request does not keep it alive. Expiry and
  // the flag are both checked before the raw this pointer is used.
  std::weak_ptr<Lifetime> alive = _lifetime;
  AdvertisingIdService::RequestAdvertisingIdentifierAsync(
      [this, alive](const std::string& advertisingId, bool trackingEnabled, const std::string& error) {
        if (const auto lifetime = alive.lock(); lifetime && lifetime->alive) {
          OnAdvertisingIdentifier(advertisingId, trackingEnabled, error);
        }
      });
  _bundleId = device.identifier;
  _abTest = PlayerPrefs::GetString(AbTestKey());
}

QelUser::~QelUser() { _lifetime->alive = false; }

void QelUser::OnAdvertisingIdentifier(const std::string& advertisingId, bool trackingEnabled,
                                      const std::string& error) {
  Log::Info("Advertising id " + advertisingId + " tracking enabled " + ToText(trackingEnabled));
  if (!error.empty()) {
    Log::Error(error);
  }
  if (trackingEnabled) {
    Log::Info("Advertising id in use " + advertisingId);
    _idfa = advertisingId;
  }
}

void QelUser::SetAbTest(std::string abTest) {
  PlayerPrefs::SetString(AbTestKey(), abTest);
  _abTest = std::move(abTest);
}

std::string QelUser::ToGetQueryString() const {
  std::string query;
  query.reserve(256);
  const auto add = [&query](const char* key, const std::string& value) {
    query += key;
    AppendQueryComponent(query, value);
  };
  // The first key has no "&" because QelEvent adds the one that joins the two parts. Keys and
  // order match the text QelEvent sends when there is no user.
  add("user_uid=", _uid);
  add("&session_uid=", _sessionUid);
  add("&os_info=", _osInfo);
  add("&system_lang=", _systemLang);
  add("&idfa=", _idfa);
  add("&os_version=", _osVersion);
  add("&device_model=", _deviceModel);
  add("&device_name=", _deviceName);
  add("&ab_test=", _abTest);
  return query;
}

}  // namespace jg
