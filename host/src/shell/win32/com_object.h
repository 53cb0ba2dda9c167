// A COM object of our own: reference counting and QueryInterface over the
// listed interfaces (the base class and any of its ancestors), and the
// callback object made from a function that WebView2's completion and
// event handlers are. Objects are made with make_com<T>(...) and live as
// long as a reference does; counts are atomic, as handlers may be released
// on other threads.
#pragma once

#include <atomic>
#include <functional>
#include <utility>

#include "shell/win32/com_ptr.h"

namespace lumaroc::shell::win32 {

// COM objects are destroyed by their own Release, never through an
// interface pointer, so the interfaces' plain destructors are as designed.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

// Base: the class it derives from (an interface, or a class implementing
// one); Interfaces: the ids it answers, each a base of Base.
template <class Base, class... Interfaces>
class ComObject : public Base {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, iid_of<IUnknown>())) {
      *out = static_cast<IUnknown*>(static_cast<Base*>(this));
    } else {
      ((IsEqualIID(iid, iid_of<Interfaces>()) && *out == nullptr
            ? (*out = static_cast<Interfaces*>(static_cast<Base*>(this)), true)
            : false),
       ...);
    }
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

 private:
  std::atomic<ULONG> count_{1};
};

// A new object of T (a ComObject) with its first reference owned by the
// answer.
template <class T, class... Args>
ComPtr<T> make_com(Args&&... args) {
  return ComPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

namespace detail {

template <class Interface, class Method = decltype(&Interface::Invoke)>
class CallbackObject;

template <class Interface, class Owner, class... Args>
class CallbackObject<Interface, HRESULT (STDMETHODCALLTYPE Owner::*)(Args...)> final
    : public ComObject<Interface, Interface> {
 public:
  explicit CallbackObject(std::function<HRESULT(Args...)> function) : function_(std::move(function)) {}
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return function_(args...); }

 private:
  std::function<HRESULT(Args...)> function_;
};

}  // namespace detail

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// A handler object implementing Interface (a WebView2 handler: one Invoke
// method) by calling `function` with Invoke's arguments.
template <class Interface, class Function>
ComPtr<Interface> make_callback(Function&& function) {
  return ComPtr<Interface>::adopt(new detail::CallbackObject<Interface>(std::forward<Function>(function)));
}

}  // namespace lumaroc::shell::win32
