#include "app/scenes/save_notice.h"

#include "app/scenes/scene_kit.h"
#include "platform/core/engine.h"
#include "platform/core/frame_clock.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/ui/canvas.h"

namespace jg {
namespace {

constexpr int kAboveEverything = 1000;
constexpr Color kWarningInk{0.85f, 0.12f, 0.18f, 1.0f};

}  // namespace

SaveNotice& SaveNotice::Build(Engine& engine) {
  SceneObject& object = engine.CreateObject(kObjectName);
  object.AddComponent<Canvas>().sortingOrder = kAboveEverything;
  SaveNotice& notice = object.AddComponent<SaveNotice>();
  SceneObject& line = ui::Element(object, "SaveNoticeText", anchor::kTop, {0.0f, -40.0f}, {900.0f, 50.0f});
  // A notice, not a control: taps go through it to whatever lies below.
  ui::Text(line, kText, 36.0f, kWarningInk).raycastTarget = false;
  line.SetActive(false);
  notice._line = &line;
  return notice;
}

void SaveNotice::OnFirstFrame() { GetEngine().DontDestroyOnLoad(Object()); }

void SaveNotice::OnFrame() {
  PrefStore* store = PlayerPrefs::Store();
  if (store != nullptr && store->SavingFails()) {
    _sinceRetry += Time::DeltaTime();
    if (_sinceRetry >= kRetrySeconds) {
      _sinceRetry = 0.0f;
      store->RetryUnsavedWrites();
    }
  } else {
    _sinceRetry = 0.0f;
  }
  // A store kept in memory (a read-only folder, a file in use elsewhere) does not save either.
  const bool notSaving = store != nullptr && (store->SavingFails() || store->FilePath().empty());
  if (_line != nullptr && _line->ActiveSelf() != notSaving) {
    _line->SetActive(notSaving);
  }
}

bool SaveNotice::Showing() const { return _line != nullptr && _line->ActiveSelf(); }

}  // namespace jg
