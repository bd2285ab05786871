#include "toolkit/converter/FormFile.h"

#include "toolkit/objects/Ascii.h"
#include "toolkit/streaming/BinaryReader.h"
#include "toolkit/streaming/ByteReader.h"

namespace Converter {

namespace {

constexpr std::uint8_t ResourceMarker = 0xFF;
constexpr std::uint16_t RcDataType = 10;
constexpr std::uint16_t MemoryFlags = 0x1030;

StreamError HeaderError(std::size_t offset, std::string detail) {
    return {.Kind = ErrorKind::BadHeader, .Detail = std::move(detail), .Offset = offset};
}

} // namespace

// A raw stream starts with the 'T' of "TPF0", so the first byte is enough. Empty input counts as
// not being a form file.
bool IsFormFile(std::span<const std::uint8_t> bytes) {
    return !bytes.empty() && bytes[0] == ResourceMarker;
}

// The returned Stream points into the given bytes, so they must outlive the result.
Result<FormFileContents, StreamError> ReadFormFile(std::span<const std::uint8_t> file) {
    ByteReader reader(file);
    std::uint8_t marker = 0;
    std::uint16_t type = 0;
    if (!reader.Byte(marker) || marker != ResourceMarker)
        return HeaderError(0, "does not start with FF");
    if (!reader.Unsigned(type) || type != RcDataType)
        return HeaderError(1, "resource type is not RCDATA");

    FormFileContents contents;
    for (std::uint8_t c = 0;;) {
        if (!reader.Byte(c)) return HeaderError(reader.Offset(), "resource name not terminated");
        if (c == 0) break;
        contents.ResourceName += static_cast<char>(c);
    }
    // Taken before the read, so that an error points at the start of the field; the name before it
    // has no fixed length.
    std::size_t flagsOffset = reader.Offset();
    std::uint16_t flags = 0;
    if (!reader.Unsigned(flags) || flags != MemoryFlags)
        return HeaderError(flagsOffset, "memory flags are not 30 10");
    std::size_t sizeOffset = reader.Offset();
    std::uint32_t size = 0;
    if (!reader.Unsigned(size)) return HeaderError(sizeOffset, "no resource size");
    // An exact match is required, which rejects a file cut short as well as one with extra bytes
    // at the end.
    if (size != reader.Left())
        return HeaderError(sizeOffset, "resource size " + std::to_string(size) + " but " +
                                           std::to_string(reader.Left()) + " bytes follow");
    reader.Take(size, contents.Stream);
    return contents;
}

std::vector<std::uint8_t> WriteFormFile(std::string_view className,
                                        std::span<const std::uint8_t> stream) {
    // The type is a 16-bit number with the low byte first, hence 10 and then 0. For class TForm1
    // the whole header takes 3 + 7 + 2 + 4 = 16 bytes.
    std::vector<std::uint8_t> file{ResourceMarker, RcDataType, 0};
    for (char c : className)
        file.push_back(static_cast<std::uint8_t>(AsciiUpper(c)));
    file.push_back(0);
    file.push_back(static_cast<std::uint8_t>(MemoryFlags & 0xFF));
    file.push_back(static_cast<std::uint8_t>(MemoryFlags >> 8));
    // The size field holds the low 32 bits of the stream's length, lowest byte first.
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<std::uint8_t>(stream.size() >> (8 * i)));
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

Result<ObjectRecord, StreamError> ReadFormOrStream(std::span<const std::uint8_t> bytes,
                                                   Dialect dialect) {
    if (!IsFormFile(bytes)) return ReadStream(bytes, dialect);
    // A bad header ends the call here with its error; the resource name is not compared with the
    // class in the stream.
    FormFileContents contents = TRY(ReadFormFile(bytes));
    return ReadStream(contents.Stream, dialect);
}

} // namespace Converter
