// What the board's first frame costs when done with the same libraries directly, in sequence and
// with nothing of ours in between: open the display, let fontconfig pick the face for the
// label's "MS Sans Serif" bold in Cyrillic, load it with FreeType, map the window, decode
// edition A's six JPEGs with libjpeg, each reduced in the codec as far as its rectangle allows,
// and scale them into their rectangles, shape one line with HarfBuzz, draw it in lime at 32
// pixels over them and present it through shared memory.
// Our programs' start-up is judged against this and against the bare floor.
//
//   startup-reference

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <hb-ft.h>
#include <hb.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <string>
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

struct FontFile {
    std::string Path;
    int Index = 0;
};

// The face the window system picks for the label's font and character set.
FontFile MatchFont() {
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
    FontFile font;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        font.Path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &font.Index);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return font;
}

void Blend(std::uint32_t& pixel, std::uint32_t colour, unsigned coverage) {
    auto mix = [&](int shift) {
        const unsigned under = (pixel >> shift) & 0xFF;
        const unsigned over = (colour >> shift) & 0xFF;
        return ((over * coverage + under * (255 - coverage) + 127) / 255) << shift;
    };
    pixel = 0xFF000000u | mix(16) | mix(8) | mix(0);
}

struct Decoded {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};

// The picture as 0xFFRRGGBB words, at 1/2, 1/4 or 1/8 of its size where that still covers
// `place`: the codec then skips most of the work of the pixels the scaling would average away.
// The assets are known to be good, so libjpeg's default handler (print and exit) is enough.
Decoded Decode(const std::string& path, const Placed& place) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    jpeg_decompress_struct codec{};
    jpeg_error_mgr errors{};
    codec.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&codec, TRUE);
    codec.out_color_space = JCS_EXT_BGRA; // the bytes of a 0xAARRGGBB word on little-endian
    codec.scale_num = 1;
    for (unsigned denominator : {8u, 4u, 2u})
        if ((codec.image_width + denominator - 1) / denominator >= unsigned(place.Width) &&
            (codec.image_height + denominator - 1) / denominator >= unsigned(place.Height)) {
            codec.scale_denom = denominator;
            break;
        }
    jpeg_start_decompress(&codec);
    Decoded picture;
    picture.Width = static_cast<int>(codec.output_width);
    picture.Height = static_cast<int>(codec.output_height);
    picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * picture.Height);
    while (codec.output_scanline < codec.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(
            &picture.Pixels[static_cast<std::size_t>(codec.output_scanline) * picture.Width]);
        jpeg_read_scanlines(&codec, &row, 1);
    }
    jpeg_finish_decompress(&codec);
    jpeg_destroy_decompress(&codec);
    return picture;
}

// Each destination pixel the plain average of the source pixels whose index falls in its span,
// a box filter; every board picture shrinks, so no span is empty.
void DrawScaled(const Decoded& picture, const Placed& place, std::uint32_t* pixels, int pitch) {
    const int width = place.Width;
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * 3);
    std::vector<int> firstColumn(static_cast<std::size_t>(width) + 1);
    for (int x = 0; x <= width; ++x)
        firstColumn[x] = x * picture.Width / width;
    for (int y = 0; y < place.Height; ++y) {
        const int firstRow = y * picture.Height / place.Height;
        const int endRow = (y + 1) * picture.Height / place.Height;
        std::fill(sums.begin(), sums.end(), 0);
        for (int row = firstRow; row < endRow; ++row) {
            const std::uint32_t* source =
                &picture.Pixels[static_cast<std::size_t>(row) * picture.Width];
            for (int x = 0; x < width; ++x)
                for (int column = firstColumn[x]; column < firstColumn[x + 1]; ++column) {
                    sums[x * 3] += source[column] >> 16 & 0xFF;
                    sums[x * 3 + 1] += source[column] >> 8 & 0xFF;
                    sums[x * 3 + 2] += source[column] & 0xFF;
                }
        }
        std::uint32_t* target =
            pixels + static_cast<std::ptrdiff_t>(place.Top + y) * pitch + place.Left;
        for (int x = 0; x < width; ++x) {
            const auto count = static_cast<std::uint32_t>((endRow - firstRow) *
                                                          (firstColumn[x + 1] - firstColumn[x]));
            target[x] = 0xFF000000u | (sums[x * 3] / count) << 16 | (sums[x * 3 + 1] / count) << 8 |
                        sums[x * 3 + 2] / count;
        }
    }
}

// Into `pixels`, Width wide with `pitch` words a row.
void DrawText(FT_Face face, std::uint32_t* pixels, int pitch) {
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, Text, -1, 0, -1);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_CYRILLIC);
    hb_buffer_set_language(buffer, hb_language_from_string("uk", -1));
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);

    const int baseline = LabelTop + static_cast<int>(face->size->metrics.ascender >> 6);
    long penX = static_cast<long>(LabelLeft) << 6;
    for (unsigned i = 0; i < count; ++i) {
        if (FT_Load_Glyph(face, glyphs[i].codepoint, FT_LOAD_RENDER) == 0) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const int left =
                static_cast<int>((penX + positions[i].x_offset) >> 6) + face->glyph->bitmap_left;
            const int top = baseline - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    const int x = left + static_cast<int>(column);
                    const int y = top + static_cast<int>(row);
                    if (x < 0 || y < 0 || x >= Width || y >= Height) continue;
                    Blend(pixels[static_cast<std::ptrdiff_t>(y) * pitch + x], 0xFF00FF00,
                          bitmap.buffer[row * bitmap.pitch + column]);
                }
        }
        penX += positions[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
}

} // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup-reference: cannot open the X display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);

    const FontFile fontFile = MatchFont();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, fontFile.Path.c_str(), fontFile.Index, &face) != 0) {
        std::fprintf(stderr, "startup-reference: cannot load the font '%s'\n",
                     fontFile.Path.c_str());
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, PixelHeight);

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
    XFlush(display); // the window manager maps it while we draw, as our backend lets it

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

    for (const Placed& place : Pictures)
        DrawScaled(Decode(std::string(FB_ASSETS_DIR "/") + place.File, place), place, pixels,
                   pitch);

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
