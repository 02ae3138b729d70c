#include "engine/frontend/reader/file_reader.h"

#include <algorithm>
#include <map>
#include <span>

#include "base/file.h"
#include "base/library_cipher.h"
#include "base/path.h"
#include "base/text.h"
#include "engine/frontend/fatal_error.h"
#include "engine/frontend/reader/definition_builder.h"
#include "engine/frontend/reader/words.h"

namespace vorna {
namespace {

using Cards = std::span<const NetlistCard>;

constexpr std::size_t kMaxIncludeDepth = 100;
/// Files that each include the next one twice would otherwise be read almost for ever.
constexpr std::size_t kMaxCardsRead = 20'000'000;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// The cards from ".lib name" to ".endl", by index.
struct Section {
    std::string name;
    std::size_t first, last;
};

struct LoadedFile {
    Cards cards;
    std::vector<Section> sections;
};

/// ".lib word" may open a section or load a file. Of those before an ".endl", the one that opens it
/// is the one that the ".endl" names, else the first that doesn't look like a file's name.
Section MatchEndOfSection(Cards cards, const std::vector<Section>& candidates, std::size_t last) {
    if (candidates.empty()) cards[last].Fail("\".endl\" without \".lib\"");
    auto match = std::ranges::find(candidates, ToLower(CardArguments(cards[last])), &Section::name);
    if (match == candidates.end()) {
        match = std::ranges::find_if(candidates, [](const Section& candidate) {
            return candidate.name.find_first_of("./\\") == kNotFound;
        });
    }
    const Section& opener = match == candidates.end() ? candidates.back() : *match;
    return {opener.name, opener.first, last};
}

std::vector<Section> FindSections(Cards cards) {
    std::vector<Section> sections, candidates;
    for (std::size_t index = 0; index < cards.size(); ++index) {
        const DotCard kind = ClassifyCard(cards[index]);
        if (kind == DotCard::kEndl) {
            sections.push_back(MatchEndOfSection(cards, candidates, index));
            candidates.clear();
        } else if (kind == DotCard::kLib && SplitWords(CardArguments(cards[index])).size() == 1) {
            candidates.push_back({ToLower(CardArguments(cards[index])), index, index});
        }
    }
    return sections;
}

/// A file, or one section of it, as a card asks for it.
struct Request {
    fs::path path;
    std::string section;

    bool operator==(const Request&) const = default;
};

class FileReader {
public:
    FileReader(NetlistDefinition& definition, FrontEndHost& host, RunLog& log)
        : definition_(definition), builder_(definition), host_(host), log_(log) {}

    void ReadNetlist(const fs::path& path) {
        const LoadedFile& file = Load(path, Role::kNetlist);
        reading_.push_back({CanonicalPath(path), {}});
        ReadOutsideSections(file);
        builder_.Finish();
    }

private:
    enum class Role { kNetlist, kInclude, kLibrary };

    /// `from` is the card that includes the file, quoted when the file can't be read.
    const LoadedFile& Load(const fs::path& path, Role role, const NetlistCard* from = nullptr) {
        const auto [entry, isNew] = loaded_.try_emplace({CanonicalPath(path), role});
        if (!isNew) return entry->second;

        const LibraryText content = ReadLibraryText(path, definition_.settings.libraryKey);
        std::string_view text = content.text;
        if (text.find('\0') != kNotFound) {
            const std::string message = fmt::sprintf("\"%s\" is not a text file.", path.string());
            if (from) from->Fail(message);
            FatalError("%s", message);
        }
        if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
        if (role == Role::kNetlist) definition_.title = TrimTrailingBlanks(NextLine(text));

        const NetlistSource& source =
            definition_.sources.emplace_back(path.string(), content.enciphered);
        std::vector<NetlistCard>& cards = definition_.files.emplace_back(
            SplitIntoCards(text, role == Role::kNetlist ? 2 : 1, source));
        for (NetlistCard& card : cards) card.fromLibrary = role == Role::kLibrary;
        return entry->second = {cards, FindSections(cards)};
    }

    void ReadOutsideSections(const LoadedFile& file) {
        std::size_t next = 0;
        for (const Section& section : file.sections) {
            Read(file.cards.subspan(next, section.first - next));
            next = section.last + 1;
        }
        Read(file.cards.subspan(next));
    }

    void ReadSection(const LoadedFile& file, const Request& request, const NetlistCard& card) {
        const auto section = std::ranges::find(file.sections, request.section, &Section::name);
        if (section == file.sections.end()) {
            card.Fail(fmt::format("There is no section \"{}\" in \"{}\"", request.section,
                                  request.path.string()));
        }
        Read(file.cards.subspan(section->first + 1, section->last - section->first - 1));
    }

