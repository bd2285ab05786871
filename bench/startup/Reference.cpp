// The lower bound for the board's first frame: a plain program written for speed that draws one
// edition's board (a, the default, or b) under the board's own rules, with nothing of ours in
// between.
//
// Everything that can overlap does. At the very start one worker decodes the background and a
// second the five reminders, each once at its full size into the decoder's own luma and chroma
// planes, kept for the window's life; where the label shows text at start (edition B), a third
// starts fontconfig, finds the label's face, opens it with FreeType and renders the text, and
// nothing else. Each worker first moves off the main thread's processor, where Linux starts it.
// Meanwhile the main thread opens the display, maps the window and makes a shared-memory frame,
// then scales each picture into it as soon as its decode is done: every plane averaged over the
// exact area each destination pixel covers (the board's quality, chroma first doubled the way
// decoders do it), the samples turned into colours only at the destination's pixels. The label's
// text goes over the pictures, and the whole frame goes to the server in one put, so no partial
// frame ever shows. Edition A's label shows nothing at start, so nothing of the font system runs
// before its frame; edition B's shows "Label1", so its frame waits for the label's face.
//
//   startup-reference [a|b]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <sched.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// A picture file of the board's assets and its rectangle.
struct Placed {
    const char* File;
    int Left, Top, Width, Height;
};

// The label as each board asks for its font (fontconfig's pattern the way the programs build it)
// and what it shows at start, see-through as labels are on X11, in its colour.
struct Label {
    const char* Family;
    bool Bold;
    int EmPixels;
    const char* Language; // or null: the default character set
    bool Proportional;    // asks for variable pitch
    const char* Text;     // ASCII
    int Left, Top;
    std::uint32_t Rgb;
};

struct Board {
    const char* Edition;
    int Width, Height;
    std::span<const Placed> Pictures; // in painting order, the background first
    Label Caption;
};

constexpr Placed PicturesA[] = {
    {"P0.jpg", 0, 0, 518, 553},    {"P1.jpg", 296, 72, 57, 57}, {"P2.jpg", 128, 208, 65, 65},
    {"P3.jpg", 312, 352, 65, 105}, {"P4.jpg", 152, 72, 65, 57}, {"P5.jpg", 144, 328, 73, 81},
};
constexpr Placed PicturesB[] = {
    {"P0.jpg", 0, 0, 425, 428},   {"P2.jpg", 125, 63, 42, 47},  {"P3.jpg", 246, 48, 46, 62},
    {"P1.jpg", 125, 169, 69, 59}, {"P5.jpg", 216, 162, 48, 63}, {"P4.jpg", 160, 263, 62, 66},
};
constexpr Board Boards[] = {
    {"a", 518, 553, PicturesA, {"MS Sans Serif", true, 32, nullptr, false, "", 0, 0, 0}},
    {"b",
     425,
     428,
     PicturesB,
     {"Arial Unicode MS", false, 21, "ru", true, "Label1", 31, 15, 0xFF0000}},
};
constexpr int PictureCount = 6;

// The label's text rendered in grey levels on its line: as wide as its advances, as high as the
// face's Windows ascent and descent, the baseline at the ascent.
struct LabelFace {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Coverage;
};

FcPattern* LabelPattern(const Label& label) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(label.Family));
    FcPatternAddInteger(pattern, FC_WEIGHT, label.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    if (label.Proportional) FcPatternAddInteger(pattern, FC_SPACING, FC_PROPORTIONAL);
    if (label.Language) {
        FcLangSet* languages = FcLangSetCreate();
        FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(label.Language));
        FcPatternAddLangSet(pattern, FC_LANG, languages);
        FcLangSetDestroy(languages);
    }
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, label.EmPixels);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// Light hinting and grey levels, as the programs render; each glyph at its pen position, each
// loaded once: the coverage grows as the pen advances.
void RenderText(LabelFace& label, const char* text, int emPixels) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(label.Face, FT_SFNT_OS2));
    const double scale = double(emPixels) / label.Face->units_per_EM;
    const int ascent = static_cast<int>(std::lround(os2->usWinAscent * scale));
    label.Height = ascent + static_cast<int>(std::lround(os2->usWinDescent * scale));
    // Rows of `stride` bytes, wide enough for any of the label's few glyphs' advances.
    const int stride = emPixels * 2 * static_cast<int>(std::strlen(text));
    std::vector<std::uint8_t> wide(static_cast<std::size_t>(stride) * label.Height, 0);
    int pen = 0;
    for (const char* c = text; *c; ++c) {
        if (FT_Load_Char(label.Face, static_cast<unsigned char>(*c),
                         FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = label.Face->glyph;
        for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
            const int y = ascent - slot->bitmap_top + static_cast<int>(row);
            if (y < 0 || y >= label.Height) continue;
            for (unsigned column = 0; column < slot->bitmap.width; ++column) {
                const int x = pen + slot->bitmap_left + static_cast<int>(column);
                if (x >= 0 && x < stride)
                    wide[static_cast<std::size_t>(y) * stride + x] =
                        slot->bitmap.buffer[row * slot->bitmap.pitch + column];
            }
        }
        pen += static_cast<int>((slot->advance.x + 32) >> 6);
    }
    // As wide as the advances: what a glyph draws past the last one is cut, as before.
    label.Width = std::min(pen, stride);
    label.Coverage.resize(static_cast<std::size_t>(label.Width) * label.Height);
    for (int y = 0; y < label.Height; ++y)
        std::memcpy(&label.Coverage[static_cast<std::size_t>(y) * label.Width],
                    &wide[static_cast<std::size_t>(y) * stride],
                    static_cast<std::size_t>(label.Width));
}

