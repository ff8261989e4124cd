/*
 * Uses a once flag, so concurrent first callers wait for libcurl's set-up.
 */
#include "app/services/Curl.h"

#include <mutex>

namespace Quenrix {

void CurlGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace Quenrix
