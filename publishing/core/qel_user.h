#pragma once
// QelUser: who is playing, on what, in which session. Every analytics event carries it. Made once
// per run by the SDK root; the user id persists across runs, the session id does not.

#include <string>

#include "platform/core/lifetime.h"

namespace jg {

class QelUser {
 public:
  static constexpr const char* ABTESTKEY = "ABTEST";

  // Reads (and on a first run writes) the user id and starts the advertising-identifier request.
  QelUser();
  QelUser(const QelUser&) = delete;
  QelUser& operator=(const QelUser&) = delete;
  ~QelUser();

  const std::string& Uid() const { return _uid; }
  const std::string& SessionUid() const { return _sessionUid; }
  const std::string& Idfa() const { return _idfa; }
  void SetIdfa(std::string idfa) { _idfa = std::move(idfa); }
  const std::string& OsInfo() const { return _osInfo; }
  const std::string& OsVersion() const { return _osVersion; }
  const std::string& SystemLang() const { return _systemLang; }
  const std::string& DeviceModel() const { return _deviceModel; }
  const std::string& DeviceName() const { return _deviceName; }
  const std::string& BundleId() const { return _bundleId; }
  const std::string& AbTest() const { return _abTest; }
  // Stored under "QEL_ABTEST" first, then kept.
  void SetAbTest(std::string abTest);

  // The user part of an event's query string, every value percent-encoded.
  std::string ToGetQueryString() const;

  // The preference keys.
  static std::string UserUidKey();
  static std::string AbTestKey();

 private:
  void OnAdvertisingIdentifier(const std::string& advertisingId, bool trackingEnabled, const std::string& error);

  std::string _uid;
  std::string _sessionUid;
  std::string _idfa;
  std::string _osInfo;
  std::string _osVersion;  // nothing assigns it; it is sent empty
  std::string _systemLang;
  std::string _deviceModel;
  std::string _deviceName;
  std::string _bundleId;
  std::string _abTest;
  // The advertising-identifier answer may come after this user is gone (a test, a quit).
  LifetimeToken _lifetime = MakeLifetime();
};

}  // namespace jg
