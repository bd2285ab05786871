#pragma once
// A shared library the program loads when it first needs it, not at start: the loader then
// maps, relocates and binds it only in a run that uses it. Each function of it that the
// program calls is defined in the program as one jump through a slot that LoadLazyLibrary fills
// from dlsym. A jump, not a call, leaves every argument register as the caller set it, so
// variadic functions pass through whole. Only functions can be had this way, not data.
//
// In the one file that lists a library's functions:
//   #define FOO_FUNCTIONS(X) X(foo_open) X(foo_close)
//   FOO_FUNCTIONS(FB_LAZY_FUNCTION)
//   constexpr Platform::LazyFunction FooFunctions[] = {FOO_FUNCTIONS(FB_LAZY_SLOT)};
//   ... Platform::LoadLazyLibrary("libfoo.so.1", FooFunctions) ...
// A function the program calls but the list lacks fails the link.

#include <span>
#include <string>

#if !defined(__x86_64__)
#error "FB_LAZY_FUNCTION's jump is written for x86-64 only"
#endif

namespace Platform {

// What a slot holds: the function's address, whatever its type.
using LazyAddress = void (*)();

struct LazyFunction {
    const char* Name;
    LazyAddress* Slot;
};

// Loads the library for the rest of the process and fills each slot. Empty when every
// function is there; else one line naming what is missing.
std::string LoadLazyLibrary(const char* file, std::span<const LazyFunction> functions);

// Where every slot points until its library is loaded: a call too early ends the program
// with one line instead of jumping to nowhere.
[[noreturn]] void CalledBeforeLoading();

} // namespace Platform

// The slot, and the function of the same name that jumps through it. Both hidden, so that the
// library, once loaded, and those it loads bind to each other and never to these.
#define FB_LAZY_FUNCTION(name)                                                                     \
    extern "C" {                                                                                   \
    [[gnu::visibility("hidden"), gnu::used]] constinit Platform::LazyAddress fb_slot_##name =      \
        &Platform::CalledBeforeLoading;                                                            \
    }                                                                                              \
    asm(".pushsection .text\n"                                                                     \
        ".globl " #name "\n"                                                                       \
        ".hidden " #name "\n"                                                                      \
        ".type " #name ", @function\n" #name ":\n"                                                 \
        "\tjmp *fb_slot_" #name "(%rip)\n"                                                         \
        ".size " #name ", . - " #name "\n"                                                         \
        ".popsection\n");

#define FB_LAZY_SLOT(name) Platform::LazyFunction{#name, &fb_slot_##name},
