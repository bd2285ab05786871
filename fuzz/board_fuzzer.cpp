// A description read and built into each edition's board window, on the programs' own path (the
// form read, then fitted to the screen, whose size check comes there, and the catch around it
// all): any bytes must give a board or one error, never a crash, a leak or undefined behaviour.

#include "board/a/unit1.h"
#include "board/b/unit1.h"
#include "toolkit/controls/Application.h"
#include "toolkit/platform/offscreen/OffscreenBackend.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>

namespace {

template <typename Form>
void Build(std::span<const std::uint8_t> bytes, const TLibraryProfile& profile) {
    TApplication application(profile);
    application.SetBackend(std::make_unique<Platform::Offscreen::OffscreenBackend>());
    try {
        auto* form = new Form(&application);
        if (form->ReadDescriptionFrom(bytes) && form->FitToScreen()) form->Show();
    } catch (const std::bad_alloc&) {
        // The programs end with one line here.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Build<EditionA::TForm1>(bytes, LibraryProfileA);
    Build<EditionB::TForm1>(bytes, LibraryProfileB);
    return 0;
}