LabelFace OpenLabelFace(const Label& wanted) {
    LabelFace label;
    FcInit();
    FcPattern* pattern = LabelPattern(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    int index = 0;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultOutOfMemory &&
        FT_Init_FreeType(&label.Library) == 0 &&
        FT_New_Face(label.Library, reinterpret_cast<const char*>(file), index, &label.Face) == 0) {
        if (FT_Set_Char_Size(label.Face, 0, wanted.EmPixels * 64, 72, 72) != 0 ||
            !FT_Get_Sfnt_Table(label.Face, FT_SFNT_OS2) || FT_Load_Char(label.Face, ' ', 0) != 0) {
            FT_Done_Face(label.Face);
            label.Face = nullptr;
        } else {
            RenderText(label, wanted.Text, wanted.EmPixels);
        }
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return label;
}

// The text's grey levels as coverage of the label's colour over the pictures.
void DrawLabel(const LabelFace& text, const Label& label, std::uint32_t* frame, int pitch,
               int width, int height) {
    for (int y = 0; y < text.Height && label.Top + y < height; ++y) {
        std::uint32_t* row = frame + std::ptrdiff_t{label.Top + y} * pitch + label.Left;
        const std::uint8_t* coverage = &text.Coverage[static_cast<std::size_t>(y) * text.Width];
        for (int x = 0; x < text.Width && label.Left + x < width; ++x) {
            const std::uint32_t c = coverage[x];
            if (c == 0) continue;
            std::uint32_t out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t mixed =
                    ((label.Rgb >> shift) & 0xFF) * c + ((row[x] >> shift) & 0xFF) * (255 - c);
                out |= (mixed + 128 + ((mixed + 128) >> 8)) >> 8 << shift;
            }
            row[x] = out;
        }
    }
}

// One plane as the decoder writes it, padding blocks included; not cleared, as it writes all.
struct Plane {
    int Width = 0;
    int Height = 0;
    int Pitch = 0;
    std::unique_ptr<std::uint8_t[]> Bytes;

    const std::uint8_t* Row(int y) const { return Bytes.get() + std::ptrdiff_t{y} * Pitch; }
};

// Full-size luma, chroma at half the size each way (4:2:0, as every board picture is).
struct Picture {
    Plane Y, Cb, Cr;
};

void Allocate(Plane& plane, const jpeg_decompress_struct& codec, int component, int width,
              int height) {
    const jpeg_component_info& info = codec.comp_info[component];
    plane.Width = width;
    plane.Height = height;
    plane.Pitch = static_cast<int>(codec.MCUs_per_row) * info.h_samp_factor * DCTSIZE;
    const auto rows =
        static_cast<std::size_t>(codec.total_iMCU_rows) * info.v_samp_factor * DCTSIZE;
    plane.Bytes.reset(new std::uint8_t[rows * static_cast<std::size_t>(plane.Pitch)]);
}

bool Is420(const jpeg_decompress_struct& codec) {
    const jpeg_component_info* c = codec.comp_info;
    return codec.num_components == 3 && codec.jpeg_color_space == JCS_YCbCr &&
           c[0].h_samp_factor == 2 && c[0].v_samp_factor == 2 && c[1].h_samp_factor == 1 &&
           c[1].v_samp_factor == 1 && c[2].h_samp_factor == 1 && c[2].v_samp_factor == 1;
}

