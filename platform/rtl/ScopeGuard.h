// The "finally" block: runs its action when the scope is left, normally or by an exception.
// An error of the action goes on to the caller as one raised in a finally block does, unless
// another error is already on its way out of the scope: that one goes on, and the action's is
// dropped, for the language cannot carry two (it would end the process).
#pragma once

#include <exception>
#include <utility>

template <class F>
class Finally {
 public:
  explicit Finally(F action) : FAction(std::move(action)) {}
  ~Finally() noexcept(false) {
    if (std::uncaught_exceptions() == FUncaught) {
      FAction();
      return;
    }
    try {
      FAction();
    } catch (...) {
    }
  }
  Finally(const Finally&) = delete;
  Finally& operator=(const Finally&) = delete;

 private:
  F FAction;
  int FUncaught = std::uncaught_exceptions();
};

// Frees a component-model object when the scope is left, as `try ... finally X.Free; end` does.
template <class T>
class FreeOnExit {
 public:
  explicit FreeOnExit(T* object) : FObject(object) {}
  ~FreeOnExit() {
    if (FObject) FObject->Free();
  }
  // Hands the object on; it is no longer freed here.
  T* Release() {
    T* object = FObject;
    FObject = nullptr;
    return object;
  }
  T* operator->() const { return FObject; }
  T* Get() const { return FObject; }
  FreeOnExit(const FreeOnExit&) = delete;
  FreeOnExit& operator=(const FreeOnExit&) = delete;

 private:
  T* FObject;
};
