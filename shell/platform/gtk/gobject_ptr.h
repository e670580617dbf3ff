#pragma once
// Owning handles for GObjects and other ref-counted GLib values. One owner
// per reference; no manual unref in control flow.

#include <glib-object.h>

#include <utility>

namespace zarn::platform::gtk {

template <class T, void (*Unref)(T*)>
class RefPtr {
public:
    RefPtr() = default;
    // Takes over a reference the caller owns (a "transfer full" return).
    static RefPtr adopt(T* raw) { return RefPtr(raw); }
    // Takes a new reference to an object someone else owns.
    static RefPtr retain(T* raw, T* (*ref)(T*)) { return RefPtr(raw ? ref(raw) : nullptr); }

    RefPtr(RefPtr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) reset(std::exchange(other.raw_, nullptr));
        return *this;
    }
    RefPtr(const RefPtr&) = delete;
    RefPtr& operator=(const RefPtr&) = delete;
    ~RefPtr() { reset(); }

    void reset(T* raw = nullptr) {
        if (raw_) Unref(raw_);
        raw_ = raw;
    }
    T* get() const { return raw_; }
    T* release() { return std::exchange(raw_, nullptr); }
    explicit operator bool() const { return raw_ != nullptr; }

private:
    explicit RefPtr(T* raw) : raw_(raw) {}
    T* raw_ = nullptr;
};

inline void unref_gobject(GObject* object) { g_object_unref(object); }

// A GObject of type T owned through g_object_unref.
template <class T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    static GObjectPtr adopt(T* raw) { return GObjectPtr(raw); }
    static GObjectPtr retain(T* raw) { return GObjectPtr(raw ? static_cast<T*>(g_object_ref(raw)) : nullptr); }

    GObjectPtr(GObjectPtr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr&& other) noexcept {
        if (this != &other) reset(std::exchange(other.raw_, nullptr));
        return *this;
    }
    GObjectPtr(const GObjectPtr&) = delete;
    GObjectPtr& operator=(const GObjectPtr&) = delete;
    ~GObjectPtr() { reset(); }

    void reset(T* raw = nullptr) {
        if (raw_) g_object_unref(raw_);
        raw_ = raw;
    }
    T* get() const { return raw_; }
    explicit operator bool() const { return raw_ != nullptr; }

private:
    explicit GObjectPtr(T* raw) : raw_(raw) {}
    T* raw_ = nullptr;
};

}  // namespace zarn::platform::gtk
