#pragma once
// Names shared across the publishing layer.

namespace jg {

struct QelConstants {
  // The SDK's namespace; its preference keys begin with it ("QEL_user_uid", "QEL_ABTEST").
  static constexpr const char* QelNamespace = "QEL";
};

}  // namespace jg
