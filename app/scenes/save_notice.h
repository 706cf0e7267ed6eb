#pragma once
// SaveNotice: while the preference store cannot write its file (a full disk), or keeps the save in
// memory only (a read-only folder), a small line at the top of the screen tells the player that
// progress is not being saved; while writes fail, the store is asked to try again every few seconds of
// game time. It lives from the boot scene on, above every other canvas.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace jg {

class SceneObject;

class SaveNotice : public Component {
 public:
  static constexpr const char* kObjectName = "SaveNotice";
  static constexpr const char* kText = "Progress is not being saved";
  static constexpr float kRetrySeconds = 3.0f;

  // Builds the notice (hidden) on its own canvas in the scene being built.
  static SaveNotice& Build(Engine& engine);

  void OnFirstFrame() override;
  void OnFrame() override;

  bool Showing() const;

 private:
  SceneObject* _line = nullptr;  // a child of this object, so it lives exactly as long
  float _sinceRetry = 0.0f;
};

}  // namespace jg
