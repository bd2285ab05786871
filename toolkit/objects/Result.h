#pragma once
// A value or an error, passed up with TRY in one line.

#include <cassert>
#include <utility>
#include <variant>

template <typename T, typename E>
class [[nodiscard]] Result {
public:
    Result(T value) : FState(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : FState(std::in_place_index<1>, std::move(error)) {}

    explicit operator bool() const { return FState.index() == 0; }
    bool IsError() const { return FState.index() == 1; }

    T& Value() & { return std::get<0>(FState); }
    const T& Value() const& { return std::get<0>(FState); }
    T&& Value() && { return std::get<0>(std::move(FState)); }
    const E& Error() const& { return std::get<1>(FState); }
    E&& Error() && { return std::get<1>(std::move(FState)); }

private:
    std::variant<T, E> FState;
};

// Result of an operation that yields nothing but may fail.
template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) : FError(std::move(error)), FFailed(true) {}

    explicit operator bool() const { return !FFailed; }
    bool IsError() const { return FFailed; }
    void Value() const {}
    const E& Error() const& { return FError; }
    E&& Error() && { return std::move(FError); }

private:
    E FError{};
    bool FFailed = false;
};

// Evaluates a Result; returns its error from the enclosing function, or yields its value.
// A GNU statement expression (GCC and Clang); __extension__ keeps -Wpedantic quiet about it.
#define TRY(expression)                                                                            \
    __extension__({                                                                                \
        auto&& fbTryResult = (expression);                                                         \
        if (fbTryResult.IsError()) return std::move(fbTryResult).Error();                          \
        std::move(fbTryResult).Value();                                                            \
    })
