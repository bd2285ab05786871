#pragma once
// A shared library the program loads when it first needs it, not at start: the loader then
// maps, relocates and binds it only in a run that uses it. The program reaches each function
// of it through a pointer of the function's own type, which LoadLazyLibrary fills from dlsym;
// a call, variadic or not, is then an ordinary call through a pointer. Only functions can be
// had this way, not data.
//
// The one header through which the program sees such a library includes the library's own
// headers first (the pointers take their types from the declarations there), lists the
// functions the program calls, maps each name to its pointer, and only then includes any header
// whose inline code calls them, as Wayland's generated protocol glue does:
//   #include <foo.h>
//   #define FB_FOO_FUNCTIONS(X) X(foo_open) X(foo_close)
//   FB_FOO_FUNCTIONS(FB_LAZY_POINTER)
//   #define foo_open FB_LAZY(foo_open)
//   #define foo_close FB_LAZY(foo_close)
// and one source file loads them:
//   constexpr Platform::LazyFunction FooFunctions[] = {FB_FOO_FUNCTIONS(FB_LAZY_SLOT)};
//   ... Platform::LoadLazyLibrary("libfoo.so.1", FooFunctions) ...
// A name mapped but not listed fails the compile; a function called but not mapped fails the
// link, as the program does not link the library.

#include <span>
#include <string>

namespace Platform {

struct LazyFunction {
    const char* Name;
    void (*Fill)(void* address);
};

// Loads the library for the rest of the process and fills each pointer. Empty when every
// function is there; else one line naming what is missing.
std::string LoadLazyLibrary(const char* file, std::span<const LazyFunction> functions);

// Ends the program with one line: a call before loading, instead of jumping to nowhere.
[[noreturn]] void CalledBeforeLoading();

// Where a pointer of the given type points until its library is loaded: a function of that
// type that calls CalledBeforeLoading. Told the type by a null pointer, as a template argument
// would lose the attributes some libraries put on their callback types.
template <class R, class... Arguments, bool NoExcept>
constexpr auto Unloaded(R (*)(Arguments...) noexcept(NoExcept)) {
    struct Function {
        static R Call(Arguments...) noexcept(NoExcept) { CalledBeforeLoading(); }
    };
    return &Function::Call;
}
template <class R, class... Arguments, bool NoExcept>
constexpr auto Unloaded(R (*)(Arguments..., ...) noexcept(NoExcept)) {
    struct Function {
        static R Call(Arguments..., ...) noexcept(NoExcept) { CalledBeforeLoading(); }
    };
    return &Function::Call;
}

} // namespace Platform

// The pointer, typed after the library's declaration of the function. Hidden: it stays out of the
// program's dynamic symbols, so nothing the program loads binds to it.
#define FB_LAZY_POINTER(name)                                                                      \
    [[gnu::visibility("hidden")]] inline constinit decltype(&::name) fb_lazy_##name =              \
        Platform::Unloaded(decltype(&::name){});

// What a listed function's name stands for once mapped.
#define FB_LAZY(name) fb_lazy_##name

// The list's entry for the function: its name, and how LoadLazyLibrary fills its pointer.
#define FB_LAZY_SLOT(name)                                                                         \
    Platform::LazyFunction{#name, [](void* address) {                                              \
                               fb_lazy_##name =                                                    \
                                   reinterpret_cast<decltype(fb_lazy_##name)>(address);            \
                           }},
