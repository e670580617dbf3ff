/*
 * Follows each download of a web context from start to end and tells the user how it ended.
 * `start` files it in `active_` and connects its signals; `decide_destination` asks the view's
 * policy and has the engine write into a partial file; `finish` checks the length and moves the
 * whole file to its final name. `fail` discards the partial file and reports the reason, and
 * `finish` then removes the entry. The state in each entry keeps one download from being reported
 * twice.
 */
#include "shell/platform/gtk/gtk_downloads.h"

#include <libsoup/soup.h>

#include <optional>

#include "shell/core/download_file.h"
#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/gtk_download_policy.h"
#include "shell/platform/gtk/gtk_file_manager.h"

namespace zarn::platform::gtk {
namespace {

constexpr char kShowInFolderLabel[] = "Show in Folder";

// `/a/b.txt` gives `b.txt`. Without a slash the search returns npos, npos + 1 wraps to 0, and the
// whole string comes back.
std::string base_name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// `/a/b.txt` gives `/a`, without the trailing slash.
std::string folder_of(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

// Why a download the engine reports as finished is not whole, if it is not.
// The engine ends a download successfully when the server closes the
// connection early, whatever the response promised; its Content-Length
// tells. (With a content encoding the length counts encoded bytes, which
// the received count does not, so such a download cannot be checked.)
std::optional<std::string> shortfall(WebKitDownload* download) {
    WebKitURIResponse* response = webkit_download_get_response(download);
    const guint64 expected = response ? webkit_uri_response_get_content_length(response) : 0;
    // Zero stands for no response or no announced length: there is nothing to compare with, so the
    // download counts as whole.
    if (expected == 0) return std::nullopt;
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    const char* encoding = headers ? soup_message_headers_get_one(headers, "Content-Encoding") : nullptr;
    if (encoding && g_ascii_strcasecmp(encoding, "identity") != 0) return std::nullopt;
    const guint64 received = webkit_download_get_received_data_length(download);
    // With 1000 bytes promised, 400 received give the sentence below, while 1000 or more pass.
    if (received >= expected) return std::nullopt;
    return "The connection ended after " + std::to_string(received) + " of " + std::to_string(expected) + " bytes";
}

}  // namespace

// One download between its start and its end.
struct Downloads::Active {
    // A download goes from Starting to Writing, Refused or Failed, and from Writing only to
    // Failed. `finish` places the file only from Writing, and `fail` ignores one that is already
    // Refused or Failed.
    enum class State {
        Starting,  // no destination yet
        Writing,   // into `partial`
        Refused,   // cancelled here: the policy refused it
        Failed,    // told as failed; nothing is left of it
    };
    // Keeps the object alive while it is listed, so the pointer used as key in `active_` stays
    // valid.
    GObjectPtr<WebKitDownload> download;
    std::string address;
    std::string name;     // the safe name, once the engine suggested one
    std::string partial;  // the file it is written into, once there is one
    State state = State::Starting;
};

Downloads::Downloads(WebKitWebContext* context, std::string folder, DesktopNotifications& notifications)
    : context_(GObjectPtr<WebKitWebContext>::retain(context)),
      folder_(std::move(folder)),
      notifications_(notifications) {
    started_handler_ = g_signal_connect(context, "download-started", G_CALLBACK(on_started), this);
}

// The handlers are disconnected before the cancel, which would otherwise report a failure to an
// object being destroyed. `fail` therefore never runs for these downloads: their partial files are
// removed here, and the user is told nothing.
Downloads::~Downloads() {
    g_signal_handler_disconnect(context_.get(), started_handler_);
    for (auto& [download, active] : active_) {
        g_signal_handlers_disconnect_by_data(download, this);
        webkit_download_cancel(download);
        if (!active->partial.empty()) (void)discard_partial_download(active->partial);
    }
}

void Downloads::on_started(WebKitWebContext*, WebKitDownload* download, gpointer self) noexcept {
    guarded("download started", [&] { static_cast<Downloads*>(self)->start(download); });
}

gboolean Downloads::on_decide_destination(WebKitDownload* download, char* suggested_name, gpointer self) noexcept {
    guarded("download destination",
            [&] { static_cast<Downloads*>(self)->decide_destination(download, suggested_name); });
    return TRUE;  // decided here, whatever happened: the engine chooses no place of its own
}

void Downloads::on_failed(WebKitDownload* download, GError* error, gpointer self) noexcept {
    guarded("download failed", [&] { static_cast<Downloads*>(self)->fail(download, error); });
}

void Downloads::on_finished(WebKitDownload* download, gpointer self) noexcept {
    guarded("download finished", [&] { static_cast<Downloads*>(self)->finish(download); });
}

void Downloads::start(WebKitDownload* download) {
    WebKitURIRequest* request = webkit_download_get_request(download);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    auto active = std::make_unique<Active>();
    active->download = GObjectPtr<WebKitDownload>::retain(download);
    active->address = uri ? uri : "";
    debug_log([&] { return "download started: " + active->address; });
    // Listed before the handlers are connected, since each of them looks the download up here and
    // does nothing if it is absent.
    active_[download] = std::move(active);
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), this);
    g_signal_connect(download, "failed", G_CALLBACK(on_failed), this);
    g_signal_connect(download, "finished", G_CALLBACK(on_finished), this);
}

