// Owning references for GLib/GObject values: one wrapper, a free function
// per type. Copies take another reference where the type has one.
#pragma once

#include <glib-object.h>

#include <utility>

namespace lumaroc::shell::gtk {

// Owns one GObject reference.
template <class T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  // Adopts a reference the caller owns (from a *_new function).
  static GObjectPtr adopt(T* object) { return GObjectPtr(object); }
  // Takes a new reference to an object someone else owns.
  static GObjectPtr ref(T* object) {
    if (object != nullptr) g_object_ref(object);
    return GObjectPtr(object);
  }
  GObjectPtr(const GObjectPtr& other) : object_(other.object_) {
    if (object_ != nullptr) g_object_ref(object_);
  }
  GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~GObjectPtr() {
    if (object_ != nullptr) g_object_unref(object_);
  }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  explicit GObjectPtr(T* object) : object_(object) {}
  T* object_ = nullptr;
};

// Owns one reference of a boxed or plain GLib value with its own
// ref/unref pair.
template <class T, T* (*Ref)(T*), void (*Unref)(T*)>
class RefPtr {
 public:
  RefPtr() = default;
  static RefPtr adopt(T* value) { return RefPtr(value); }
  static RefPtr ref(T* value) { return RefPtr(value != nullptr ? Ref(value) : nullptr); }
  RefPtr(const RefPtr& other) : value_(other.value_ != nullptr ? Ref(other.value_) : nullptr) {}
  RefPtr(RefPtr&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(value_, other.value_);
    return *this;
  }
  ~RefPtr() {
    if (value_ != nullptr) Unref(value_);
  }
  T* get() const { return value_; }
  explicit operator bool() const { return value_ != nullptr; }

 private:
  explicit RefPtr(T* value) : value_(value) {}
  T* value_ = nullptr;
};

// Owns a g_malloc'ed string.
class GCharPtr {
 public:
  explicit GCharPtr(gchar* text) : text_(text) {}
  GCharPtr(const GCharPtr&) = delete;
  GCharPtr& operator=(const GCharPtr&) = delete;
  ~GCharPtr() { g_free(text_); }
  const gchar* get() const { return text_; }

 private:
  gchar* text_;
};

}  // namespace lumaroc::shell::gtk
