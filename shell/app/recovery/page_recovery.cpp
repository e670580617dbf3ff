#include "shell/app/recovery/page_recovery.h"

#include <nlohmann/json.hpp>

namespace zarn::app {
namespace {

// location.replace() leaves the current page's place in the history to the
// next one. Page script cannot redefine it: Location's members are
// unforgeable.
std::string replace_script(const std::string& address) {
    return "window.location.replace(" + nlohmann::json(address).dump() + ");";
}

}  // namespace

std::chrono::milliseconds retry_delay(const RecoverySettings& settings, int failures) {
    auto delay = settings.first_retry;
    for (int i = 1; i < failures && delay < settings.longest_retry; ++i) delay *= 2;
    return std::min(delay, settings.longest_retry);
}

PageRecovery::PageRecovery(platform::Platform& platform, platform::PlatformWindow& window, RecoverySettings settings)
    : platform_(platform),
      window_(window),
      settings_(std::move(settings)),
      retry_epoch_(std::make_shared<std::uint64_t>(0)) {}

PageRecovery::~PageRecovery() = default;

bool PageRecovery::is_local(const std::string& address) const { return address.starts_with(settings_.local_base); }

bool PageRecovery::is_offline_page(const std::string& address) const {
    return address.starts_with(settings_.offline_page) &&
           (address.size() == settings_.offline_page.size() || address[settings_.offline_page.size()] == '?' ||
            address[settings_.offline_page.size()] == '#');
}

bool PageRecovery::on_load_failed(const platform::LoadFailure& failure) {
    if (!is_web_address(failure.url)) return false;
    attempting_ = false;
    target_ = failure.url;
    ++failures_;
    show_offline_page(failure.kind == platform::LoadFailureKind::InsecureConnection ? OfflineReason::Insecure
                                                                                    : OfflineReason::Unreachable);
    return true;
}

void PageRecovery::on_page_load(const platform::PageLoad& load) {
    if (load.stage == platform::PageLoadStage::Finished) {
        restart_unfinished_ = false;
        if (is_offline_page(load.url)) return;
        start_grace(page_process_);
        start_grace(network_process_);
        return;
    }
    committed_ = load.url;
    if (is_offline_page(load.url)) {
        // Also after the offline page itself was reloaded.
        if (offline_ && *offline_ != OfflineReason::Crashed) schedule_retry();
        return;
    }
    // Any other page: the user or the page went elsewhere, or an attempt
    // reached its server.
    offline_.reset();
    cancel_retry();
    attempting_ = false;
    if (is_web_address(load.url)) {
        failures_ = 0;
        target_ = load.url;
    }
}

void PageRecovery::on_web_process_exited(platform::WebProcessExit) {
    cancel_retry();
    attempting_ = false;
    if (is_local(committed_)) {
        // The program's own pages need no probation, only a stop when even
        // they cannot load any more.
        if (!restart_unfinished_) restart_page();
        return;
    }
    recover_from_crash(page_process_);
}

void PageRecovery::on_network_process_exited() {
    // Only a page of the web lost anything: the program's own pages need no
    // network, and a load under way fails and is handled as a failure.
    if (!is_web_address(committed_)) return;
    recover_from_crash(network_process_);
}

void PageRecovery::recover_from_crash(Probation& probation) {
    ++probation.epoch;
    if (!probation.active) {
        probation.active = true;
        restart_page();
        return;
    }
    target_ = committed_;
    show_offline_page(OfflineReason::Crashed);
}

void PageRecovery::on_network_changed(bool available) {
    if (available && !attempting_) retry_now();
}

void PageRecovery::retry_now() {
    if (!offline_ || *offline_ == OfflineReason::Crashed || !is_offline_page(committed_)) return;
    cancel_retry();
    attempting_ = true;
    if (!window_.evaluate_script(replace_script(target_))) attempting_ = false;
}

void PageRecovery::show_offline_page(OfflineReason reason) {
    cancel_retry();
    offline_ = reason;
    std::optional<std::chrono::seconds> retry_in;
    if (reason != OfflineReason::Crashed) {
        retry_in = std::chrono::ceil<std::chrono::seconds>(retry_delay(settings_, failures_));
    }
    const std::string address = offline_page_address(settings_.offline_page, reason, target_, retry_in);
    // The program's own pages, and a page whose reload failed, give their
    // place in the history to the offline page; another page of the web
    // stays behind it, for Back. A page whose process ended has no document
    // to run the replacement in.
    const bool replace =
        reason != OfflineReason::Crashed && (committed_.empty() || is_local(committed_) || committed_ == target_);
    if (replace && window_.evaluate_script(replace_script(address))) return;
    (void)window_.load_url(address);
}

void PageRecovery::schedule_retry() {
    cancel_retry();
    std::weak_ptr<std::uint64_t> epoch = retry_epoch_;
    platform_.post_after(retry_delay(settings_, failures_), [this, epoch, posted = *retry_epoch_] {
        auto current = epoch.lock();
        if (current && *current == posted) retry_now();
    });
}

void PageRecovery::restart_page() {
    restart_unfinished_ = true;
    (void)window_.reload();
}

void PageRecovery::start_grace(Probation& probation) {
    if (!probation.active) return;
    // The probation lives in this object: the weak token says it still does.
    std::weak_ptr<std::uint64_t> alive = retry_epoch_;
    const std::uint64_t epoch = probation.epoch;
    platform_.post_after(settings_.crash_grace, [this, alive, epoch, &probation] {
        if (!alive.expired() && probation.epoch == epoch) probation.active = false;
    });
}

void PageRecovery::cancel_retry() { ++*retry_epoch_; }

}  // namespace zarn::app
