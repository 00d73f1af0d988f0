#include "Kt/Debug/GameDebugMenu.h"

#include "Engine/String/String.h"
#include "Engine/Window/Window.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/AI/QuestManager.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SimulationSwitches.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Kt/Sound/MusicSystem.h"

#include <functional>
#include <initializer_list>

namespace Yarv
{

AIAlwaysAcceptAlliancesDebugMenuItem::~AIAlwaysAcceptAlliancesDebugMenuItem()
{
    if (GetValue())
    {
        PlayerDiplomacyAI::SetAlwaysAcceptAlliancesOn(false);
    }
}

void AIAlwaysAcceptAlliancesDebugMenuItem::Select(bool isForward)
{
    BoolDebugMenuItem::Select(isForward);
    PlayerDiplomacyAI::SetAlwaysAcceptAlliancesOn(GetValue());
}

namespace
{

PlayerSystem* GetStartedPlayerSystem()
{
    return g_Game.HasGalaxy() && g_Game.GetGalaxy().IsStartedUp() ? &g_Game.GetGalaxy().GetPlayerSystem() : nullptr;
}

// The active player, and every other player whose normal slot is in use, in index order; nothing
// without an active player.
void ForEachOtherPlayer(PlayerSystem& players, const std::function<void(IPlayer& active, IPlayer& other)>& apply)
{
    Entity* const pActive = players.GetActivePlayer();
    IPlayer* const pActivePlayer = pActive != nullptr ? pActive->GetIPlayerPtr() : nullptr;
    if (pActivePlayer == nullptr)
    {
        return;
    }
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        Entity* const pOther = players.GetNormalPlayer(i);
        if (i != pActivePlayer->GetIndex() && players.IsNormalPlayerSlotInUse(i) && pOther != nullptr &&
            pOther->GetIPlayerPtr() != nullptr)
        {
            apply(*pActivePlayer, *pOther->GetIPlayerPtr());
        }
    }
}

} // namespace

AIDisabledDebugMenuItem::~AIDisabledDebugMenuItem()
{
    if (GetValue())
    {
        PlayerAI::SetPlayerAISwitchOn(true);
    }
}

void AIDisabledDebugMenuItem::Select(bool isForward)
{
    BoolDebugMenuItem::Select(isForward);
    PlayerAI::SetPlayerAISwitchOn(!GetValue());
}

AutoCastDisabledDebugMenuItem::~AutoCastDisabledDebugMenuItem()
{
    if (GetValue())
    {
        PlanetContext::SetDeveloperToggle(GetLabel(), false);
    }
}

void AutoCastDisabledDebugMenuItem::Select(bool isForward)
{
    BoolDebugMenuItem::Select(isForward);
    PlanetContext::SetDeveloperToggle(GetLabel(), GetValue());
}

void SimulationSwitchDebugMenuItem::Select(bool)
{
    if (GetStartedPlayerSystem() != nullptr)
    {
        Apply(g_Game.GetGalaxy().GetSimulationSwitches());
    }
}

void SimulationSwitchDebugMenuItem::Apply(SimulationSwitches& switches)
{
    const bool isOn = !switches.IsOn(m_Switch);
    switches.Set(m_Switch, isOn);
    SetValue(isOn);
}

void SimulationSwitchDebugMenuItem::Update()
{
    SetValue(GetStartedPlayerSystem() != nullptr && g_Game.GetGalaxy().GetSimulationSwitches().IsOn(m_Switch));
}

DeveloperToggleDebugMenuItem::~DeveloperToggleDebugMenuItem()
{
    if (GetValue())
    {
        PlanetContext::SetDeveloperToggle(GetLabel(), false);
    }
}

void DeveloperToggleDebugMenuItem::Select(bool isForward)
{
    BoolDebugMenuItem::Select(isForward);
    PlanetContext::SetDeveloperToggle(GetLabel(), GetValue());
}

void DeveloperToggleDebugMenuItem::Update()
{
    SetValue(PlanetContext::IsDeveloperToggleOn(GetLabel()));
}

