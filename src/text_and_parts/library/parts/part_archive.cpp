/*
 * Turns part records into the bytes of a library file and back. The field list of the kind's
 * PartDescription drives both directions, and the type of each member pointer selects the matching
 * Write or Read, so the two classes must agree on the form of every type. ArchiveWriter only
 * appends to a string, while ArchiveReader consumes a view from the front and remembers a fault
 * until the decoder asks for it. Reading and saving files are thin layers on top, and only there
 * does a fault become an exception.
 */
#include "text_and_parts/library/parts/part_archive.h"

#include <bit>
#include <cstdint>

#include "base/file.h"
#include "base/text.h"
#include "text_and_parts/library/parts/part_description.h"

namespace vorna {
namespace {

// Lengths grow in stages: 200 is written as C8, 300 as FF 2C 01 and 70000 as FF FF FF 70 11 01 00.
constexpr std::uint8_t kLongerThanByte = 0xFF;     ///< A 16-bit length follows.
constexpr std::uint16_t kLongerThanWord = 0xFFFF;  ///< A 32-bit length or count follows.
constexpr std::uint16_t kWideText = 0xFFFE;        ///< In place of a length: the text is UTF-16.

constexpr std::uint16_t kNewClass = 0xFFFF;
constexpr std::uint16_t kSchema = 0;
// All records of an archive share one class, so a fixed tag serves for every record after the
// first.
constexpr std::uint16_t kFirstClass = 0x8001;
constexpr std::uint16_t kLongReference = 0x7FFF;
constexpr std::uint32_t kFirstClassLong = 0x80000001;

class ArchiveWriter {
public:
    void WriteCount(std::size_t count) { WriteWordOrLonger(count, kLongerThanWord); }

    void WriteClassDefinition(std::string_view name) {
        WriteUnsigned(kNewClass);
        WriteUnsigned(kSchema);
        WriteUnsigned(static_cast<std::uint16_t>(name.size()));
        bytes_ += name;
    }

    void WriteClassReference() { WriteUnsigned(kFirstClass); }

    // The bits are stored unchanged, so a float comes back exactly as it was.
    void Write(float value) { WriteUnsigned(std::bit_cast<std::uint32_t>(value)); }
    void Write(std::int32_t value) { WriteUnsigned(static_cast<std::uint32_t>(value)); }

    void Write(const std::string& text) {
        if (text.size() < kLongerThanByte) {
            WriteUnsigned(static_cast<std::uint8_t>(text.size()));
        } else {
            WriteUnsigned(kLongerThanByte);
            // A text length must also stay clear of the mark for wide text, so 65534 already takes
            // the 32-bit form. A record count of 65534 still fits the word.
            WriteWordOrLonger(text.size(), kWideText);
        }
        bytes_ += text;
    }

    // Empties the writer, so this has to be the last call.
    std::string Take() { return std::move(bytes_); }

private:
    void WriteWordOrLonger(std::size_t number, std::uint16_t firstReserved) {
        if (number < firstReserved) return WriteUnsigned(static_cast<std::uint16_t>(number));
        WriteUnsigned(kLongerThanWord);
        WriteUnsigned(static_cast<std::uint32_t>(number));
    }

    template <class Unsigned>
    void WriteUnsigned(Unsigned value) {
        for (std::size_t byte = 0; byte < sizeof value; ++byte) {
            bytes_ += static_cast<char>(value >> (8 * byte));
        }
    }

    std::string bytes_;
};

/// After the first fault the reader has no bytes left, so everything further reads as empty.
class ArchiveReader {
public:
    // Only a view is kept, so the bytes must outlive the reader.
    explicit ArchiveReader(std::string_view bytes) : rest_(bytes) {}

    bool Failed() const { return failed_; }

    std::size_t ReadCount() { return Extended(ReadUnsigned<std::uint16_t>()); }

    void ExpectClassDefinition(std::string_view name) {
        Require(ReadUnsigned<std::uint16_t>() == kNewClass);
        Require(ReadUnsigned<std::uint16_t>() == kSchema);
        Require(Take(ReadUnsigned<std::uint16_t>()) == name);
    }

    void ExpectClassReference() {
        const auto tag = ReadUnsigned<std::uint16_t>();
        // Both forms of the reference are accepted, although the writer produces only the short
        // one. The four extra bytes are read only after the long form's tag.
        Require(tag == kLongReference ? ReadUnsigned<std::uint32_t>() == kFirstClassLong
                                      : tag == kFirstClass);
    }

    void Read(float& value) { value = std::bit_cast<float>(ReadUnsigned<std::uint32_t>()); }
    void Read(std::int32_t& value) {
        value = static_cast<std::int32_t>(ReadUnsigned<std::uint32_t>());
    }

