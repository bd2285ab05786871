// The lower bound for the board's first frame: a plain program written for speed that draws edition
// A's board under the board's own rules, with nothing of ours in between. Each picture is decoded
// once at its full size and kept; the pictures are shrunk by exact area averaging, the quality of
// our scaler; the label's face is found through fontconfig and drawn with FreeType. What can
// overlap does: fontconfig and FreeType start on one worker thread and the six pictures decode on
// two more while the main thread opens the display and maps the window. Then the pictures are
// scaled into a shared-memory frame, the label drawn in lime at 32 pixels, and the frame presented.
//
//   startup-reference

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int Width = 518;
constexpr int Height = 553;
constexpr int LabelLeft = 32;
constexpr int LabelTop = 0;
constexpr int PixelHeight = 32;
const char* const Text = "Полити квіти на підвіконні";

// Edition A's pictures, read from the board's assets, and their rectangles.
struct Placed {
    const char* File;
    int Left, Top, Width, Height;
};
constexpr Placed Pictures[] = {
    {"P0.jpg", 0, 0, 518, 553},    {"P1.jpg", 296, 72, 57, 57}, {"P2.jpg", 128, 208, 65, 65},
    {"P3.jpg", 312, 352, 65, 105}, {"P4.jpg", 152, 72, 65, 57}, {"P5.jpg", 144, 328, 73, 81},
};
constexpr int PictureCount = sizeof Pictures / sizeof Pictures[0];

// The face the window system picks for the label's font and character set, opened and sized.
FT_Face OpenLabelFace(FT_Library& library) {
    FcInit();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("MS Sans Serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, PixelHeight);
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("uk"));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcLangSetDestroy(languages);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FT_Face face = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultOutOfMemory &&
        FT_Init_FreeType(&library) == 0 &&
        FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) == 0)
        FT_Set_Pixel_Sizes(face, 0, PixelHeight);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return face;
}

struct Decoded {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels; // 0xFFRRGGBB, uninitialised until decoded over
};

// The whole picture at its full size. The assets are known to be good, so libjpeg's default
// handler (print and exit) is enough.
void Decode(const char* name, Decoded& picture) {
    std::ifstream file(std::string(FB_ASSETS_DIR "/") + name, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    jpeg_decompress_struct codec{};
    jpeg_error_mgr errors{};
    codec.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&codec, TRUE);
    codec.out_color_space = JCS_EXT_BGRA; // the bytes of a 0xAARRGGBB word on little-endian
    jpeg_start_decompress(&codec);
    picture.Width = static_cast<int>(codec.output_width);
    picture.Height = static_cast<int>(codec.output_height);
    picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * picture.Height);
    while (codec.output_scanline < codec.output_height) {
        JSAMPROW rows[8];
        JDIMENSION count = 0;
        for (; count < 8 && codec.output_scanline + count < codec.output_height; ++count)
            rows[count] = reinterpret_cast<JSAMPROW>(
                &picture.Pixels[static_cast<std::size_t>(codec.output_scanline + count) *
                                picture.Width]);
        jpeg_read_scanlines(&codec, rows, count);
    }
    jpeg_finish_decompress(&codec);
    jpeg_destroy_decompress(&codec);
}

// One axis of an exact area average: destination pixel d covers the source span
// [d*s/D, (d+1)*s/D), and each source pixel it touches weighs by the part it covers, in 1/256ths
// of the destination pixel, rounded so that each pixel's weights add up to 256.
struct Axis {
    std::vector<int> First;
    std::vector<int> Count;
    std::vector<std::uint16_t> Weights; // Count[d] weights from Offset[d]
    std::vector<int> Offset;
};

Axis AreaAxis(int s, int d) {
    Axis axis;
    for (int x = 0; x < d; ++x) {
        const long begin = long{x} * s;
        const long end = begin + s;
        const int first = static_cast<int>(begin / d);
        const int last = static_cast<int>((end - 1) / d);
        axis.First.push_back(first);
        axis.Count.push_back(last - first + 1);
        axis.Offset.push_back(static_cast<int>(axis.Weights.size()));
        long covered = 0;
        long assigned = 0;
        for (int i = first; i <= last; ++i) {
            covered += std::min(end, long{i + 1} * d) - std::max(begin, long{i} * d);
            const long total = (covered * 256 + s / 2) / s;
            axis.Weights.push_back(static_cast<std::uint16_t>(total - assigned));
            assigned = total;
        }
    }
    return axis;
}

