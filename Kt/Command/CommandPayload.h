#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveList.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Kt/Entity/EntityDefName.h"

#include <cstdint>

namespace Yarv
{

class Entity;

// A list of entity ids in a command payload. Commands carry ids, not pointers: each machine looks
// them up in its own galaxy when the command executes, and skips ids that name nothing.
using EntityIDList = List<int, ListNodeFactory_Pool<int, 9999, Entity, 1>>;

// What the readers of payloads take from a peer at most. A larger count fails the stream, and the
// command system drops the whole message before anything is allocated for it.
namespace CommandPayload
{

// Entities named by one command: a selection of every ship a player can own.
constexpr int MAX_ENTITY_IDS = 10000;

inline void WriteEntityIds(Archive& archive, const wchar_t* countKey, const wchar_t* key, const EntityIDList& ids)
{
    ArchiveArray::Write(archive, countKey, key, ids);
}

inline void ReadEntityIds(Archive& archive, const wchar_t* countKey, const wchar_t* key, EntityIDList& ids)
{
    ArchiveArray::Read(archive, countKey, key, ids, MAX_ENTITY_IDS);
}

// A normal player index in 4 bits (0 to 15); -1 does not fit and is sent as 15.
inline void WritePlayerIndex(Archive& archive, const wchar_t* key, int32_t playerIndex)
{
    archive.WriteBits(key, playerIndex & 0xF, 4);
}

inline void ReadPlayerIndex(Archive& archive, const wchar_t* key, int32_t& playerIndex)
{
    archive.ReadBits(key, playerIndex, 4);
}

// A text of a payload. One too long for its field fails the stream rather than being cut (a
// peer's overlong text is damage, and the command is dropped, not executed with another text).
// The scratch buffer holds the longest text a bit stream can carry, so reading never overflows.
template <int N>
void ReadText(Archive& archive, const wchar_t* key, FixedString<N>& text)
{
    constexpr int BUFFER_SIZE = N > 256 ? N : 256;
    wchar_t buffer[BUFFER_SIZE];
    String::Copy(StringBuffer(buffer, BUFFER_SIZE), text.GetText());
    archive.ReadString(key, buffer, BUFFER_SIZE);
    if (archive.HasFailed())
    {
        return;
    }
    if (String::GetLength(buffer) >= N)
    {
        LOG(L"%s holds a text of %d characters, more than its %d: the rest is dropped.\n", key,
            String::GetLength(buffer), N - 1);
        archive.SetFailed();
        return;
    }
    text = buffer;
}

// A definition name, read as a text of its field ("Invalid" is the empty name).
inline void ReadDefName(Archive& archive, const wchar_t* key, EntityDefName& name)
{
    FixedString<EntityDefName::BUFFER_SIZE> text(name.GetText());
    ReadText(archive, key, text);
    if (!archive.HasFailed())
    {
        name = String::IsEqual(text.GetText(), L"Invalid") ? L"" : text.GetText();
    }
}

// Enumerations travel as ints; a value the stream does not hold stays invalid.
inline void ReadEnum(Archive& archive, const wchar_t* key, int32_t& value)
{
    value = -1;
    archive.ReadInt(key, value);
}

} // namespace CommandPayload

// Stands in for a payload block whose type belongs to a system not built yet (client information
// and quests): it stores nothing, so a command that carries one crosses the wire with that block
// empty until the real type takes its place.
class UnbuiltPayloadBlock : public Archivable
{
public:
    void Load(Archive& archive) override {}
    void Save(Archive& archive) const override {}
};

} // namespace Yarv
