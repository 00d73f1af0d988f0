#pragma once

#include "Engine/String/FixedString.h"

namespace Yarv
{

class Archive;

// The base of the user files that carry a version number (settings, key bindings, the enabled
// mods, camera constants, achievements). Such a file is the header, "Version", then the owner's
// values. Load reads the file when it is there and current; a missing, unreadable or old file is
// replaced by one holding the owner's current values (its defaults at start-up), which are then
// read back.
class VersionedFileArchive
{
public:
    VersionedFileArchive(const wchar_t* fileName, int versionNumber);
    virtual ~VersionedFileArchive() = default;

    virtual bool IsOldVersion(int versionFromFile) const;
    virtual void Load(Archive& archive, int versionFromFile) {}
    virtual void Save(Archive& archive) {}

    void Load();
    // False when the file could not be opened for writing (the file layer has reported it).
    bool Save();

    const wchar_t* GetFileName() const { return m_FileName; }
    int GetVersionNumber() const { return m_VersionNumber; }

protected:
    FixedString<260> m_FileName;
    // FileArchiveSystem::KIND_TEXT unless the owner chooses binary.
    int m_ArchiveKind;
    int m_VersionNumber;
};

} // namespace Yarv
