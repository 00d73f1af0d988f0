#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/SingleLineArchivable.h"
#include "Engine/String/FixedString.h"

#include <cstddef>
#include <vector>

namespace Yarv
{

// The name of a sound data entry, as definition files refer to it.
class SoundID : public SingleLineArchivable
{
public:
    static constexpr int TEXT_SIZE = 256;

    SoundID() = default;
    explicit SoundID(const wchar_t* name) { m_Name.AssignTruncated(name); }

    void Read(const wchar_t* label, Archive& archive) override;
    void Write(const wchar_t* label, Archive& archive) const override;

    bool IsValid() const { return m_Name[0] != 0; }
    const wchar_t* GetText() const { return m_Name.GetText(); }

private:
    FixedString<TEXT_SIZE> m_Name;
};

// A list of sound names handed out in turn: the second first, then on through the list.
class SoundIDVector : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // The same list under other keys ("musicThemeCount"/"musicTheme").
    void Read(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey);
    void Write(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey) const;

    const SoundID& GetNextSoundID();
    int Size() const { return static_cast<int>(m_Sounds.size()); }
    const SoundID& operator[](int index) const { return m_Sounds[static_cast<size_t>(index)]; }
    void PushBack(const SoundID& sound) { m_Sounds.push_back(sound); }
    void Clear() { m_Sounds.clear(); }

private:
    std::vector<SoundID> m_Sounds;
    int m_LastIndex = 0;
};

} // namespace Yarv
