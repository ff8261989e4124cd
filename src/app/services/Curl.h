#pragma once

#include <QByteArray>

#include <curl/curl.h>

// What every libcurl user of the application shares: one global initialisation for the
// process (libcurl's own is not safe to race) and an owned header or recipient list. Included
// by the application's own sources only: curl stays a private dependency.
namespace Quenrix {

// curl_global_init, once for the whole process, whichever client starts first.
void CurlGlobalInit();

// Owns a curl_slist.
struct CurlSList {
    CurlSList() = default;
    CurlSList(const CurlSList&) = delete;
    CurlSList& operator=(const CurlSList&) = delete;
    ~CurlSList() { curl_slist_free_all(list); }
    bool Append(const QByteArray& line)
    {
        curl_slist* grown = curl_slist_append(list, line.constData());
        if (!grown)
            return false;
        list = grown;
        return true;
    }

    curl_slist* list = nullptr;
};

} // namespace Quenrix