// Down first into a row of 16-bit channel sums, then across; every board picture shrinks.
void DrawScaled(const Decoded& picture, const Placed& place, std::uint32_t* pixels, int pitch) {
    const Axis across = AreaAxis(picture.Width, place.Width);
    const Axis down = AreaAxis(picture.Height, place.Height);
    std::vector<std::uint16_t> row(static_cast<std::size_t>(picture.Width) * 4);
    for (int y = 0; y < place.Height; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int k = 0; k < down.Count[y]; ++k) {
            const auto* source = reinterpret_cast<const std::uint8_t*>(
                &picture.Pixels[static_cast<std::size_t>(down.First[y] + k) * picture.Width]);
            const std::uint16_t weight = down.Weights[down.Offset[y] + k];
            for (std::size_t i = 0; i < row.size(); ++i)
                row[i] = static_cast<std::uint16_t>(row[i] + source[i] * weight);
        }
        auto* target = reinterpret_cast<std::uint8_t*>(
            pixels + static_cast<std::ptrdiff_t>(place.Top + y) * pitch + place.Left);
        for (int x = 0; x < place.Width; ++x) {
            std::uint32_t sums[4] = {1 << 15, 1 << 15, 1 << 15, 1 << 15};
            for (int k = 0; k < across.Count[x]; ++k) {
                const std::uint16_t* channels =
                    &row[static_cast<std::size_t>(across.First[x] + k) * 4];
                const std::uint32_t weight = across.Weights[across.Offset[x] + k];
                for (int c = 0; c < 4; ++c)
                    sums[c] += channels[c] * weight;
            }
            for (int c = 0; c < 4; ++c)
                target[4 * x + c] = static_cast<std::uint8_t>(sums[c] >> 16);
        }
    }
}

void Blend(std::uint32_t& pixel, std::uint32_t colour, unsigned coverage) {
    auto mix = [&](int shift) {
        const unsigned under = (pixel >> shift) & 0xFF;
        const unsigned over = (colour >> shift) & 0xFF;
        return ((over * coverage + under * (255 - coverage) + 127) / 255) << shift;
    };
    pixel = 0xFF000000u | mix(16) | mix(8) | mix(0);
}

// The next code point of UTF-8 `text`, which is known to be well formed.
char32_t NextCodePoint(const char*& text) {
    const auto lead = static_cast<unsigned char>(*text++);
    if (lead < 0x80) return lead;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t code = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i)
        code = code << 6 | (static_cast<unsigned char>(*text++) & 0x3F);
    return code;
}

// Into `pixels`, Width wide with `pitch` words a row, on FreeType's own advances.
void DrawText(FT_Face face, std::uint32_t* pixels, int pitch) {
    const int baseline = LabelTop + static_cast<int>(face->size->metrics.ascender >> 6);
    long penX = long{LabelLeft} << 6;
    for (const char* text = Text; *text;) {
        if (FT_Load_Char(face, NextCodePoint(text), FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int left = static_cast<int>(penX >> 6) + face->glyph->bitmap_left;
        const int top = baseline - face->glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = left + static_cast<int>(column);
                const int y = top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= Width || y >= Height) continue;
                Blend(pixels[static_cast<std::ptrdiff_t>(y) * pitch + x], 0xFF00FF00,
                      bitmap.buffer[row * bitmap.pitch + column]);
            }
        penX += face->glyph->advance.x;
    }
}

} // namespace

int main() {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::thread fonts([&] { face = OpenLabelFace(library); });
    Decoded pictures[PictureCount];
    std::thread background([&] { Decode(Pictures[0].File, pictures[0]); });
    std::thread reminders([&] {
        for (int i = 1; i < PictureCount; ++i)
            Decode(Pictures[i].File, pictures[i]);
    });

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup-reference: cannot open the X display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask;
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), 0, 0, Width, Height, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    XMapWindow(display, window);
    XFlush(display); // the window manager maps it while we draw

    // The frame, drawn in shared memory where the server takes it.
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    std::vector<std::uint32_t> ownPixels;
    if (XShmQueryExtension(display)) {
        image = XShmCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, nullptr,
                                &segment, Width, Height);
        segment.shmid =
            shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * Height,
                   IPC_CREAT | 0600);
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        XShmAttach(display, &segment);
        XSync(display, False);
        shmctl(segment.shmid, IPC_RMID, nullptr);
    } else {
        ownPixels.resize(static_cast<std::size_t>(Width) * Height);
        image =
            XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                         reinterpret_cast<char*>(ownPixels.data()), Width, Height, 32, Width * 4);
    }
    auto* pixels = reinterpret_cast<std::uint32_t*>(image->data);
    const int pitch = image->bytes_per_line / 4;

    background.join();
    DrawScaled(pictures[0], Pictures[0], pixels, pitch);
    reminders.join();
    for (int i = 1; i < PictureCount; ++i)
        DrawScaled(pictures[i], Pictures[i], pixels, pitch);
    fonts.join();
    if (!face) {
        std::fprintf(stderr, "startup-reference: cannot load the label's font\n");
        return 1;
    }
    DrawText(face, pixels, pitch);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            if (segment.shmaddr)
                XShmPutImage(display, window, gc, image, 0, 0, 0, 0, Width, Height, False);
            else
                XPutImage(display, window, gc, image, 0, 0, 0, 0, Width, Height);
            XFlush(display);
        } else if (event.type == ClientMessage &&
                   static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
            break;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    FcFini();
    if (segment.shmaddr) {
        XShmDetach(display, &segment);
        XSync(display, False);
        shmdt(segment.shmaddr);
    }
    image->data = nullptr;
    XDestroyImage(image);
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return 0;
}
