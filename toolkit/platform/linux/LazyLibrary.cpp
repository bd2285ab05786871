#include "toolkit/platform/linux/LazyLibrary.h"

#include "toolkit/platform/linux/ErrorLine.h"

#include <cstdlib>
#include <dlfcn.h>

namespace Platform {

std::string LoadLazyLibrary(const char* file, std::span<const LazyFunction> functions) {
    // Never closed: the pointers point into it.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::string("cannot load ") + dlerror();
    for (const LazyFunction& function : functions) {
        void* address = dlsym(library, function.Name);
        if (!address) return std::string(file) + " has no function " + function.Name;
        function.Fill(address);
    }
    return {};
}

void CalledBeforeLoading() {
    WriteErrorLine("a library's function was called before the library was loaded");
    std::abort();
}

} // namespace Platform
