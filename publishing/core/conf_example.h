#pragma once
// ConfExample: an example holder of the configuration manager, without behaviour.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "publishing/core/qel_config_manager.h"

namespace jg {

class ConfExample : public Component {
 public:
  Ref<QelConfigManager> _qelConfigManager;
};

}  // namespace jg
