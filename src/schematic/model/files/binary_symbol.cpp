/*
 * Converts a symbol to and from a compact image of linked records. Reading takes the byte order
 * and version from the first two bytes, follows five chains from links in the header, and then
 * runs passes over the whole symbol. Writing appends the records in little-endian order and
 * patches a link once the offset of the record it leads to is known. Both directions share the
 * header offsets, type codes and justification codes below, but the field offsets within records
 * are spelled out separately in each, so a change of layout has to be made twice.
 */
#include "schematic/model/files/binary_symbol.h"

#include <cstdint>
#include <set>

#include "base/number_parse.h"
#include "base/path.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/files/record_lines.h"
#include "schematic/model/files/symbol_pins.h"
#include "schematic/model/files/version3.h"

namespace vorna {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr int kLastStoredId = 211;
constexpr int kPinNameId = 0;
constexpr int kPinOrderId = 38;
constexpr std::size_t kPinNameLength = 31;

// Header offsets of the words that hold where a chain's first record lies, counted from the start
// of the image; 0 means an empty chain. The last of them ends at byte 32, which is kHeaderSize.
enum : std::size_t {
    kPinLink = 22,
    kWindowLink = 24,
    kGraphicsLink = 26,
    kTextLink = 28,
    kValueLink = 30
};

// The position in this table plus one is the stored code: Component is 1 and Ripper is 8.
// Reordering it would change the meaning of existing files.
constexpr SymbolType kTypesByCode[] = {SymbolType::Component, SymbolType::Gate,    SymbolType::Cell,
                                       SymbolType::Block,     SymbolType::Graphic, SymbolType::Pin,
                                       SymbolType::Master,    SymbolType::Ripper};

struct JustificationCode {
    int code;
    Justification justification;
};

constexpr JustificationCode kJustificationCodes[] = {
    {2, Justification::Bottom}, {4, Justification::Left},     {5, Justification::Center},
    {6, Justification::Right},  {8, Justification::Top},      {18, Justification::VBottom},
    {20, Justification::VLeft}, {21, Justification::VCenter}, {22, Justification::VRight},
    {24, Justification::VTop},
};

// Only the low five bits count, so 0x25 is read as 5. A centred pin label becomes None, the
// counterpart of the 0 that CodeOfJustification writes for it.
Justification JustificationOfCode(int code, bool isPin) {
    code &= 0x1F;
    if (isPin && (code == 5 || code == 21)) return Justification::None;
    for (const auto& [known, justification] : kJustificationCodes) {
        if (known == code) return justification;
    }
    return Justification::None;
}

int CodeOfJustification(Justification justification, bool isPin) {
    if (isPin && IsCentered(justification)) return 0;
    for (const auto& [code, known] : kJustificationCodes) {
        if (known == justification) return code;
    }
    // A justification without a code is stored as 0 for a pin, which reads back as None, and as
    // Center for anything else.
    return isPin ? 0 : 5;
}

class ImageReader {
public:
    ImageReader(std::string_view bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    std::size_t Size() const { return bytes_.size(); }
    // Byte, Word and PointAt do no checking of their own, so a caller must have established with
    // this, or with the header check, that the bytes exist. Offsets come from 16-bit links, so the
    // sum cannot wrap.
    bool Holds(std::size_t offset, std::size_t length) const {
        return offset + length <= bytes_.size();
    }
    int Byte(std::size_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }
    int Word(std::size_t offset) const {
        const int first = Byte(offset);
        const int second = Byte(offset + 1);
        return bigEndian_ ? first << 8 | second : second << 8 | first;
    }
    // The cast turns stored words from 0x8000 up into negative coordinates: 0xFFF0 becomes -16.
    int Signed(std::size_t offset) const { return static_cast<std::int16_t>(Word(offset)); }
    Point PointAt(std::size_t offset) const { return {Signed(offset), Signed(offset + 2)}; }
    /// Up to `length` bytes, ending early at a zero byte or at the end of the file.
    std::string String(std::size_t offset, std::size_t length) const {
        if (offset >= bytes_.size()) return {};
        std::string_view text = bytes_.substr(offset, length);
        return std::string(text.substr(0, text.find('\0')));
    }

    /// Calls `visit` with the offset of each record of a chain that holds `recordSize` bytes.
    template <class Visitor>
    void Chain(std::size_t firstLink, std::size_t recordSize, Visitor visit) const {
        // Offsets already visited. Without them a link back to an earlier record would keep the
        // loop running and add the same shapes or pins without end.
        std::set<std::size_t> seen;
        for (std::size_t at = Word(firstLink); at != 0 && Holds(at, recordSize);) {
            if (!seen.insert(at).second) break;  // A chain that loops ends where it turns back.
            visit(at);
            at = Word(at);
        }
    }

private:
    std::string_view bytes_;
    bool bigEndian_;
};

// Goes on writing after a value that does not fit, cutting it to its width, and leaves it to a
// final call of Fits to reject the image. Words go out low byte first, which the reader recognises
// by the mark at the front.
class ImageWriter {
public:
    /// False once anything has been written that the format cannot hold.
    bool Fits() const { return fits_ && bytes_.size() <= 0xFFFF; }
    std::size_t Offset() const { return bytes_.size(); }
    void Word(int value) {
        bytes_.push_back(static_cast<char>(value & 0xFF));
        bytes_.push_back(static_cast<char>(value >> 8 & 0xFF));
    }
    void Byte(int value) { bytes_.push_back(static_cast<char>(value & 0xFF)); }
    /// A number that must fit its byte, unlike the codes that are cut to theirs.
    void SmallNumber(int value) {
        fits_ = fits_ && value >= 0 && value <= 0xFF;
        Byte(value);
    }
    void PointAt(Point point) {
        for (const int coordinate : {point.x, point.y}) {
            fits_ = fits_ && coordinate >= INT16_MIN && coordinate <= INT16_MAX;
            Word(coordinate);
        }
    }
    /// The text with its zero, padded to an even length of the whole record.
    void String(std::string_view text) {
        fits_ = fits_ && text.size() <= 0xFF;
        // The zero and the padding match what ReadPins expects: "abc" takes 4 bytes and "abcd"
        // takes 6. With the even-sized fields before the text, the next record again starts at an
        // even offset.
        bytes_.append(text);
        bytes_.push_back('\0');
        if (text.size() % 2 == 0) bytes_.push_back('\0');
    }
    // Overwrites a word that must have been written already; it does not extend the image.
    void SetWord(std::size_t offset, int value) {
        bytes_[offset] = static_cast<char>(value & 0xFF);
        bytes_[offset + 1] = static_cast<char>(value >> 8 & 0xFF);
    }
    std::string Take() { return std::move(bytes_); }