// The whole picture at its full size, the decoder's default settings, its planes as they come
// out. The assets are known to be good, so libjpeg's default handler (print and exit) is enough.
bool Decode(const char* name, Picture& picture) {
    const std::string path = std::string(FB_ASSETS_DIR "/") + name;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    struct stat status {};
    const auto size = fstat(file, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
    void* bytes =
        size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file, 0) : MAP_FAILED;
    close(file);
    if (bytes == MAP_FAILED) return false;
    jpeg_decompress_struct codec{};
    jpeg_error_mgr errors{};
    codec.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, static_cast<const unsigned char*>(bytes),
                 static_cast<unsigned long>(size));
    jpeg_read_header(&codec, TRUE);
    const bool planar = Is420(codec);
    if (planar) {
        codec.out_color_space = JCS_YCbCr;
        codec.raw_data_out = TRUE;
        jpeg_start_decompress(&codec);
        const int width = static_cast<int>(codec.output_width);
        const int height = static_cast<int>(codec.output_height);
        Allocate(picture.Y, codec, 0, width, height);
        Allocate(picture.Cb, codec, 1, (width + 1) / 2, (height + 1) / 2);
        Allocate(picture.Cr, codec, 2, (width + 1) / 2, (height + 1) / 2);
        while (codec.output_scanline < codec.output_height) {
            const int first = static_cast<int>(codec.output_scanline);
            JSAMPROW luma[2 * DCTSIZE];
            JSAMPROW blue[DCTSIZE];
            JSAMPROW red[DCTSIZE];
            for (int i = 0; i < 2 * DCTSIZE; ++i)
                luma[i] = picture.Y.Bytes.get() + std::ptrdiff_t{first + i} * picture.Y.Pitch;
            for (int i = 0; i < DCTSIZE; ++i) {
                blue[i] = picture.Cb.Bytes.get() + std::ptrdiff_t{first / 2 + i} * picture.Cb.Pitch;
                red[i] = picture.Cr.Bytes.get() + std::ptrdiff_t{first / 2 + i} * picture.Cr.Pitch;
            }
            JSAMPARRAY planes[3] = {luma, blue, red};
            jpeg_read_raw_data(&codec, planes, 2 * DCTSIZE);
        }
        jpeg_finish_decompress(&codec);
    }
    jpeg_destroy_decompress(&codec);
    munmap(bytes, size);
    return planar;
}

// The pass down takes 0.16 fixed-point weights, applied by keeping the high half of a 16 x 16-bit
// product, one vector instruction for 8 or 16 samples; the pass across takes 1.14 ones, multiplied
// and added in pairs into 32 bits by one instruction too. A pixel's weights add up to the total.
constexpr std::int64_t DownTotal = 0xFFFF;
constexpr std::int64_t AcrossTotal = 1 << 14;

// One axis: destination pixel d reads `Taps` source samples from First[d], with Taps weights
// (padded with zeros), so no loop needs a per-pixel length.
struct Filter {
    int Taps = 1;
    std::vector<int> First;
    std::vector<std::uint16_t> Weights;
};

// Shrinking s samples to d: destination pixel x covers [x*s/d, (x+1)*s/d), and each source sample
// weighs by the part of it covered; rounding the running total keeps the sum exact.
Filter AreaFilter(int s, int d, std::int64_t weightTotal) {
    Filter filter;
    filter.Taps = std::min(s, (s + d - 1) / d + 1);
    filter.First.resize(d);
    filter.Weights.assign(static_cast<std::size_t>(d) * filter.Taps, 0);
    for (int x = 0; x < d; ++x) {
        const std::int64_t begin = std::int64_t{x} * s;
        const std::int64_t end = begin + s;
        const int firstCovered = static_cast<int>(begin / d);
        const int lastCovered = static_cast<int>((end - 1) / d);
        const int first = std::min(firstCovered, s - filter.Taps);
        filter.First[x] = first;
        std::uint16_t* weights = &filter.Weights[static_cast<std::size_t>(x) * filter.Taps];
        std::int64_t covered = 0;
        std::int64_t assigned = 0;
        for (int i = firstCovered; i <= lastCovered; ++i) {
            covered +=
                std::min(end, std::int64_t{i + 1} * d) - std::max(begin, std::int64_t{i} * d);
            const std::int64_t total = (covered * weightTotal + s / 2) / s;
            weights[i - first] = static_cast<std::uint16_t>(total - assigned);
            assigned = total;
        }
    }
    return filter;
}

