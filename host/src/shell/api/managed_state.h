// Managed state: values the application owns for its whole life, registered
// once each by type and handed to commands by type.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>

namespace lumaroc::shell {

class ManagedState {
 public:
  // Registers a T built from `args`; false (and nothing built) when a T is
  // already registered. Registration happens before the event loop starts;
  // afterwards the registry is only read, from any thread.
  template <class T, class... Args>
  bool manage(Args&&... args) {
    const std::type_index key(typeid(T));
    if (values_.contains(key)) return false;
    values_.emplace(key, std::make_shared<T>(std::forward<Args>(args)...));
    return true;
  }

  // The registered T, or null.
  template <class T>
  T* try_get() const {
    const auto it = values_.find(std::type_index(typeid(T)));
    return it == values_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // The registered T; asking for a type that was never registered is a
  // programming error and aborts.
  template <class T>
  T& get() const {
    T* value = try_get<T>();
    if (value == nullptr) std::abort();
    return *value;
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace lumaroc::shell
