#pragma once

#include "Engine/File/FilePath.h"

namespace Yarv
{

class Archive;

// The base of the user files that carry a version number (settings, key bindings, the enabled
// mods, camera constants, achievements). Such a file is the header, "Version", then the owner's
// values. Load reads the file when it is there and current; a missing, unreadable or old file is
// replaced by one holding the owner's current values (its defaults at start-up), which are then
// read back.
//
// These files are the player's own, not data written by hand for the game: a damaged one (cut
// short, a bad value, an unreadable kind) is reported once, in one line naming the file and what
// went wrong; the values that could not be read keep the owner's current ones, and the file is
// written anew whole from the values in use. An entry that is no regular file (a FIFO, a device)
// is never read nor replaced. The file is written whole or not at all (FileAccess::Replace): a
// failed save leaves the previous file as it was.
class VersionedFileArchive
{
public:
    VersionedFileArchive(const wchar_t* fileName, int versionNumber);
    virtual ~VersionedFileArchive() = default;

    virtual bool IsOldVersion(int versionFromFile) const;
    virtual void Load(Archive& archive, int versionFromFile) {}
    virtual void Save(Archive& archive) {}

    void Load();
    // False when the file could not be written whole (the file layer has reported why); the
    // previous file is then as it was.
    bool Save();

    // Load shows, logs and writes nothing: for a pass over a file that another pass reads again and
    // reports on.
    void SetQuiet(bool isQuiet) { m_IsQuiet = isQuiet; }

    const wchar_t* GetFileName() const { return m_FileName; }
    int GetVersionNumber() const { return m_VersionNumber; }
    // The system error code of the last failed Save; 0 after a successful one.
    int GetSaveError() const { return m_SaveError; }

protected:
    FilePath m_FileName;
    // FileArchiveSystem::KIND_TEXT unless the owner chooses binary.
    int m_ArchiveKind;
    int m_VersionNumber;

private:
    void ReportDamage(const wchar_t* problem, const wchar_t* reason) const;
    // Writes the damaged file anew from the owner's values and reports it, or that it could not be.
    void ReportWrittenAnew(const wchar_t* reason);

    bool m_IsQuiet = false;
    int m_SaveError = 0;
};

} // namespace Yarv