// The luma's filter for a chroma axis of `size` samples: as if chroma were first doubled the way
// decoders do it (each luma position 3/4 of the nearer sample and 1/4 of the next, the edge
// samples repeated), folded into one filter on the chroma samples themselves.
Filter ChromaFilter(const Filter& luma, int size) {
    Filter filter;
    filter.Taps = std::min(size, luma.Taps / 2 + 2);
    filter.First.resize(luma.First.size());
    filter.Weights.assign(luma.First.size() * filter.Taps, 0);
    std::vector<std::int64_t> quarters(static_cast<std::size_t>(filter.Taps) + 2);
    for (std::size_t x = 0; x < luma.First.size(); ++x) {
        const int first = std::clamp((luma.First[x] - 1) / 2, 0, size - filter.Taps);
        std::fill(quarters.begin(), quarters.end(), 0);
        for (int k = 0; k < luma.Taps; ++k) {
            const std::int64_t w = luma.Weights[x * luma.Taps + k];
            const int i = luma.First[x] + k;
            const int nearer = std::min(i / 2, size - 1);
            const int other = std::clamp(i % 2 ? nearer + 1 : nearer - 1, 0, size - 1);
            quarters[nearer - first] += 3 * w;
            quarters[other - first] += w;
        }
        filter.First[x] = first;
        std::int64_t covered = 0;
        std::int64_t assigned = 0;
        for (int t = 0; t < filter.Taps; ++t) {
            covered += quarters[t];
            const std::int64_t total = (covered + 2) / 4;
            filter.Weights[x * filter.Taps + t] = static_cast<std::uint16_t>(total - assigned);
            assigned = total;
        }
    }
    return filter;
}

std::uint16_t MulHigh(std::uint32_t value, std::uint32_t weight) {
    return static_cast<std::uint16_t>(value * weight >> 16);
}

// Destination row `y` of `plane` filtered down, over the plane's width, as 8.7 fixed point (so
// that the pass across can take the samples as signed). One straight vector loop a tap.
void FilterDown(const Plane& plane, const Filter& down, int y, std::int16_t* out) {
    const std::uint16_t* weights = &down.Weights[static_cast<std::size_t>(y) * down.Taps];
    const std::uint8_t* source = plane.Row(down.First[y]);
    for (int i = 0; i < plane.Width; ++i)
        out[i] = static_cast<std::int16_t>(MulHigh(std::uint32_t{source[i]} << 7, weights[0]));
    for (int k = 1; k < down.Taps; ++k) {
        if (weights[k] == 0) continue;
        source = plane.Row(down.First[y] + k);
        for (int i = 0; i < plane.Width; ++i)
            out[i] = static_cast<std::int16_t>(out[i] +
                                               MulHigh(std::uint32_t{source[i]} << 7, weights[k]));
    }
}

// The pass across reads its taps in groups of four samples, padded with zero weights, and lays
// the weights of two neighbouring pixels side by side, group by group, so that one vector
// multiplies a group of both.
constexpr int Group = 4;

struct AcrossTable {
    int Groups = 1;
    std::vector<int> First;
    std::vector<std::int16_t> Weights;

    std::size_t At(int x, int group) const {
        return (static_cast<std::size_t>(x / 2) * Groups + group) * 2 * Group + x % 2 * Group;
    }
};

AcrossTable AcrossTableFor(const Filter& filter) {
    AcrossTable table;
    table.Groups = (filter.Taps + Group - 1) / Group;
    table.First = filter.First;
    const int width = static_cast<int>(filter.First.size());
    table.Weights.assign(static_cast<std::size_t>(width + 1) * table.Groups * Group, 0);
    for (int x = 0; x < width; ++x)
        for (int t = 0; t < filter.Taps; ++t)
            table.Weights[table.At(x, t / Group) + t % Group] = static_cast<std::int16_t>(
                filter.Weights[static_cast<std::size_t>(x) * filter.Taps + t]);
    return table;
}

