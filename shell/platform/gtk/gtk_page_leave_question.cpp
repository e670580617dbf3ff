#include "shell/platform/gtk/gtk_page_leave_question.h"

#include <string>
#include <utility>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {
namespace {

// Any command the engine can check will do: the check is only a message
// to the page's process and its answer, which nothing on the page sees.
constexpr char kRoundTripCommand[] = WEBKIT_EDITING_COMMAND_COPY;

// Where the view keeps the question that watches it.
constexpr char kQuestionKey[] = "zarn-page-leave-question";

const char* answer_name(LeaveAnswer answer) { return answer == LeaveAnswer::Leave ? "leave" : "stay"; }

}  // namespace

PageLeaveQuestion::PageLeaveQuestion(WebKitWebView* view, std::function<void()> bring_forward)
    : view_(view), bring_forward_(std::move(bring_forward)) {
    g_object_set_data(G_OBJECT(view_), kQuestionKey, this);
    g_signal_connect(view_, "close", G_CALLBACK(on_close), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(on_script_dialog), this);
    g_signal_connect(view_, "remove", G_CALLBACK(on_child_removed), this);
}

PageLeaveQuestion::~PageLeaveQuestion() {
    stop_sources();
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_set_data(G_OBJECT(view_), kQuestionKey, nullptr);
    // A page that goes while asked keeps nobody: its window is gone.
    if (auto reply = std::exchange(reply_, nullptr)) guarded("leave question end", [&] { reply(LeaveAnswer::Leave); });
}

void PageLeaveQuestion::ask(QuitRound::Reply reply) {
    if (reply_) return;
    reply_ = std::move(reply);
    dialog_shown_ = false;
    debug_log([] { return std::string("asking the page whether it may be left"); });
    silence_source_ = g_timeout_add(kLeaveQuestionSilenceMs, on_silence, this);
    // The engine answers with "close" (maybe inside this call) or with its
    // before-unload dialog.
    webkit_web_view_try_close(view_);
}

void PageLeaveQuestion::finish(LeaveAnswer answer) {
    stop_sources();
    dialog_shown_ = false;
    auto reply = std::exchange(reply_, nullptr);
    debug_log([answer] { return std::string("the page's answer: ") + answer_name(answer); });
    if (reply) reply(answer);
}

void PageLeaveQuestion::stop_sources() {
    if (silence_source_ != 0) g_source_remove(std::exchange(silence_source_, 0U));
    if (dialog_gone_source_ != 0) g_source_remove(std::exchange(dialog_gone_source_, 0U));
    if (round_trip_) g_cancellable_cancel(round_trip_.get());
    round_trip_.reset();
}

void PageLeaveQuestion::on_close(WebKitWebView*, gpointer self) noexcept {
    auto* question = static_cast<PageLeaveQuestion*>(self);
    guarded("web view close", [question] {
        if (question->reply_) question->finish(LeaveAnswer::Leave);
    });
}

gboolean PageLeaveQuestion::on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) noexcept {
    auto* question = static_cast<PageLeaveQuestion*>(self);
    guarded("web view script-dialog", [question, dialog] {
        if (!question->reply_) return;
        if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return;
        // The page asks: now the user answers, however long that takes.
        if (question->silence_source_ != 0) g_source_remove(std::exchange(question->silence_source_, 0U));
        question->dialog_shown_ = true;
        if (question->bring_forward_) question->bring_forward_();
    });
    return FALSE;  // the engine shows its own dialog
}

void PageLeaveQuestion::on_child_removed(GtkContainer*, GtkWidget*, gpointer self) noexcept {
    // The engine's dialog is a child of the view and is removed once
    // answered; its answer reaches the page's process in that same turn,
    // so the round trip waits for the next one.
    auto* question = static_cast<PageLeaveQuestion*>(self);
    guarded("web view child removed", [question] {
        if (!question->reply_ || !question->dialog_shown_ || question->dialog_gone_source_ != 0) return;
        question->dialog_gone_source_ = g_idle_add(on_dialog_gone, question);
    });
}

gboolean PageLeaveQuestion::on_silence(gpointer self) noexcept {
    auto* question = static_cast<PageLeaveQuestion*>(self);
    guarded("leave question timeout", [question] {
        question->silence_source_ = 0;
        debug_log([] { return std::string("the page gave no answer in time"); });
        if (question->reply_ && !question->dialog_shown_) question->finish(LeaveAnswer::Leave);
    });
    return G_SOURCE_REMOVE;
}

gboolean PageLeaveQuestion::on_dialog_gone(gpointer self) noexcept {
    auto* question = static_cast<PageLeaveQuestion*>(self);
    guarded("leave question dialog gone", [question] {
        question->dialog_gone_source_ = 0;
        question->dialog_shown_ = false;
        question->round_trip_ = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
        webkit_web_view_can_execute_editing_command(question->view_, kRoundTripCommand, question->round_trip_.get(),
                                                    on_round_trip, nullptr);
    });
    return G_SOURCE_REMOVE;
}

void PageLeaveQuestion::on_round_trip(GObject* view, GAsyncResult* result, gpointer) noexcept {
    guarded("leave question round trip", [&] {
        ErrorPtr error;
        (void)webkit_web_view_can_execute_editing_command_finish(WEBKIT_WEB_VIEW(view), result, error.out());
        auto* question = static_cast<PageLeaveQuestion*>(g_object_get_data(view, kQuestionKey));
        if (!question) return;
        // Only the round trip the question still waits on counts: one of
        // an ended question was cancelled and dropped.
        GCancellable* sent_with = G_IS_TASK(result) ? g_task_get_cancellable(G_TASK(result)) : nullptr;
        if (!sent_with || sent_with != question->round_trip_.get()) return;
        question->round_trip_.reset();
        // A "close" would have come before this answer; a new dialog since
        // (the page asked again) keeps the question open.
        if (question->reply_ && !question->dialog_shown_) question->finish(LeaveAnswer::Stay);
    });
}

}  // namespace zarn::platform::gtk
