#pragma once
// Owning curl handles. curl's easy and multi handles are plain `void` underneath, so these need no
// curl include: code that only holds a client never sees curl's headers. The deleters live in
// curl_handles.cpp.

#include <memory>

namespace jg {

struct CurlEasyCleanup {
  void operator()(void* easy) const;
};
struct CurlMultiCleanup {
  void operator()(void* multi) const;
};

using CurlEasyHandle = std::unique_ptr<void, CurlEasyCleanup>;    // a CURL*
using CurlMultiHandle = std::unique_ptr<void, CurlMultiCleanup>;  // a CURLM*

}  // namespace jg
