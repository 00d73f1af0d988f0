/*
 * Stamps the moment an entity is pinged, shows the ping effect there and tells the local player in
 * words that fit what that player knows. Ping writes the time first, then raises the message when
 * asked, then plays the effect if a presenter exists. The activity test later compares the same
 * stamp with the real-time clock, so both sides must read that clock. Nothing here runs on a
 * timer: a ping simply stops being active as time passes.
 */
#include "Kt/Entity/Interfaces/IPing.h"

#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Entity/Support/BuffEffectAttachType.h"
#include "Kt/Entity/Support/BuffPresentation.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

void IPing::Ping(const Entity* pPingingPlayer, bool isMessageShown)
{
    m_LastPingTime = g_TimeSystem.GetRealTime();
    if (isMessageShown)
    {
        RaisePingMessage(pPingingPlayer);
    }
    // Shown only: the ping effect, above the entity when it can carry buffs, else at its centre.
    if (BuffPresenter* pPresenter = BuffPresentation::GetPresenter())
    {
        Entity& entity = *GetOwner();
        const wchar_t* const effectName = g_GameplayConstantsSystem.GetEffectData().pingEffect.GetText();
        if (entity.GetIBuffContainerPtr() != nullptr)
        {
            pPresenter->PlayEntityEffectAtAttachPoint(entity, effectName,
                                                      BuffEffectAttachInfo(BuffEffectAttachType::Above));
        }
        else
        {
            pPresenter->PlayEntityEffect(entity, effectName, GalaxyPositionOffset(), GalaxyOrientation(), false);
        }
    }
}

bool IPing::IsPingActive() const
{
    return IsPingActive(g_TimeSystem.GetRealTime());
}

bool IPing::IsPingActive(double realTime) const
{
    // The stamp starts at -1, and the first test keeps an entity that was never pinged from
    // counting as active while the clock is still low. At exactly the ping time the mark is over,
    // as the comparison is strict.
    return m_LastPingTime > 0.0 && realTime - m_LastPingTime < g_GameplayConstantsSystem.GetPingTime();
}

void IPing::RaisePingMessage(const Entity* pPingingPlayer) const
{
    Entity* const pEntity = GetOwner();
    const Galaxy* const pGalaxy = pEntity->GetGalaxy();
    // Without a galaxy there is no player system to ask who is local, so no message is raised; the
    // effect in Ping is still played.
    if (pGalaxy == nullptr)
    {
        return;
    }
    const PlayerSystem& players = pGalaxy->GetPlayerSystem();
    const int localIndex = players.GetActivePlayerIndex();
    const Entity* const pLocal = players.GetAnyPlayer(localIndex);
    // pLocal is tested for null first, so a null pinging player can't match it and still leads to
    // a message.
    if (pLocal == nullptr || pLocal == pPingingPlayer)
    {
        return;
    }
    const IPlayer& local = *pLocal->GetIPlayerPtr();
    const wchar_t* const pingerName = pPingingPlayer != nullptr ? GameEventText::PlayerName(pPingingPlayer) : L"";
    const IOrbitBody* const pBody = pEntity->GetIOrbitBodyPtr();
    const PlayerOrbitBodyInfo* const pBodyInfo = pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(localIndex) : nullptr;
    Entity* const pWell = IChild::GetEntityOrbitBody(pEntity);
    const IOrbitBody* const pWellBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    const PlayerOrbitBodyInfo* const pWellInfo =
        pWellBody != nullptr ? pWellBody->GetPlayerOrbitBodyInfo(localIndex) : nullptr;
    // The tests run from most to least knowledge and the first that holds picks the text, so the
    // entity's name appears only in this branch.
    if (local.IsEntityDetected(*pEntity) || (pBody != nullptr && pBody->IsExploredByActivePlayer()) ||
        IStar::IsStar(pEntity))
    {
        players.RaiseGameEvent(GameEvent(
            GameEventType::Ping,
            GameEventText::Format(L"IDS_GAMEMESSAGE_PING", pingerName, GameEventText::EntityName(pEntity)).GetText(),
            pEntity));
    }
    else if (pBodyInfo != nullptr && pBodyInfo->IsExploredOrNextToExplored())
    {
        players.RaiseGameEvent(
            GameEvent(GameEventType::Ping,
                      GameEventText::Format(L"IDS_GAMEMESSAGE_PING_NOTEXPLORED", pingerName).GetText(), pEntity));
    }
    else if (pWell != nullptr && pWell != pEntity && pWellInfo != nullptr && pWellInfo->IsExplored())
    {
        players.RaiseGameEvent(GameEvent(
            GameEventType::Ping,
            GameEventText::Format(L"IDS_GAMEMESSAGE_PING_NOTDETECTED", pingerName, GameEventText::EntityName(pWell))
                .GetText(),
            pWell));
    }
    else
    {
        // No entity is attached to this event, so it points to no place on the map.
        players.RaiseGameEvent(GameEvent(GameEventType::Ping,
                                         GameEventText::Format(L"IDS_GAMEMESSAGE_PING_UNKNOWN", pingerName).GetText()));
    }
}

} // namespace Yarv
