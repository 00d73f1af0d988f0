#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

// The names of players whose chat the user does not want to see, in game and online alike. One
// list for the program, compared without regard to case, kept in "ignore.txt" in the per-user
// settings folder and written again after every change.
class IgnoreSystem
{
public:
    static constexpr const wchar_t* FILE_NAME = L"ignore.txt";

    // Replaces the list with the file's, when there is a file.
    void Load();
    void Save() const;
    void Clear() { m_Names.Clear(); }

    bool IsIgnored(const wchar_t* name) const;
    void Add(const wchar_t* name);
    void Remove(const wchar_t* name);
    // Removes an ignored name (false) or adds it (true).
    bool Toggle(const wchar_t* name);

    int GetCount() const { return m_Names.Size(); }
    const wchar_t* GetName(int index) const { return m_Names[index]; }

private:
    int Find(const wchar_t* name) const;

    DynamicVector<FixedString<256>, 1> m_Names;
};

} // namespace Yarv