    void Read(Cards cards) {
        for (const NetlistCard& card : cards) {
            if (++cardsRead_ > kMaxCardsRead) card.Fail("The netlist is too large");
            const DotCard kind = ClassifyCard(card);
            if (kind == DotCard::kInclude || kind == DotCard::kLib) {
                Include(card, kind == DotCard::kLib);
            } else {
                builder_.Add(card, kind);
            }
        }
    }

    void Include(const NetlistCard& card, bool isLibrary) {
        const Request& request = Resolve(card, isLibrary);
        if (std::ranges::count(reading_, request) > 0) card.Fail("Circular include");
        if (reading_.size() > kMaxIncludeDepth) card.Fail("Includes are nested too deeply");
        reading_.push_back(request);
        try {
            const Role role = isLibrary || card.fromLibrary ? Role::kLibrary : Role::kInclude;
            const LoadedFile*& file = included_[&card];
            if (!file) file = &Load(request.path, role, &card);
            if (request.section.empty()) {
                ReadOutsideSections(*file);
            } else {
                ReadSection(*file, request, card);
            }
        } catch (const FileError& error) {
            card.Fail(error.what());
        }
        reading_.pop_back();
    }

    const Request& Resolve(const NetlistCard& card, bool isLibrary) {
        if (const auto known = requests_.find(&card); known != requests_.end()) {
            return known->second;
        }
        auto [name, section] = SplitNameAndSection(card, isLibrary);
        const std::optional<fs::path> path =
            IsAddress(name)
                ? host_.DownloadIncludeUrl(std::string(name), definition_.directory, log_)
                : FindNamedFile(name, card, definition_, isLibrary);
        if (!path) {
            card.Fail(fmt::format("Could not open {} file \"{}\"",
                                  isLibrary ? "library" : "include", name));
        }
        return requests_[&card] = {CanonicalPath(*path), ToLower(section)};
    }

    /// An unquoted name may hold blanks, so its last word is a section only if that finds a file.
    std::pair<std::string_view, std::string_view> SplitNameAndSection(const NetlistCard& card,
                                                                      bool isLibrary) const {
        std::string_view text = CardArguments(card);
        if (text.empty()) card.Fail("Missing file name");
        if (text[0] == '"' || text[0] == '\'') {
            const std::size_t close = text.find(text[0], 1);
            if (close == kNotFound) card.Fail("Missing closing quote");
            return {text.substr(1, close - 1), TrimBlanks(text.substr(close + 1))};
        }
        const std::size_t blank = text.find_last_of(" \t");
        if (!isLibrary || blank == kNotFound) return {text, {}};
        const std::string_view name = TrimBlanks(text.substr(0, blank));
        const auto exists = [&](std::string_view file) {
            return FindNamedFile(file, card, definition_, true).has_value();
        };
        const bool hasSection = IsAddress(name) || (!exists(text) && exists(name));
        if (!hasSection) return {text, {}};
        return {name, text.substr(blank + 1)};
    }

    static bool IsAddress(std::string_view name) { return HasPrefixNoCase("http:", name); }

    NetlistDefinition& definition_;
    DefinitionBuilder builder_;
    FrontEndHost& host_;
    RunLog& log_;
    std::map<std::pair<fs::path, Role>, LoadedFile> loaded_;
    std::map<const NetlistCard*, Request> requests_;
    std::map<const NetlistCard*, const LoadedFile*> included_;
    std::vector<Request> reading_;
    std::size_t cardsRead_ = 0;
};

}  // namespace

std::shared_ptr<NetlistDefinition> ReadDefinition(const fs::path& file,
                                                  const FrontEndSettings& settings,
                                                  FrontEndHost& host, RunLog& log) {
    auto definition = std::make_shared<NetlistDefinition>();
    definition->directory = fs::absolute(file).parent_path();
    definition->settings = settings;
    try {
        FileReader(*definition, host, log).ReadNetlist(file);
    } catch (const FileError& error) {
        throw EngineError(error.what());
    }
    return definition;
}

std::optional<fs::path> FindNamedFile(std::string_view name, const NetlistCard& card,
                                      const NetlistDefinition& definition, bool isLibrary) {
    const fs::path path = PathFromText(name);
    if (IsAbsolutePath(name)) return FindFile(path);
    const fs::path directories[] = {
        fs::absolute(card.source->name).parent_path(),
        isLibrary ? definition.settings.librarySearchDir : fs::path(),
        definition.settings.subcircuitSearchDir,
        definition.directory,
    };
    for (const fs::path& directory : directories) {
        if (directory.empty()) continue;
        if (auto found = FindFile(directory / path)) return found;
    }
    return std::nullopt;
}

}  // namespace vorna
