#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/SingleLineArchivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

// The name of an entity definition: its file's base name, at most MAX_LENGTH characters, empty
// for none. Names are how data files, saves, commands and build lists refer to definitions.
//
// The name caches its position in the entity manifest. The cache is never saved and every change
// of the text forgets it. A lookup ignores case (data written on case-insensitive systems names
// files freely), but equality of two unresolved names compares the texts as they are: two names
// that differ in case only address the same definition yet compare unequal until both are
// resolved. A name missing from the manifest caches nothing and is searched again on every call.
class EntityDefName : public SingleLineArchivable
{
public:
    static constexpr int BUFFER_SIZE = 80;
    static constexpr int MAX_LENGTH = BUFFER_SIZE - 1;

    EntityDefName() : m_ManifestIndex(-1) {}
    EntityDefName(const wchar_t* text);
    EntityDefName(const EntityDefName& other) = default;
    EntityDefName& operator=(const EntityDefName& other) = default;
    EntityDefName& operator=(const wchar_t* text);
    virtual ~EntityDefName() = default;

    bool IsValid() const { return !m_Name.IsEmpty(); }
    const wchar_t* GetText() const { return m_Name.GetText(); }
    operator const wchar_t*() const { return m_Name.GetText(); }

    // The position of the name in the manifest of the active entity system, -1 when it has none.
    int GetIndex() const;
    void ResetIndex() { m_ManifestIndex = -1; }

    bool operator==(const EntityDefName& other) const;
    bool operator!=(const EntityDefName& other) const { return !(*this == other); }

    // "Invalid" reads as the empty name; a text too long keeps its first MAX_LENGTH characters.
    void Read(const wchar_t* label, Archive& archive) override;
    void Write(const wchar_t* label, Archive& archive) const override;

private:
    FixedString<BUFFER_SIZE> m_Name;
    mutable int m_ManifestIndex;
};

// A list of definition names as definition files hold it: "count", then one "entityDefName" per
// name. Loading appends to what the list holds.
class EntityDefNameDynamicVector : public DynamicVector<EntityDefName, 1>, public Archivable
{
public:
    ~EntityDefNameDynamicVector() override = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

} // namespace Yarv
