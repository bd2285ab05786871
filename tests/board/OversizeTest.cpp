// Sizes beyond what a window system can show: a window too large for any system is refused
// when its form is built, a picture larger than any window draws what shows, and memory that
// cannot be had ends the snapshot tool with one line rather than an abort.

#include "toolkit/controls/Application.h"
#include "toolkit/converter/BinaryWriter.h"
#include "toolkit/converter/TextParser.h"
#include "toolkit/platform/Resources.h"
#include "toolkit/platform/offscreen/OffscreenBackend.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Stream;
TLinkedResource Resources[] = {{"TBIGFORM", {}}};
extern const TResourceModule Module;
const TResourceModule Module{Resources};

class TBigForm : public TForm {
    FB_CLASS()
public:
    using TForm::TForm;
};

} // namespace

FB_CLASS_INFO(TBigForm, TForm, .Module = &Module)

namespace {

// Compiles the description into the module that TBigForm reads.
void Describe(const std::string& text) {
    const Converter::FileReader reader =
        [](std::string_view path) -> Result<std::string, Converter::FileReadError> {
        std::ifstream file(FB_ASSETS_DIR "/" + std::string(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    auto tree = Converter::ParseText(text, "big.fbform", Streaming::Dialect::A, &reader);
    ASSERT_TRUE(tree) << tree.Error().Message();
    Stream = Converter::WriteStream(tree.Value(), Streaming::Dialect::A);
    Resources[0].Bytes = Stream;
}

Result<void, TFormError> Create(TApplication& application) {
    application.SetBackend(std::make_unique<Platform::Offscreen::OffscreenBackend>());
    TBigForm* form = nullptr;
    return application.TryCreateForm(form);
}

TEST(Oversize, AWindowBeyondTheWindowSystemsIsRefused) {
    Describe("object BigForm: TBigForm\n  ClientWidth = 100000\n  ClientHeight = 100000\nend\n");
    TApplication application(LibraryProfileA);
    auto created = Create(application);
    ASSERT_FALSE(created);
    EXPECT_EQ(created.Error().Message(),
              "BigForm: a window of 100000x100000 pixels is beyond the window systems' 32767 a "
              "side");
}

// A picture control far larger than any window is drawn through the window's clip: only what
// shows is scaled, and nothing of the control's size is allocated.
TEST(Oversize, APictureLargerThanAnyWindowDrawsWhatShows) {
    Describe("object BigForm: TBigForm\n  ClientWidth = 200\n  ClientHeight = 100\n"
             "  object Image1: TImage\n    Width = 100000\n    Height = 100000\n"
             "    Stretch = True\n    Picture.Data = {'TJPEGImage' @'P1.jpg'}\n  end\nend\n");
    TApplication application(LibraryProfileA);
    auto* backend = new Platform::Offscreen::OffscreenBackend();
    application.SetBackend(std::unique_ptr<Platform::Offscreen::OffscreenBackend>(backend));
    TBigForm* form = nullptr;
    const auto created = application.TryCreateForm(form);
    ASSERT_TRUE(created) << created.Error().Message();
    application.Run();
    const Raster::Bitmap& surface = backend->Windows().back()->Surface();
    EXPECT_EQ(surface.Size(), (TSize{200, 100}));
    EXPECT_NE(surface.Pixel(100, 50), 0u);
}

bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
    return __has_feature(address_sanitizer);
#else
    return false;
#endif
}

std::string Shell(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1; echo \"exit $?\"").c_str(), "r");
    char buffer[512];
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, count);
    pclose(pipe);
    return output;
}

TEST(Oversize, TheSnapshotToolBoundsItsSizeAndReportsMemoryItCannotHave) {
    const std::string tool = FB_SNAPSHOT_TOOL " --edition a --size ";
    const std::string refused = Shell(tool + "100000x100000");
    EXPECT_NE(refused.find("invalid size '100000x100000' (WxH, up to 32767 a side)\n"),
              std::string::npos)
        << refused;
    EXPECT_TRUE(refused.ends_with("\nexit 2\n")) << refused;
    // Memory the allocator will not give: an address space limit, or under AddressSanitizer,
    // which needs a vast address space of its own, its own allocation limit.
    const std::string scarce = UnderAddressSanitizer() ? "ASAN_OPTIONS=max_allocation_size_mb=1024:"
                                                         "allocator_may_return_null=1 "
                                                       : "ulimit -v 2000000; ";
    const std::string output = Shell(scarce + tool + "32767x32767");
    // AddressSanitizer adds a warning line of its own about the allocation.
    EXPECT_NE(output.find("out of memory for a bitmap of 32767x32767 pixels (4095 MiB)\nexit 1\n"),
              std::string::npos)
        << output;
}

} // namespace
