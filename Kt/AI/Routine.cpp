/*
 * Runs a behaviour's start and finish hooks around one done flag, the only state saved here.
 */
#include "Kt/AI/Routine.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"

namespace Yarv
{

void Routine::Start()
{
    isDone = false;
    OnStart();
}

void Routine::Finish()
{
    if (isDone)
    {
        return;
    }
    // Set before the hook, so a Finish called from within OnFinish returns at once.
    isDone = true;
    OnFinish();
}

void Routine::Load(Archive& archive)
{
    archive.ReadBool(L"isDone", isDone);
}

void Routine::Save(Archive& archive) const
{
    archive.WriteBool(L"isDone", isDone);
}

uint32_t Routine::GetCheckSum() const
{
    return CheckSum::FromBool(isDone).GetBits();
}

} // namespace Yarv
