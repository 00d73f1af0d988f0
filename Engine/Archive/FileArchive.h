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

    // The wrap-around sum of the values read so far, 0 when the archive is opened. Two machines that
    // read the same data file get the same sum, so a peer can prove it plays with the same data
    // without sending the file: ints add their values (each of a pair or a rectangle too); floats,
    // doubles and bools their checksums (each float of a vector, a matrix or a colour too); strings
    // their UTF-16 code units in the binary form and nothing in the text form.
    uint32_t GetRunningSum() const { return m_RunningSum; }

protected:
    void AddToRunningSum(uint32_t value) { m_RunningSum += value; }

    File* m_pFile;
    // Text form only: floats carry their bit patterns beside the decimals.
    bool m_IsBitExact;

private:
    uint32_t m_RunningSum = 0;
};

} // namespace Yarv