void ForceAllEntitiesDetectedDebugMenuItem::Select(bool isForward)
{
    DeveloperToggleDebugMenuItem::Select(isForward);
    if (GetStartedPlayerSystem() == nullptr)
    {
        return;
    }
    Galaxy& galaxy = g_Game.GetGalaxy();
    for (EntityType::Enum type : {EntityType::Star, EntityType::Planet})
    {
        const EntityList& wells = galaxy.GetEntityListOfType(type);
        for (EntityList::ConstIterator i = wells.Begin(); i != wells.End(); ++i)
        {
            for (int player = 0; player < PlayerSystem::NORMAL_PLAYER_COUNT; ++player)
            {
                if (PlayerOrbitBodyInfo* const pInfo = (*i)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(player))
                {
                    pInfo->MarkDetected();
                }
            }
        }
    }
}

void AIChangeRelationshipDebugMenuItem::Select(bool isForward)
{
    if (PlayerSystem* const pPlayers = GetStartedPlayerSystem())
    {
        Apply(*pPlayers, isForward);
    }
}

void AIChangeRelationshipDebugMenuItem::Apply(PlayerSystem& players, bool isForward) const
{
    const float amount = isForward ? m_Amount : -m_Amount;
    ForEachOtherPlayer(players,
                       [amount](IPlayer& active, IPlayer& other) {
                           other.GetDiplomacyAI().ChangeRelationship(active.GetIndex(),
                                                                     RelationshipChangeType::DiplomaticAction, amount);
                       });
}

void AIGiveEnvoyBonusDebugMenuItem::Select(bool isForward)
{
    if (PlayerSystem* const pPlayers = GetStartedPlayerSystem())
    {
        Apply(*pPlayers, isForward);
    }
}

void AIGiveEnvoyBonusDebugMenuItem::Apply(PlayerSystem& players, bool isForward)
{
    const float amount = isForward ? 0.5f : -0.5f;
    ForEachOtherPlayer(
        players,
        [amount](IPlayer& active, IPlayer& other)
        {
            other.GetDiplomacyAI().ChangeRelationship(active.GetIndex(), RelationshipChangeType::EnvoyBonus, amount);
            active.GetDiplomacyAI().ChangeRelationship(other.GetIndex(), RelationshipChangeType::EnvoyBonus, amount);
        });
}

void AIGiveQuestDebugMenuItem::Select(bool)
{
    if (PlayerSystem* const pPlayers = GetStartedPlayerSystem())
    {
        Apply(*pPlayers);
    }
}

void AIGiveQuestDebugMenuItem::Apply(PlayerSystem& players)
{
    ForEachOtherPlayer(players, [](IPlayer& active, IPlayer& other)
                       { other.GetDiplomacyAI().GetQuestManager().ForceQuest(active.GetIndex()); });
}

void AIForceSendHostileFleetArrivedTauntDebugMenuItem::Select(bool)
{
    if (const PlayerSystem* const pPlayers = GetStartedPlayerSystem())
    {
        Apply(*pPlayers, g_Selection);
    }
}

void AIForceSendHostileFleetArrivedTauntDebugMenuItem::Apply(const PlayerSystem& players, const Selection& selection)
{
    const Entity* const pEntity = selection.GetSubSelectedEntity();
    const int ownerIndex = pEntity != nullptr ? IPlayerOwned::GetEntityPlayerOwnerIndex(pEntity) : -1;
    if (ownerIndex != -1)
    {
        PlayerDiplomacyAI::SendTaunt(ownerIndex, TauntType::HostileFleetArrived, L"planet name param", players);
    }
}

namespace
{

// The resources and credits one use of the giving entries adds.
constexpr float DEBUG_GIFT_AMOUNT = 1000.0f;
// Quick play gives the local player the gifts this many times over.
constexpr int QUICK_PLAY_GIFT_COUNT = 1000;

} // namespace

void GivePlayerMaxResearchLevels(IPlayer& player)
{
    const EntityList& subjects = player.GetResearchSubjects();
    for (EntityList::ConstIterator i = subjects.Begin(); i != subjects.End(); ++i)
    {
        if (IResearchSubject* const pSubject = (*i)->GetIResearchSubjectPtr())
        {
            pSubject->SetToMaxLevel(true);
        }
    }
    player.RebuildModifierTables(true);
    player.RebuildModifierTables(false);
    wchar_t text[256];
    String::Format(text, L"%s now has all research.", player.GetName().c_str());
    g_Game.PostNotice(text);
}

