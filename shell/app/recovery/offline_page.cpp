/*
 * Describes a failure in the offline page's query string. The reason, host and target are present
 * in each address, with the host empty when the target is not a web address; the retry seconds are
 * added only when given.
 */
#include "shell/app/recovery/offline_page.h"

#include "shell/url/url.h"

namespace zarn::app {
namespace {

std::string query_value(std::string_view value) {
    // The target can hold "&", "=" or "#" of its own, which unencoded would split or end the
    // query.
    return url::percent_encode(value, url::EncodeSet::ApplicationXWwwFormUrlencoded, true);
}

}  // namespace

std::string_view offline_reason_name(OfflineReason reason) {
    switch (reason) {
        case OfflineReason::Unreachable: return "unreachable";
        case OfflineReason::Insecure: return "insecure";
        case OfflineReason::Crashed: return "crashed";
    }
    // Reached only by a value that is none of the enumerators.
    return "unreachable";
}

bool is_web_address(std::string_view address) {
    auto parsed = url::parse(address);
    return parsed && (parsed->scheme == "http" || parsed->scheme == "https");
}

std::string web_address_host(std::string_view address) {
    auto parsed = url::parse(address);
    if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https")) return "";
    return parsed->hostname();
}

std::string offline_page_address(std::string_view page, OfflineReason reason, std::string_view target,
                                 std::optional<std::chrono::seconds> retry_in) {
    std::string address(page);
    address += "?reason=" + std::string(offline_reason_name(reason));
    address += "&host=" + query_value(web_address_host(target));
    address += "&target=" + query_value(target);
    if (retry_in) address += "&retry=" + std::to_string(retry_in->count());
    return address;
}

}  // namespace zarn::app
