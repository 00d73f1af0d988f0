/*
 * Reads and checks the element count that a list reader loops on, and reports lists that outgrow a
 * fixed container.
 */
#include "Engine/Archive/ArchiveArray.h"

namespace Yarv::ArchiveArray
{

int ReadCount(Archive& archive, const wchar_t* countKey)
{
    // Stays 0 if a text archive lacks the key, so the list reads as empty.
    int count = 0;
    archive.ReadInt(countKey, count);
    if (archive.HasFailed())
    {
        return 0;
    }
    if (count < 0 || count > MAX_COUNT || count > archive.GetMaxRemainingValueCount())
    {
        // Damaged or hostile input: nothing after this count can be trusted.
        LOG(L"%s holds the count %d, which cannot be right: the rest is dropped.\n", countKey, count);
        // Marking the failure also stops the callers' element loops, which test HasFailed.
        archive.SetFailed();
        return 0;
    }
    return count;
}

void ReportExceeded(const wchar_t* countKey, int count, int maxCount)
{
    Report::Error(
        L"%s exceeds the maximum allowed. %d requested but only %d allowed. If a larger number is needed bug a "
        L"programmer!\n",
        countKey, count, maxCount);
}

} // namespace Yarv::ArchiveArray
