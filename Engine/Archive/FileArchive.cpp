/*
 * Takes the bytes left in a file open for reading as the bound.
 */
#include "Engine/Archive/FileArchive.h"

#include "Engine/File/File.h"

namespace Yarv
{

int64_t FileArchive::GetMaxRemainingValueCount() const
{
    return m_pFile != nullptr && m_pFile->GetAccess() == FileAccess::Read ? m_pFile->GetRemainingSize() : 0;
}

} // namespace Yarv
