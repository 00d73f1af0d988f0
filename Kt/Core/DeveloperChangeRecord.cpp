/*
 * Saves and loads the list of developer menu changes that belongs to a recorded game. Each list is
 * stored as a count followed by its items, and each change is a block of its own, handled by
 * EntryBlock. Loading checks counts and kinds as it goes, marks the archive failed at the first
 * bad one, and ends with either the whole record or an empty one. The read and write orders must
 * stay the same.
 */
#include "Kt/Core/DeveloperChangeRecord.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

namespace
{

// Reads a count and checks it against its bound and what the archive can still hold.
int ReadBoundedCount(Archive& archive, const wchar_t* label, int maxCount)
{
    int count = -1;
    archive.ReadInt(label, count);
    // The last test compares the count with the values left in the archive, so a count of 500 with
    // 20 values left is refused before a list is sized for it. The 0 returned on failure keeps the
    // callers' loops from running.
    if (archive.HasFailed() || count < 0 || count > maxCount || count > archive.GetMaxRemainingValueCount())
    {
        LOG(L"DeveloperChangeRecord: %d %s cannot be right.\n", count, label);
        archive.SetFailed();
        return 0;
    }
    return count;
}

std::wstring ReadName(Archive& archive, const wchar_t* label)
{
    wchar_t buffer[DeveloperChangeEntry::MAX_NAME_SIZE] = {};
    archive.ReadString(label, buffer, DeveloperChangeEntry::MAX_NAME_SIZE);
    // The last place is kept for the terminator, so a name holds at most 79 characters.
    buffer[DeveloperChangeEntry::MAX_NAME_SIZE - 1] = L'\0';
    return buffer;
}

// Lets a plain DeveloperChangeEntry be read or written as an archive block. It refers to the entry
// rather than copying it, so the entry must outlive the block. One built from a const entry has no
// target and can only be saved.
class EntryBlock : public Archivable
{
public:
    // Read into the entry.
    explicit EntryBlock(DeveloperChangeEntry& entry) : m_pTarget(&entry), m_Entry(entry) {}
    // Written from the entry.
    explicit EntryBlock(const DeveloperChangeEntry& entry) : m_pTarget(nullptr), m_Entry(entry) {}

    void Load(Archive& archive) override
    {
        if (m_pTarget == nullptr)
        {
            archive.SetFailed();
            return;
        }
        DeveloperChangeEntry& entry = *m_pTarget;
        archive.ReadInt(L"tick", entry.tick);
        archive.ReadInt(L"kind", entry.kind);
        archive.ReadInt(L"value", entry.value);
        archive.ReadInt(L"flag", entry.flag);
        archive.ReadFloat(L"amount", entry.amount);
        archive.ReadInt(L"playerIndex", entry.playerIndex);
        entry.name = ReadName(archive, L"name");
        const int count = ReadBoundedCount(archive, L"entityCount", DeveloperChangeEntry::MAX_ENTITIES);
        entry.entityIds.assign(static_cast<size_t>(count), -1);
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            archive.ReadInt(L"entityId", entry.entityIds[static_cast<size_t>(i)]);
        }
        // Accepts kinds from 0 to 15. An entry whose kind was left at Invalid can be saved, but
        // the record holding it fails to load. The kind is stored as a number, so a new one
        // belongs just before Count, where it does not shift the others.
        if (entry.kind < 0 || entry.kind >= DeveloperChangeKind::Count)
        {
            LOG(L"DeveloperChangeRecord: a change of kind %d is none this program makes.\n", entry.kind);
            archive.SetFailed();
        }
    }

    void Save(Archive& archive) const override
    {
        archive.WriteInt(L"tick", m_Entry.tick);
        archive.WriteInt(L"kind", m_Entry.kind);
        archive.WriteInt(L"value", m_Entry.value);
        archive.WriteInt(L"flag", m_Entry.flag);
        archive.WriteFloat(L"amount", m_Entry.amount);
        archive.WriteInt(L"playerIndex", m_Entry.playerIndex);
        archive.WriteString(L"name", m_Entry.name.c_str(), DeveloperChangeEntry::MAX_NAME_SIZE);
        // The count is written without a check, so the list must stay within MAX_ENTITIES for Load
        // to accept it.
        archive.WriteInt(L"entityCount", static_cast<int>(m_Entry.entityIds.size()));
        for (const int32_t id : m_Entry.entityIds)
        {
            archive.WriteInt(L"entityId", id);
        }
    }

private:
    DeveloperChangeEntry* m_pTarget;
    const DeveloperChangeEntry& m_Entry;
};

} // namespace

void DeveloperChangeRecord::Clear()
{
    switchesOnAtStart.clear();
    changes.clear();
}

void DeveloperChangeRecord::Load(Archive& archive)
{
    Clear();
    const int switchCount = ReadBoundedCount(archive, L"switchCount", MAX_SWITCHES);
    for (int i = 0; i < switchCount && !archive.HasFailed(); ++i)
    {
        switchesOnAtStart.push_back(ReadName(archive, L"switch"));
    }
    const int changeCount = ReadBoundedCount(archive, L"changeCount", MAX_CHANGES);
    for (int i = 0; i < changeCount && !archive.HasFailed(); ++i)
    {
        changes.emplace_back();
        // The block refers to the element just added and is finished before the next emplace_back,
        // which may move the elements.
        EntryBlock block(changes.back());
        archive.ReadBlock(L"change", block);
    }
    // A failure part way drops what was already read, so playback never sees half a record.
    if (archive.HasFailed())
    {
        Clear();
    }
}

void DeveloperChangeRecord::Save(Archive& archive) const
{
    archive.WriteInt(L"switchCount", static_cast<int>(switchesOnAtStart.size()));
    for (const std::wstring& name : switchesOnAtStart)
    {
        archive.WriteString(L"switch", name.c_str(), DeveloperChangeEntry::MAX_NAME_SIZE);
    }
    archive.WriteInt(L"changeCount", static_cast<int>(changes.size()));
    for (const DeveloperChangeEntry& change : changes)
    {
        const EntryBlock block(change);
        archive.WriteBlock(L"change", block);
    }
}

} // namespace Yarv
