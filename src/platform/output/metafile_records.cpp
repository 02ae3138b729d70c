/*
 * Encodes parameters into records and joins the records into one metafile. Add puts a size and
 * function before the parameters, and Select keeps a table that gives equal creation records the
 * same slot. Finish comes last and once, because it deletes the objects and puts the header, with
 * its totals, in front.
 */
#include "platform/output/metafile_records.h"

#include <QColor>
#include <QRectF>
#include <algorithm>
#include <cmath>

#include "platform/qt_text.h"

namespace vorna::wmf {

// Keeps the low 16 bits, so -1 becomes FF FF and larger values are cut without notice.
Record& Record::Word(int value) {
    parameters += static_cast<char>(value & 0xFF);
    parameters += static_cast<char>((value >> 8) & 0xFF);
    return *this;
}

Record& Record::Long(std::uint32_t value) {
    return Word(static_cast<int>(value & 0xFFFF)).Word(static_cast<int>(value >> 16));
}

Record& Record::Coordinate(double value) {
    return Word(static_cast<int>(std::lround(std::clamp(value, -32768.0, 32767.0))));
}

Record& Record::PointYX(const QPointF& point) {
    return Coordinate(point.y()).Coordinate(point.x());
}

Record& Record::Edges(const QRectF& rect) {
    return PointYX(rect.bottomRight()).PointYX(rect.topLeft());
}

Record& Record::Color(const QColor& color) {
    return Long(ToRgb(color).Stored());
}

Record& Record::Bytes(std::string_view bytes) {
    parameters += bytes;
    if (parameters.size() % 2 != 0) parameters += '\0';
    return *this;
}

void RecordStream::Add(const Record& record) {
    constexpr std::uint32_t kHeadWords = 3;
    // Sizes count 16-bit words, including two for the size and one for the function: a
    // SelectObject with its single parameter is 4.
    const auto words = static_cast<std::uint32_t>(kHeadWords + record.parameters.size() / 2);
    largestRecordWords_ = std::max(largestRecordWords_, words);
    records_ += Record{}.Long(words).Word(static_cast<int>(record.function)).parameters;
    records_ += record.parameters;
}

void RecordStream::Select(const Record& creation) {
    // A reader puts each new object in the first free slot, and none is freed before the end.
    const auto [object, isNew] = objectSlots_.try_emplace(creation, std::ssize(objectSlots_));
    if (isNew) Add(creation);
    const int slot = object->second;
    // One selection is remembered for each kind of object, so a new pen leaves the brush and font
    // in place.
    const auto selected = selectedSlots_.find(creation.function);
    if (selected != selectedSlots_.end() && selected->second == slot) return;
    selectedSlots_[creation.function] = slot;
    Add(Record{Function::SelectObject}.Word(slot));
}

void RecordStream::SaveState() {
    Add({Function::SaveDc});
}

void RecordStream::RestoreState() {
    Add(Record{Function::RestoreDc}.Word(-1));
    // The reader returns to older selections here. Created objects survive, so their slots are
    // kept.
    selectedSlots_.clear();
}

std::string RecordStream::Finish() {
    constexpr int kMemoryMetafile = 1;  // Files too are written with this type.
    constexpr int kHeaderWords = 9;
    constexpr int kVersion = 0x0300;
    const int objectCount = static_cast<int>(objectSlots_.size());
    for (int slot = 0; slot < objectCount; ++slot) Add(Record{Function::DeleteObject}.Word(slot));
    Add({Function::EndOfFile});

    Record header{};
    header.Word(kMemoryMetafile).Word(kHeaderWords).Word(kVersion);
    // Taken after the closing records were added, since they count too.
    header.Long(static_cast<std::uint32_t>(kHeaderWords + records_.size() / 2));
    header.Word(objectCount).Long(largestRecordWords_).Word(0);
    return header.parameters + records_;
}

}  // namespace vorna::wmf