void GivePlayerResources(IPlayer& player)
{
    player.AddResource(ResourceType::Metal, DEBUG_GIFT_AMOUNT, ResourceChangeContext::GainedFromDebug);
    player.AddResource(ResourceType::Crystal, DEBUG_GIFT_AMOUNT, ResourceChangeContext::GainedFromDebug);
}

void GivePlayerCredits(IPlayer& player)
{
    player.AddResource(ResourceType::Credits, DEBUG_GIFT_AMOUNT, ResourceChangeContext::GainedFromDebug);
}

void SetupQuickPlayDebugMenuItem::Select(bool)
{
    Apply(GetStartedPlayerSystem());
}

void SetupQuickPlayDebugMenuItem::Apply(PlayerSystem* pPlayers)
{
    for (const wchar_t* name :
         {L"Instant Build Times", L"Infinite AntiMatter", L"Instant Ability Cooldowns", L"No Slot Restrictions"})
    {
        PlanetContext::SetDeveloperToggle(name, true);
    }
    Entity* const pActive = pPlayers != nullptr ? pPlayers->GetActivePlayer() : nullptr;
    IPlayer* const pPlayer = pActive != nullptr ? pActive->GetIPlayerPtr() : nullptr;
    if (pPlayer == nullptr)
    {
        return;
    }
    GivePlayerMaxResearchLevels(*pPlayer);
    for (int i = 0; i < QUICK_PLAY_GIFT_COUNT; ++i)
    {
        GivePlayerResources(*pPlayer);
        GivePlayerCredits(*pPlayer);
    }
}

GameDebugMenu::GameDebugMenu()
{
    m_Root.SetTakesOpenerAsParent(false);
    for (DebugMenuPage* pPage : {&m_ChangeGalaxy, &m_Overlays, &m_EntityInfo, &m_PlayerInfo, &m_Rendering, &m_Windows,
                                 &m_Camera, &m_UserInput, &m_Sound, &m_Dump, &m_Settings, &m_Network})
    {
        m_Root.AddItem(pPage);
    }
    // Placeholder: "Change Entity", "Change Player", "Spawn Entity", the single step and the game
    // speed entries of "Change Galaxy" join with the developer tools, the first two between
    // "Overrides" and "Change AI" in key order.
    m_ChangeGalaxy.AddItem(&m_SetupQuickPlay);
    m_ChangeGalaxy.AddItem(&m_Overrides);
    m_ChangeGalaxy.AddItem(&m_ChangeAI);
    for (DebugMenuItem2* pItem :
         std::initializer_list<DebugMenuItem2*>{&m_AllEntitiesDetected, &m_DamageDisabled, &m_HyperspaceDisabled,
                                                &m_InstantBuildTimes, &m_InstantAbilityCooldowns, &m_NoSlotRestrictions,
                                                &m_InfiniteAntiMatter, &m_MaxPlanetPopulation, &m_WeaponsDisabled})
    {
        m_Overrides.AddItem(pItem);
    }
    for (DebugMenuItem2* pItem : std::initializer_list<DebugMenuItem2*>{
             &m_AIDisabled, &m_AutoCastDisabled, &m_AutoAttackDisabled, &m_AIAlwaysAcceptAlliances, &m_GiveRelationship,
             &m_TakeRelationship, &m_GiveEnvoyBonus, &m_GiveQuest, &m_SendTaunt})
    {
        m_ChangeAI.AddItem(pItem);
    }
    // Placeholder: the entries of the other pages (the galaxy, entity, player, rendering, camera,
    // input, dump, settings and network switches and actions) join with the developer tools.
    // Placeholder: "Show Window Overlay", "Show Window Tab Order", "Show FrontEnd Status", "Force
    // Escape Menu Network Status Action" and "Force Show Load Screen" are read by the developer
    // overlay, the front end, the escape menu and the loading screen, with those.
    for (BoolDebugMenuItem* pItem :
         {&m_ShowWindowAreas, &m_ShowWindowStatus, &m_ShowWindowOverlay, &m_ShowWindowTabOrder,
          &m_ShowBrushesUnderCursor, &m_ShowBrushesRendered, &m_ShowFrontEndStatus,
          &m_ForceEscapeMenuNetworkStatusAction, &m_ForceShowLoadScreen})
    {
        m_Windows.AddItem(pItem);
    }
    // Placeholder: the other switches of "Overlays" (frame rate, profiler, memory, entity counts,
    // times, network, commands, bloom steps, shaders) join ahead of and after these with the
    // developer tools.
    m_Overlays.AddItem(&m_ShowEffectStats);
    m_Overlays.AddItem(&m_ShowParticleStats);
    m_EntityInfo.AddItem(&m_ShowEntityShield);
    m_Rendering.AddItem(&m_ShowElevatorConnections);
    m_Camera.AddItem(&m_MinDistanceDisabled);
    m_Camera.AddItem(&m_LockCamera);
    m_UserInput.AddItem(&m_AlternateZInterface);
    for (DebugMenuItem2* pItem : std::initializer_list<DebugMenuItem2*>{
             &m_ShowSounds, &m_ShowMusic, &m_ShowValidMusicTracks, &m_PlayEffectSound, &m_PlayWeaponSound,
             &m_PlayDialogueSound, &m_PlayUISound, &m_PlayMusic, &m_SkipToNextTrack, &m_PlayAnnouncement,
             &m_ChangeActivePlayer, &m_StopAllSounds, &m_PlayStressTest})
    {
        m_Sound.AddItem(pItem);
    }
    SelectPage(&m_Root);
}