// Ends in one of three ways: refused by the policy, failed for want of a file to write, or
// admitted with a destination set.
void Downloads::decide_destination(WebKitDownload* download, const char* suggested_name) {
    auto found = active_.find(download);
    if (found == active_.end()) return;
    Active& active = *found->second;

    const bool chosen_by_user = is_chosen_by_user(download);
    const DownloadRequest request{active.address, download_requester(webkit_download_get_request(download)),
                                  suggested_name ? suggested_name : "",
                                  chosen_by_user ? DownloadOrigin::UserChoice : DownloadOrigin::Page};
    DownloadDecision name = decide_download(webkit_download_get_web_view(download), request);
    if (!name) {
        debug_log([&] {
            return "download refused: " + active.address + " asked by " +
                   (request.requester.empty() ? std::string("a page the engine does not name") : request.requester);
        });
        // The state is set before the cancel, because the engine reports a cancelled download as
        // failed and `fail` has to recognise it. A refusal is only logged, not announced.
        active.state = Active::State::Refused;
        webkit_download_cancel(download);
        return;
    }

    active.name = std::move(*name);
    // An empty folder is turned into an error like any other, so one branch below handles both
    // cases.
    auto partial = folder_.empty() ? Result<std::string>(make_error("there is no download folder"))
                                   : create_partial_download(folder_, active.name);
    if (!partial) {
        // Announced here with the real reason; the state then keeps `fail` from announcing the
        // cancel as a second failure.
        active.state = Active::State::Failed;
        tell_failed(active.name, partial.error().message);
        webkit_download_cancel(download);
        return;
    }
    active.partial = std::move(partial).value();
    active.state = Active::State::Writing;
    debug_log([&] {
        return "download admitted: " + active.address + " asked by " +
               (chosen_by_user ? std::string("the user's menu choice") : request.requester) + ", written to " +
               active.partial;
    });
    // The engine takes the destination as a URI, so the path is converted and escaped: a space
    // becomes %20. The conversion accepts absolute paths only, so the download folder has to be
    // one.
    g_autofree char* destination = g_filename_to_uri(active.partial.c_str(), nullptr, nullptr);
    // The partial file is ours, made empty just now to hold the name.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, destination);
}

void Downloads::fail(WebKitDownload* download, const GError* error) {
    auto found = active_.find(download);
    if (found == active_.end()) return;
    Active& active = *found->second;
    // Cancelled here, and already dealt with.
    if (active.state == Active::State::Refused || active.state == Active::State::Failed) return;
    // The entry stays in `active_`; the engine's finished signal follows, and `finish` removes it.
    active.state = Active::State::Failed;
    const std::string reason = error ? error->message : "unknown error";
    debug_log([&] { return "download failed: " + active.address + ": " + reason; });
    if (!active.partial.empty()) {
        if (auto removed = discard_partial_download(active.partial); !removed)
            g_warning("%s", removed.error().message.c_str());
    }
    // A download that fails before it was given a name is reported by its address.
    tell_failed(active.name.empty() ? active.address : active.name, reason);
}

void Downloads::finish(WebKitDownload* download) {
    auto found = active_.find(download);
    if (found == active_.end()) return;
    // The engine reports the end of every download, failed ones included,
    // once; nothing of it is heard after this.
    std::unique_ptr<Active> active = std::move(found->second);
    // Erasing drops only the emptied entry; the local `active` still holds the reference that
    // keeps `download` valid to the end of the function.
    active_.erase(found);
    g_signal_handlers_disconnect_by_data(download, this);
    // Refused and failed downloads end here, their files and messages already dealt with.
    if (active->state != Active::State::Writing) return;

    // Checked before the file is placed, so a cut-off download never appears under its final name.
    if (auto missing = shortfall(download)) {
        (void)discard_partial_download(active->partial);
        debug_log([&] { return "download failed: " + active->address + ": " + *missing; });
        tell_failed(active->name, *missing);
        return;
    }
    auto placed = place_download(active->partial, folder_, active->name);
    if (!placed) {
        (void)discard_partial_download(active->partial);
        debug_log([&] { return "download failed: " + active->address + ": " + placed.error().message; });
        tell_failed(active->name, placed.error().message);
        return;
    }
    debug_log([&] { return "download saved: " + active->address + " as " + *placed; });
    // Uses the path that `place_download` returned, so the message and its button name the file as
    // it was placed.
    tell_saved(*placed);
}

// For `/a/b.txt` the texts are "Downloaded b.txt" and "Saved in /a". The action copies the path
// because it runs on a later click, when this call has long returned.
void Downloads::tell_saved(const std::string& path) {
    notifications_.announce({"Downloaded " + base_name(path), "Saved in " + folder_of(path), kShowInFolderLabel,
                             [path] { show_in_file_manager(path); }});
}

void Downloads::tell_failed(const std::string& name, const std::string& reason) {
    std::string sentence = reason;
    // Adds a full stop only where one is missing, so "Timed out" and "Timed out." both read "Timed
    // out. Nothing was saved." The null action leaves the notification without a button.
    if (!sentence.empty() && sentence.back() != '.') sentence += '.';
    notifications_.announce({"Download failed: " + name, sentence + " Nothing was saved.", "", nullptr});
}

}  // namespace zarn::platform::gtk
