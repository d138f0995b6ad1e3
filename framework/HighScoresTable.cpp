#include "framework/HighScoresTable.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace GameFramework {

namespace {

// Best first: a higher score, then the entry added earlier.
bool Before(const std::unique_ptr<HighScoreEntry>& a, const std::unique_ptr<HighScoreEntry>& b)
{
    return a->score != b->score ? a->score > b->score : a->orderNumber < b->orderNumber;
}

} // namespace

HighScoresTable::HighScoresTable(VantoranEngine::MessageManager* log_, VantoranEngine::FileManager* files,
                                 std::string userRoot_)
    : log(log_), file(files, fileMagic, fileVersion), userRoot(std::move(userRoot_))
{
    Load();
}

HighScoresTable::HighScoresTable(VantoranEngine::Engine& engine, std::string userRoot_)
    : HighScoresTable(engine.messageManager.get(), engine.fileManager.get(), std::move(userRoot_))
{
}

HighScoresTable::~HighScoresTable()
{
    file.CloseQuietly();
}

std::string HighScoresTable::GetPath() const
{
    return userRoot + "\\usersdata\\high_scores_table.hsf";
}

void HighScoresTable::Load()
{
    uint32_t next = 0;
    std::vector<std::unique_ptr<HighScoreEntry>> loaded;
    const auto readTable = [&](VersionedFile& in) {
        next = in.ReadU32();
        // A count past the limit is cut to it, and a table that ends before its count keeps what it holds:
        // the entries are the players' own, and the count is worth less than they are.
        const uint32_t count = std::min<uint32_t>(in.ReadU32(), limit);
        for (uint32_t i = 0; i < count && in.BytesLeft() > 0; ++i) {
            auto entry = std::make_unique<HighScoreEntry>();
            entry->name = in.ReadWide();
            entry->score = in.ReadU32();
            entry->orderNumber = in.ReadU32();
            loaded.push_back(std::move(entry));
        }
    };
    // A first start has no table yet; a table that is there but cannot be read is said so.
    if (!file.Load(GetPath(), readTable, log, VersionedFile::Absent::Quiet)) {
        nextOrderNumber = 0;
        entries.clear();
        Save();
        return;
    }
    // A damaged file may hold its entries out of order or order numbers at or past the next one: the
    // table keeps its order and new entries stay behind older equal scores.
    std::stable_sort(loaded.begin(), loaded.end(), Before);
    nextOrderNumber = next;
    for (const auto& entry : loaded)
        if (entry->orderNumber >= nextOrderNumber && entry->orderNumber < UINT32_MAX)
            nextOrderNumber = entry->orderNumber + 1;
    entries = std::move(loaded);
}

const HighScoreEntry* HighScoresTable::Add(uint32_t score, const std::u16string& name)
{
    auto entry = std::make_unique<HighScoreEntry>();
    entry->name = name;
    entry->score = score;
    entry->orderNumber = nextOrderNumber++;
    const HighScoreEntry* added = entry.get();
    entries.push_back(std::move(entry));
    std::stable_sort(entries.begin(), entries.end(), Before);
    while (entries.size() > limit) {
        if (entries.back().get() == added)
            added = nullptr;
        entries.pop_back();
    }
    Save();
    return added;
}

bool HighScoresTable::Save()
{
    return file.Save(GetPath(), [this](VersionedFile& out) {
        out.WriteU32(nextOrderNumber);
        out.WriteU32(static_cast<uint32_t>(entries.size()));
        for (const auto& entry : entries) {
            out.WriteWide(entry->name);
            out.WriteU32(entry->score);
            out.WriteU32(entry->orderNumber);
        }
    }, log);
}

} // namespace GameFramework
