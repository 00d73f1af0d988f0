#pragma once

#include "Engine/Archive/Archive.h"

namespace Yarv
{

class File;

// An archive on an open file. The file belongs to the file archive system, which opens it, creates
// the archive on it and closes it when the archive is destroyed.
class FileArchive : public Archive
{
public:
    FileArchive(File* pFile, bool isBitExact) : m_pFile(pFile), m_IsBitExact(isBitExact) {}

    File* GetFile() const { return m_pFile; }
    bool IsBitExact() const { return m_IsBitExact; }

    int64_t GetMaxRemainingValueCount() const override;

protected:
    File* m_pFile;
    // Text form only: floats carry their bit patterns beside the decimals.
    bool m_IsBitExact;
};

} // namespace Yarv
