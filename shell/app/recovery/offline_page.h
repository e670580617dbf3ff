#pragma once
// The address of the local offline page for one failure. The page reads
// what to say from its query: why the page could not be shown, the host
// concerned, the address to try again and when the next automatic attempt
// comes.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zarn::app {

enum class OfflineReason {
    Unreachable,  // the server did not answer
    Insecure,     // the server's certificate is not trusted
    Crashed,      // the page's process ended again soon after a restart
};

// "unreachable", "insecure" or "crashed": the page's own names.
std::string_view offline_reason_name(OfflineReason reason);

// `page` is the offline page's own address (without a query); `target` the
// address that failed. `retry_in` is left out when nothing retries on its
// own.
std::string offline_page_address(std::string_view page, OfflineReason reason, std::string_view target,
                                 std::optional<std::chrono::seconds> retry_in);

// The host of an http or https address, as the URL parser serialises it;
// empty for anything else.
std::string web_address_host(std::string_view address);

// Whether `address` is an http or https address.
bool is_web_address(std::string_view address);

}  // namespace zarn::app