// A row filtered down (with a few groups of slack at its end) filtered across into `width` 8.7
// samples. FixedGroups > 0 unrolls the groups: every board picture has one or two.
template <int FixedGroups>
void FilterAcross(const std::int16_t* row, const AcrossTable& across, int width,
                  std::int16_t* out) {
    constexpr int Half = 1 << 13;
    const int groups = FixedGroups > 0 ? FixedGroups : across.Groups;
    int x = 0;
#ifdef __SSE2__
    // Pixels p and p + 1: two 32-bit sums each, in that order.
    auto pair = [&](int p) {
        const std::int16_t* left = row + across.First[p];
        const std::int16_t* right = row + across.First[p + 1];
        const std::int16_t* weights = &across.Weights[across.At(p, 0)];
        __m128i sums = _mm_setzero_si128();
        for (int g = 0; g < groups; ++g) {
            const __m128i samples = _mm_unpacklo_epi64(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(left + g * Group)),
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(right + g * Group)));
            sums = _mm_add_epi32(
                sums, _mm_madd_epi16(samples, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                                  weights + g * 2 * Group))));
        }
        return _mm_castsi128_ps(sums);
    };
    // Pixels p to p + 3, rounded to 8.7.
    auto four = [&](int p) {
        const __m128 first = pair(p);
        const __m128 second = pair(p + 2);
        const __m128i sums =
            _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0))),
                          _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1))));
        return _mm_srai_epi32(_mm_add_epi32(sums, _mm_set1_epi32(Half)), 14);
    };
    for (; x + 8 <= width; x += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packs_epi32(four(x), four(x + 4)));
#endif
    for (; x < width; ++x) {
        std::int32_t sum = Half;
        for (int t = 0; t < groups * Group; ++t)
            sum += row[across.First[x] + t] * across.Weights[across.At(x, t / Group) + t % Group];
        out[x] = static_cast<std::int16_t>(sum >> 14);
    }
}

void FilterAcross(const std::int16_t* row, const AcrossTable& across, int width,
                  std::int16_t* out) {
    switch (across.Groups) {
    case 1:
        return FilterAcross<1>(row, across, width, out);
    case 2:
        return FilterAcross<2>(row, across, width, out);
    default:
        return FilterAcross<0>(row, across, width, out);
    }
}

// JFIF's YCbCr to RGB on 8.7 samples, factors in 2.14 fixed point, rounded to opaque 0xFFRRGGBB.
std::uint32_t Level(int value) {
    return static_cast<std::uint32_t>(std::clamp(value, 0, 255 << 7) + 64) >> 7;
}

void ToColours(const std::int16_t* luma, const std::int16_t* blue, const std::int16_t* red,
               int width, std::uint32_t* out) {
    constexpr int Half = 1 << 13;
    for (int x = 0; x < width; ++x) {
        const int y = luma[x];
        const int b = blue[x] - (128 << 7);
        const int r = red[x] - (128 << 7);
        out[x] = 0xFF000000u | Level(y + ((22970 * r + Half) >> 14)) << 16 |
                 Level(y + ((-5638 * b - 11700 * r + Half) >> 14)) << 8 |
                 Level(y + ((29032 * b + Half) >> 14));
    }
}

// Each plane down and then across, one destination row at a time, into colours in the frame.
void DrawScaled(const Picture& picture, const Placed& place, std::uint32_t* frame, int pitch) {
    const Filter luma = AreaFilter(picture.Y.Width, place.Width, AcrossTotal);
    const AcrossTable lumaAcross = AcrossTableFor(luma);
    const AcrossTable chromaAcross = AcrossTableFor(ChromaFilter(luma, picture.Cb.Width));
    const Filter lumaDown = AreaFilter(picture.Y.Height, place.Height, DownTotal);
    const Filter chromaDown = ChromaFilter(lumaDown, picture.Cb.Height);
    const int slack = std::max(lumaAcross.Groups, chromaAcross.Groups) * Group;
    std::vector<std::int16_t> column(static_cast<std::size_t>(picture.Y.Width + slack), 0);
    std::vector<std::int16_t> samples(3 * static_cast<std::size_t>(place.Width));
    std::int16_t* const y = samples.data();
    std::int16_t* const cb = y + place.Width;
    std::int16_t* const cr = cb + place.Width;
    for (int row = 0; row < place.Height; ++row) {
        FilterDown(picture.Y, lumaDown, row, column.data());
        FilterAcross(column.data(), lumaAcross, place.Width, y);
        FilterDown(picture.Cb, chromaDown, row, column.data());
        FilterAcross(column.data(), chromaAcross, place.Width, cb);
        FilterDown(picture.Cr, chromaDown, row, column.data());
        FilterAcross(column.data(), chromaAcross, place.Width, cr);
        ToColours(y, cb, cr, place.Width,
                  frame + std::ptrdiff_t{place.Top + row} * pitch + place.Left);
    }
}

// Every board picture shrinks on both axes, the case AreaFilter is for.
bool Shrinks(const Picture& picture, const Placed& place) {
    return place.Width < picture.Y.Width && place.Height < picture.Y.Height;
}

