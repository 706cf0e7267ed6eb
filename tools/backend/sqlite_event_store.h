#pragma once
// SqliteEventStore: the events in one SQLite file, for one machine and for the game's embedded
// backend. The file is capped in events and in bytes, oldest events dropped first, and when the disk
// is full the store gives way: events are refused (and one line says so) rather than taking the
// room the game's own progress needs; storing resumes by itself once there is room again.

#include <mutex>

#include "tools/backend/event_store.h"
#include "tools/backend/sqlite_handles.h"

namespace jg::backend {

class SqliteEventStore : public EventStore {
 public:
  // Throws std::runtime_error when the file cannot be opened or set up.
  explicit SqliteEventStore(const EventStoreOptions& options);
  ~SqliteEventStore() override;

  AddOutcome Add(const std::map<std::string, std::string>& fields, const std::string& rawQuery) override;
  std::vector<StoredEvent> Latest(const EventQuery& query) const override;
  std::map<std::string, std::int64_t> CountsByName(const std::optional<std::string>& sessionUid) const override;
  std::int64_t Count() const override;
  std::vector<MinuteCount> CountsPerMinute(const std::optional<std::string>& sessionUid, int minutes) const override;
  std::vector<FirstArrival> FirstArrivals(const std::vector<std::string>& eventNames, int sessions) const override;

 private:
  void Open(const std::string& file);
  void Migrate();
  void ApplyByteCap(std::int64_t maxBytes);
  bool TryInsert(const std::map<std::string, std::string>& fields, const std::string& rawQuery);
  void DropOldestTenth();
  void Execute(const char* sql) const;
  void GiveWay();
  void Resume();

  SqliteDatabase db_;  // before the statements, which must go first
  SqliteStatement insert_;
  SqliteStatement trim_;
  std::int64_t maxEvents_;
  StoreLog log_;
  BackendClock clock_;
  bool givenWay_ = false;
  mutable std::mutex mutex_;
};

}  // namespace jg::backend
