#pragma once
// One owning handle for every reference-counted or freeable C value of GLib,
// GTK and WebKit. A handle owns exactly one reference and gives it back when
// it goes; there is no unref in control flow anywhere else.
//
//   auto bytes = BytesPtr::adopt(g_bytes_new(data, size));   // transfer full
//   auto view = GObjectPtr<WebKitWebView>::retain(raw_view); // takes a ref

#include <glib-object.h>
#include <webkit2/webkit2.h>

#include <utility>

namespace zarn::platform::gtk {

template <class T, void (*Release)(T*), T* (*Retain)(T*) = nullptr>
class Handle {
public:
    Handle() = default;
    // Takes over a reference the caller owns (a "transfer full" return).
    static Handle adopt(T* raw) { return Handle(raw); }
    // Takes a new reference to a value someone else owns.
    static Handle retain(T* raw) requires(Retain != nullptr) { return Handle(raw ? Retain(raw) : nullptr); }

    Handle(Handle&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.raw_, nullptr));
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }

    void reset(T* raw = nullptr) {
        if (raw_) Release(raw_);
        raw_ = raw;
    }
    T* get() const { return raw_; }
    T* operator->() const { return raw_; }
    // Gives the reference away (to a "transfer full" parameter).
    T* release() { return std::exchange(raw_, nullptr); }
    // For C out-parameters (GError**): drops what is held and lends the slot.
    T** out() {
        reset();
        return &raw_;
    }
    explicit operator bool() const { return raw_ != nullptr; }

private:
    explicit Handle(T* raw) : raw_(raw) {}
    T* raw_ = nullptr;
};

namespace detail {
template <class T>
void unref_object(T* object) {
    g_object_unref(object);
}
template <class T>
T* ref_object(T* object) {
    return static_cast<T*>(g_object_ref(object));
}
}  // namespace detail

template <class T>
using GObjectPtr = Handle<T, detail::unref_object<T>, detail::ref_object<T>>;
using BytesPtr = Handle<GBytes, g_bytes_unref, g_bytes_ref>;
using ErrorPtr = Handle<GError, g_error_free>;
using VariantPtr = Handle<GVariant, g_variant_unref, g_variant_ref>;
using UserScriptPtr = Handle<WebKitUserScript, webkit_user_script_unref, webkit_user_script_ref>;
using SecurityOriginPtr = Handle<WebKitSecurityOrigin, webkit_security_origin_unref, webkit_security_origin_ref>;
using ScriptMessageReplyPtr =
    Handle<WebKitScriptMessageReply, webkit_script_message_reply_unref, webkit_script_message_reply_ref>;

}  // namespace zarn::platform::gtk