    void Read(std::string& text) {
        // A wide text has the mark first and then a length of its own, counted in 16-bit units. FF
        // FE FF 03 is followed by six bytes and gives three characters.
        if (const auto length = ReadLength()) {
            text = Take(*length);
            return;
        }
        const auto wideLength = ReadLength();
        // A second mark in place of the length is a fault.
        Require(wideLength.has_value());
        text = NarrowToLatin1(Take(2 * wideLength.value_or(0)));
    }

private:
    static std::string NarrowToLatin1(std::string_view utf16) {
        std::string text;
        for (std::size_t at = 0; at < utf16.size(); at += 2) {
            // Units above 0xFF don't fit one byte and become '?', so a surrogate pair gives two of
            // them. Reading at + 1 stays in range because Take returns all of the even number of
            // bytes asked for, or none.
            text += utf16[at + 1] == 0 ? utf16[at] : '?';
        }
        return text;
    }

    /// Nothing for the mark of a wide text.
    std::optional<std::size_t> ReadLength() {
        const auto byte = ReadUnsigned<std::uint8_t>();
        if (byte != kLongerThanByte) return byte;
        const auto word = ReadUnsigned<std::uint16_t>();
        if (word == kWideText) return std::nullopt;
        return Extended(word);
    }

    std::size_t Extended(std::uint16_t word) {
        return word == kLongerThanWord ? ReadUnsigned<std::uint32_t>() : word;
    }

    template <class Unsigned>
    Unsigned ReadUnsigned() {
        const std::string_view bytes = Take(sizeof(Unsigned));
        std::uint32_t value = 0;
        for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
            // The cast to an unsigned byte prevents sign extension: 0x80 as a negative char would
            // set all the higher bits too.
            value |= std::uint32_t{static_cast<std::uint8_t>(bytes[byte])} << (8 * byte);
        }
        return static_cast<Unsigned>(value);
    }

    std::string_view Take(std::size_t count) {
        // On a shortage Require empties rest_, so the lines below return an empty view and never a
        // partial one. ReadUnsigned turns that into 0.
        Require(count <= rest_.size());
        const std::string_view bytes = rest_.substr(0, count);
        rest_.remove_prefix(bytes.size());
        return bytes;
    }

    void Require(bool condition) {
        if (condition) return;
        // Never reset, because a zero read after a fault can pass a later check, such as the one
        // for schema 0.
        failed_ = true;
        rest_ = {};
    }

    std::string_view rest_;
    bool failed_ = false;
};

void UnifyManufacturer(std::string& manufacturer) {
    constexpr std::string_view kName = "Wurth Elektronik";
    if (ContainsNoCase(manufacturer, kName) || ContainsNoCase(manufacturer, "WE eiSos")) {
        // Replaces the whole field, so any text around the name is dropped. Saving the records
        // later writes the unified spelling.
        manufacturer = kName;
    }
}

}  // namespace

std::string EncodePartArchive(PartKind kind, std::span<const PartRecord> records) {
    const PartDescription& description = DescribeParts(kind);
    ArchiveWriter writer;
    // An empty list consists of this count alone. It names no class and therefore decodes as an
    // empty library of any kind.
    writer.WriteCount(records.size());
    for (const PartRecord& record : records) {
        // The first record is recognised by its address, so the loop variable has to remain a
        // reference.
        if (&record == &records.front()) {
            writer.WriteClassDefinition(description.recordClass);
        } else {
            writer.WriteClassReference();
        }
        for (const PartField& field : description.archiveFields) {
            std::visit([&](auto member) { writer.Write(record.*member); }, field);
        }
    }
    return writer.Take();
}

std::optional<std::vector<PartRecord>> DecodePartArchive(PartKind kind, std::string_view bytes) {
    const PartDescription& description = DescribeParts(kind);
    ArchiveReader reader(bytes);
    std::vector<PartRecord> records;
    // The count comes from the file, so no memory is reserved for it. With a count far too large,
    // the loop stops at the first record that the bytes can't fill.
    for (const std::size_t count = reader.ReadCount();
         records.size() < count && !reader.Failed();) {
        if (records.empty()) {
            reader.ExpectClassDefinition(description.recordClass);
        } else {
            reader.ExpectClassReference();
        }
        PartRecord& record = records.emplace_back();
        for (const PartField& field : description.archiveFields) {
            std::visit([&](auto member) { reader.Read(record.*member); }, field);
        }
        if (description.unifiesManufacturer) UnifyManufacturer(record.manufacturer);
    }
    // The last record may be only partly filled after a fault, so the whole list is given up.
    if (reader.Failed()) return std::nullopt;
    return records;
}

std::vector<PartRecord> ReadPartLibrary(PartKind kind, const std::filesystem::path& path) {
    auto records = DecodePartArchive(kind, ReadFile(path));
    if (!records) throw FileError(FileError::Action::Read, path, "Unexpected file format");
    return std::move(*records);
}

void SavePartLibrary(PartKind kind, std::span<const PartRecord> records,
                     const std::filesystem::path& path) {
    // The archive is complete in memory before the file is touched.
    SaveFile(path, EncodePartArchive(kind, records));
}

}  // namespace vorna