bool GameDebugMenu::ToggleAIDisabled()
{
    m_AIDisabled.Select(true);
    return m_AIDisabled.GetValue();
}

DebugTextRender::StringInfoVector* GameDebugMenu::GetBrushesUnderCursorList()
{
    return m_ShowBrushesUnderCursor.GetValue() ? &m_BrushesUnderCursor : nullptr;
}

DebugTextRender::StringInfoVector* GameDebugMenu::GetBrushesRenderedList()
{
    return m_ShowBrushesRendered.GetValue() ? &m_BrushesRendered : nullptr;
}

void GameDebugMenu::ApplyWindowSwitches() const
{
    Window::SetShowWindowAreas(m_ShowWindowAreas.GetValue());
}

void GameDebugMenu::RenderWindowOverlays(const Window& root, const CursorCoord& cursor)
{
    if (m_ShowWindowStatus.GetValue())
    {
        DebugTextRender::StringInfoVector status;
        Window::PrintTree(&root, status, cursor);
        DebugTextRender::RenderList(0, 0, status, DebugTextRender::ALIGN_TOP_LEFT);
    }
    if (m_ShowBrushesRendered.GetValue())
    {
        DebugTextRender::RenderList(0, 100, m_BrushesRendered, DebugTextRender::ALIGN_RIGHT);
    }
    if (m_ShowBrushesUnderCursor.GetValue())
    {
        DebugTextRender::RenderList(0, 0, m_BrushesUnderCursor, DebugTextRender::ALIGN_RIGHT);
    }
    m_BrushesRendered.Clear();
    m_BrushesUnderCursor.Clear();
}

void GameDebugMenu::RenderSoundOverlays() const
{
    m_PlayStressTest.Run();
    if (m_ShowSounds.GetValue())
    {
        DebugTextRender::StringInfoVector lines;
        SoundDebugText::BuildSoundLines(lines);
        DebugTextRender::RenderList(5, 5, lines, DebugTextRender::ALIGN_TOP_LEFT);
    }
    if (m_ShowMusic.GetValue())
    {
        g_MusicSystem.DrawDebugInfo(m_ShowValidMusicTracks.GetValue());
    }
}

void GameDebugMenu::RenderEffectOverlays() const
{
    if (m_ShowEffectStats.GetValue())
    {
        g_EffectSystem.RenderStatistics();
    }
    if (!g_ParticleSimulationSystem.IsSetUp())
    {
        return;
    }
    ParticleStats& stats = g_ParticleSimulationSystem.GetStats();
    if (m_ShowParticleStats.GetValue())
    {
        stats.Report(g_ParticleSimulationSystem, g_ParticleSimulationDefinitionSystem);
    }
    stats.NextFrame();
}

} // namespace Yarv