    /// Records of one chain, each linked from the one before, the first from `headerLink`.
    class Chain {
    public:
        Chain(ImageWriter& image, std::size_t headerLink) : image_(image), link_(headerLink) {}
        /// Starts a record: writes the link field, still empty.
        void Begin() {
            // The previous link, or the header's for the first record, now points here. The new
            // record's own link stays 0, which ends the chain unless another Begin patches it.
            // Other records may be written in between, since the chain remembers where its last
            // link is.
            image_.SetWord(link_, static_cast<int>(image_.Offset()));
            link_ = image_.Offset();
            image_.Word(0);
        }

    private:
        ImageWriter& image_;
        std::size_t link_;
    };

private:
    std::string bytes_;
    bool fits_ = true;
};

void ReadGraphics(const ImageReader& image, SymbolDef& symbol) {
    image.Chain(kGraphicsLink, 12, [&](std::size_t at) {
        const GraphicShape shape{image.PointAt(at + 4), image.PointAt(at + 8)};
        // The low three bits select the shape; the rest of the word is ignored, and an unknown
        // kind is skipped without ending the chain.
        switch (image.Word(at + 2) & 7) {
            case 1: symbol.lines.push_back(shape); break;
            case 2: symbol.rectangles.push_back(shape); break;
            case 3: symbol.circles.push_back(shape); break;
            case 4:
                // Chain has vouched for 12 bytes, enough for two points. An arc has four and needs
                // 20, so one cut off by the end of the file is dropped here.
                if (image.Holds(at, 20)) {
                    symbol.arcs.push_back(
                        {shape.p1, shape.p2, image.PointAt(at + 12), image.PointAt(at + 16)});
                }
                break;
            default: break;
        }
    });
}

void ReadPins(const ImageReader& image, SymbolDef& symbol) {
    image.Chain(kPinLink, 10, [&](std::size_t at) {
        SymbolPin pin{.position = image.PointAt(at + 2),
                      .justification = JustificationOfCode(image.Byte(at + 9), true),
                      .labelOffset = image.Byte(at + 8)};
        // A pin carries a chain of its own, whose first link is the word at offset 6 of the pin
        // record. Name and order are found there by id; if an id occurs twice, the later record
        // wins.
        image.Chain(at + 6, 4, [&](std::size_t attribute) {
            const int length = image.Byte(attribute + 3);
            // Covers the text with its zero and padding, so a length of 3 reads up to 4 bytes and
            // one of 4 up to 6. String still stops at the first zero.
            std::string text = image.String(attribute + 4, length + (length % 2 ? 1 : 2));
            if (text.starts_with('\'')) text[0] = '_';
            if (image.Byte(attribute + 2) == kPinNameId) pin.name = text.substr(0, kPinNameLength);
            if (image.Byte(attribute + 2) == kPinOrderId) pin.spiceOrder = LeadingInteger(text);
        });
        symbol.pins.push_back(std::move(pin));
    });
}

}  // namespace

std::optional<SymbolDef> ReadBinarySymbol(std::string_view bytes, const fs::path& path,
                                          const ModelContext& context) {
    // From here on the type word and the five header links can be read without further checks.
    if (bytes.size() < kHeaderSize) return std::nullopt;
    const int first = static_cast<unsigned char>(bytes[0]);
    const int second = static_cast<unsigned char>(bytes[1]);
    SymbolDef symbol;
    symbol.path = path;
    // The mark is one word per version, so its two bytes appear swapped in a big-endian file. Only
    // the version 3 marks set the version; the others leave the default of SymbolDef.
    bool bigEndian = false;
    if (first == 0x57 && second == 0xAC) {
        bigEndian = true;
    } else if (first == 0x55 && second == 0xAA) {
        bigEndian = true;
        symbol.version = 3;
    } else if (first == 0xAA && second == 0x55) {
        symbol.version = 3;
    } else if (first != 0xAC || second != 0x57) {
        return std::nullopt;
    }
    const ImageReader image(bytes, bigEndian);
    const int type = image.Word(12);
    // A code outside 1 to 8 falls back to Cell, which is also the code 3 that the writer uses for
    // a type missing from the table.
    symbol.type = type >= 1 && type <= 8 ? kTypesByCode[type - 1] : SymbolType::Cell;

    ReadGraphics(image, symbol);
    image.Chain(kTextLink, 8, [&](std::size_t at) {
        symbol.texts.push_back({.position = image.PointAt(at + 2),
                                .justification = JustificationOfCode(image.Byte(at + 6), false),
                                .text = image.String(at + 8, image.Byte(at + 7))});
    });
    image.Chain(kWindowLink, 8, [&](std::size_t at) {
        const std::optional<AttributeId> id = AttributeIdFromWindow(image.Byte(at + 7));
        // A window number that maps to no named attribute is skipped, and the chain goes on with
        // the next record.
        if (!id || !IsNamedAttributeId(*id)) return;
        SetSymbolAttributeWindow(
            symbol, *id, {image.PointAt(at + 2), JustificationOfCode(image.Byte(at + 6), false)});
    });
    image.Chain(kValueLink, 4, [&](std::size_t at) {
        const std::string text = image.String(at + 4, image.Byte(at + 3));
        if (!IsIgnoredAttributeValue(text))
            SetSymbolAttribute(symbol, AttributeId{image.Byte(at + 2)}, text);
    });
    ReadPins(image, symbol);

    // This has to wait until the window and value chains have both been read, since either may
    // touch an attribute's entry.
    for (Attribute& attribute : symbol.attributes) {
        if (!attribute.window.IsVisible())
            attribute.window.justification = Justification::Invisible;
    }
    // The pins are put in order before the optional renumbering, and the order is checked on the
    // final numbers. Version 3 scaling comes before the sides are computed, so that these are
    // worked out from the scaled symbol.
    DefaultPinOrder(symbol, context);
    SortPinsByOrder(symbol.pins);
    if (context.InProjectMode()) RenumberPins(symbol.pins);
    CheckPinOrder(symbol, context);
    ScaleVersion3Symbol(symbol);
    ComputePinSides(symbol);
    return symbol;
}

std::optional<std::string> WriteBinarySymbol(const SymbolDef& symbol) {
    ImageWriter image;
    // Stored low byte first, 0x57AC gives the bytes AC 57, which the reader takes as
    // little-endian. Any version but 4 gets the version 3 mark.
    image.Word(symbol.version == 4 ? 0x57AC : 0x55AA);
    image.Word(0);
    image.Word(0);
    for (const int byte : {3, 0, 0, 0}) image.Byte(byte);
    image.Word(0);  // The length, once known.
    const auto type = std::ranges::find(kTypesByCode, symbol.type);
    image.Word(type == std::end(kTypesByCode) ? 3 : static_cast<int>(type - kTypesByCode) + 1);
    while (image.Offset() < kHeaderSize) image.Word(0);

    // The header must be filled up to its 32 bytes before this, because the first Begin patches a
    // link inside it. With one pin named "IN", the word at 22 becomes 32, the pin takes bytes 32
    // to 41, and its name record runs from 42 to 49.
    ImageWriter::Chain pins(image, kPinLink);
    for (const SymbolPin& pin : symbol.pins) {
        pins.Begin();
        image.PointAt(pin.position);
        // Remembers where the pin's attribute link lies, since the attribute records can start
        // only after the pin's last two bytes have been written.
        const std::size_t attributeLink = image.Offset();
        image.Word(0);
        image.SmallNumber(pin.labelOffset);
        image.Byte(CodeOfJustification(pin.justification, true));
        ImageWriter::Chain attributes(image, attributeLink);
        const auto attribute = [&](int id, std::string_view text) {
            attributes.Begin();
            image.Byte(id);
            // A size above 255 is cut here, but the String call that follows marks the image as
            // unfit. The value and text records below rely on the same check.
            image.Byte(static_cast<int>(text.size()));
            image.String(text);
        };
        if (!pin.name.empty()) attribute(kPinNameId, pin.name);
        attribute(kPinOrderId, std::to_string(pin.spiceOrder));
    }
    ImageWriter::Chain values(image, kValueLink);
    for (const Attribute& attribute : symbol.attributes) {
        const int id = static_cast<int>(attribute.id);
        // Values are stored from id 3 on, while the window loop below also accepts ids 0 to 2. An
        // attribute can thus have a record in one chain and none in the other.
        if (id < 3 || id > kLastStoredId || !attribute.value || attribute.value->empty()) continue;
        values.Begin();
        image.Byte(id);
        image.Byte(static_cast<int>(attribute.value->size()));
        image.String(*attribute.value);
    }
    ImageWriter::Chain windows(image, kWindowLink);
    for (const Attribute& attribute : symbol.attributes) {
        const int id = static_cast<int>(attribute.id);
        if (id < 0 || id > kLastStoredId || !attribute.window.IsVisible()) continue;
        windows.Begin();
        image.PointAt(attribute.window.position);
        image.Byte(CodeOfJustification(attribute.window.justification, false));
        image.Byte(AttributeWindowNumber(attribute.id));
    }
    ImageWriter::Chain graphics(image, kGraphicsLink);
    const auto shapes = [&](const std::vector<GraphicShape>& list, int kind) {
        for (const GraphicShape& shape : list) {
            graphics.Begin();
            image.Word(kind);
            image.PointAt(shape.p1);
            image.PointAt(shape.p2);
        }
    };
    shapes(symbol.lines, 1);
    shapes(symbol.rectangles, 2);
    shapes(symbol.circles, 3);
    for (const GraphicArc& arc : symbol.arcs) {
        graphics.Begin();
        image.Word(4);
        for (const Point point : {arc.p1, arc.p2, arc.p3, arc.p4}) image.PointAt(point);
    }
    ImageWriter::Chain texts(image, kTextLink);
    for (const SchematicText& text : symbol.texts) {
        if (text.text.empty()) continue;
        texts.Begin();
        image.PointAt(text.position);
        image.Byte(CodeOfJustification(text.justification, false));
        image.Byte(static_cast<int>(text.text.size()));
        image.String(text.text);
    }
    // Checked before the length is stored, so that the length is known to fit its word.
    if (!image.Fits()) return std::nullopt;
    image.SetWord(10, static_cast<int>(image.Offset()));
    return image.Take();
}

}  // namespace vorna
