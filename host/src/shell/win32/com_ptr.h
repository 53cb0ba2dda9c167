// An owning COM interface pointer (one reference held, released with the
// object) and the interface ids it queries by, for both Windows toolchains:
// the WebView2 header names its interface ids as IID_ constants, which
// mingw-w64 cannot reach through __uuidof, so each interface used is
// mapped once with LUMAROC_COM_INTERFACE.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <utility>

namespace lumaroc::shell::win32 {

template <class T>
struct ComInterfaceId;  // specialised by LUMAROC_COM_INTERFACE

#define LUMAROC_COM_INTERFACE(I)                                \
  template <>                                                   \
  struct lumaroc::shell::win32::ComInterfaceId<I> {             \
    static const IID& get() { return IID_##I; }                 \
  }

template <class T>
const IID& iid_of() {
  return ComInterfaceId<T>::get();
}

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  // Shares `p`: takes a reference of its own.
  ComPtr(T* p) : p_(p) {  // NOLINT: implicit like the pointer it holds
    if (p_ != nullptr) p_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComPtr() { reset(); }

  // Takes over a reference the caller owns (a fresh object's first one).
  static ComPtr adopt(T* p) {
    ComPtr out;
    out.p_ = p;
    return out;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // For out parameters: drops the held reference and answers the slot the
  // callee fills with a reference this pointer then owns.
  T** put() {
    reset();
    return &p_;
  }

  void reset() {
    if (p_ != nullptr) std::exchange(p_, nullptr)->Release();
  }

  // The object's interface U, or null when it has none.
  template <class U>
  ComPtr<U> query() const {
    ComPtr<U> out;
    if (p_ != nullptr) p_->QueryInterface(iid_of<U>(), reinterpret_cast<void**>(out.put()));
    return out;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace lumaroc::shell::win32

LUMAROC_COM_INTERFACE(IUnknown);
