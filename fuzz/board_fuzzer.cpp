// A description read and built into each edition's board window, as the program does at start:
// any bytes must give a board or one error, never a crash, a leak or undefined behaviour.

#include "board/a/unit1.h"
#include "board/b/unit1.h"
#include "toolkit/controls/Application.h"
#include "toolkit/platform/offscreen/OffscreenBackend.h"
#include "toolkit/streaming/BinaryReader.h"
#include "toolkit/streaming/FormBuilder.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

template <typename Form>
void Build(std::span<const std::uint8_t> bytes, const TLibraryProfile& profile) {
    TApplication application(profile);
    application.SetBackend(std::make_unique<Platform::Offscreen::OffscreenBackend>());
    auto record = Streaming::ReadStream(bytes, profile.Dialect);
    if (!record) return;
    auto* form = new Form(&application);
    auto built = Streaming::BuildComponents(
        record.Value(), *form,
        {.SourceDialect = profile.Dialect, .Classes = &application.Classes()});
    if (!built) return;
    for (TComponent* component : built.Value())
        component->SetLoading(false);
    for (TComponent* component : built.Value())
        component->Loaded();
    form->Show();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Build<EditionA::TForm1>(bytes, LibraryProfileA);
    Build<EditionB::TForm1>(bytes, LibraryProfileB);
    return 0;
}