// A thread that first leaves the processor it was started on (its creator's, where the two
// would take turns until a balancer moves one), then may run anywhere again.
template <typename Work>
std::thread Worker(Work work) {
    return std::thread([creator = sched_getcpu(), work = std::move(work)] {
        cpu_set_t allowed;
        if (sched_getcpu() == creator && sched_getaffinity(0, sizeof allowed, &allowed) == 0 &&
            CPU_COUNT(&allowed) > 1) {
            cpu_set_t elsewhere = allowed;
            CPU_CLR(creator, &elsewhere);
            if (sched_setaffinity(0, sizeof elsewhere, &elsewhere) == 0)
                sched_setaffinity(0, sizeof allowed, &allowed);
        }
        work();
    });
}

// Ends the program at once; the workers may still be running.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "startup-reference: %s\n", what);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    const Board* chosen = argc == 1 ? &Boards[0] : nullptr;
    for (const Board& board : Boards)
        if (argc == 2 && std::strcmp(argv[1], board.Edition) == 0) chosen = &board;
    if (!chosen) Fail("usage: startup-reference [a|b]");
    const Board& board = *chosen;
    const int width = board.Width;
    const int height = board.Height;
    const bool textShows = *board.Caption.Text != 0;

    // The longest piece of edition B's way to its frame starts first.
    LabelFace label;
    std::thread fonts;
    if (textShows) fonts = Worker([&] { label = OpenLabelFace(board.Caption); });
    Picture pictures[PictureCount];
    bool decoded[PictureCount] = {};
    std::thread background =
        Worker([&] { decoded[0] = Decode(board.Pictures[0].File, pictures[0]); });
    std::thread reminders = Worker([&] {
        for (int i = 1; i < PictureCount; ++i)
            decoded[i] = Decode(board.Pictures[i].File, pictures[i]);
    });

    Display* display = XOpenDisplay(nullptr);
    if (!display) Fail("cannot open the X display");
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None; // nothing shows before the frame
    attributes.event_mask = ExposureMask;
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    XMapWindow(display, window);
    XFlush(display); // the window is on its way to the screen while the frame is drawn

    // The frame, drawn in shared memory where the server takes it.
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    std::vector<std::uint32_t> ownPixels;
    if (XShmQueryExtension(display)) {
        image = XShmCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, nullptr,
                                &segment, width, height);
        segment.shmid =
            shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height,
                   IPC_CREAT | 0600);
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        XShmAttach(display, &segment);
        XSync(display, False);
        shmctl(segment.shmid, IPC_RMID, nullptr);
    } else {
        ownPixels.resize(static_cast<std::size_t>(width) * height);
        image =
            XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                         reinterpret_cast<char*>(ownPixels.data()), width, height, 32, width * 4);
    }
    auto* pixels = reinterpret_cast<std::uint32_t*>(image->data);
    const int pitch = image->bytes_per_line / 4;
    // Its pages faulted in at once, while the pictures still decode, not one by one as it is drawn.
    madvise(image->data, static_cast<std::size_t>(image->bytes_per_line) * height,
            MADV_POPULATE_WRITE);

    // The background covers the whole frame, so nothing needs clearing first.
    auto draw = [&](int i) {
        const Placed& place = board.Pictures[i];
        if (!decoded[i] || !Shrinks(pictures[i], place))
            Fail((place.File + std::string(": not a readable 4:2:0 JPEG larger than its place"))
                     .c_str());
        DrawScaled(pictures[i], place, pixels, pitch);
    };
    background.join();
    draw(0);
    reminders.join();
    for (int i = 1; i < PictureCount; ++i)
        draw(i);
    auto labelReady = [&] {
        fonts.join();
        if (!label.Face) Fail("cannot load the label's font");
    };
    if (textShows) {
        labelReady();
        DrawLabel(label, board.Caption, pixels, pitch, width, height);
    }

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            if (segment.shmaddr)
                XShmPutImage(display, window, gc, image, 0, 0, 0, 0, width, height, False);
            else
                XPutImage(display, window, gc, image, 0, 0, 0, 0, width, height);
            XFlush(display);
            if (fonts.joinable()) labelReady();
        } else if (event.type == ClientMessage &&
                   static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
            break;
        }
    }
    if (fonts.joinable()) fonts.join(); // closed before its first frame
    if (label.Face) FT_Done_Face(label.Face);
    if (label.Library) FT_Done_FreeType(label.Library);
    if (textShows) FcFini();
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
