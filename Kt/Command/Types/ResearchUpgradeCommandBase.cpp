#include "Kt/Command/Types/ResearchUpgradeCommandBase.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

void ResearchUpgradeCommandBase::Load(Archive& archive)
{
    archive.ReadInt(L"PlayerIndex", playerIndex);
    CommandPayload::ReadDefName(archive, L"ResearchSubjectType", researchSubjectType);
}

void ResearchUpgradeCommandBase::Save(Archive& archive) const
{
    archive.WriteInt(L"PlayerIndex", playerIndex);
    archive.WriteSingleLine(L"ResearchSubjectType", researchSubjectType);
}

void ResearchUpgradeCommandBase::Execute(Galaxy* galaxy)
{
    IPlayer* const pPlayer =
        galaxy != nullptr ? CommandEntities::GetSenderPlayer(*galaxy, *this, playerIndex) : nullptr;
    if (pPlayer == nullptr)
    {
        return;
    }
    IResearchSubject* pSubject = nullptr;
    const EntityList& subjects = pPlayer->GetResearchSubjects();
    for (EntityList::ConstIterator i = subjects.Begin(); i != subjects.End() && pSubject == nullptr; ++i)
    {
        if ((*i)->GetEntityDef()->GetName() == researchSubjectType)
        {
            pSubject = (*i)->GetIResearchSubjectPtr();
        }
    }
    // A peer may name anything: a subject the player does not have is dropped.
    if (pSubject == nullptr)
    {
        LOG(L"%s: player %d has no research subject %s: dropped.\n", CommandID::GetName(GetCommandId()), playerIndex,
            researchSubjectType.GetText());
        return;
    }
    if (GetCommandId() == CommandID::ADD_RESEARCH_UPGRADE)
    {
        if (pSubject->GetUpgradeStatus(false, false, UISimulationContext::Simulation) ==
            IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED)
        {
            pSubject->BuyUpgrade(true);
        }
    }
    else if (pSubject->IsUpgrading(UISimulationContext::Simulation))
    {
        pSubject->CancelUpgrade();
    }
}

} // namespace Yarv
