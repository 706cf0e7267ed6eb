/*
 * Hands each owned handle back to the curl cleanup call that matches its kind.
 */
#include "platform/net/curl_handles.h"

#include <curl/curl.h>

namespace jg {

void CurlEasyCleanup::operator()(void* easy) const { curl_easy_cleanup(static_cast<CURL*>(easy)); }

void CurlMultiCleanup::operator()(void* multi) const { curl_multi_cleanup(static_cast<CURLM*>(multi)); }

}  // namespace jg
