#include "Kt/Debug/GameDebugMenu.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/Window.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/MissionManagement.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/AI/QuestManager.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Entity/Support/MissionType.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Types/Player.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Galaxy/PirateRaidSystem.h"
#include "Kt/Galaxy/SimulationSwitches.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Kt/Sound/MusicSystem.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDColor.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// A developer switch turned on or off by its menu name, as the game's record keeps it.
DeveloperChangeEntry MakeSwitchChange(const wchar_t* name, bool isOn)
{
    DeveloperChangeEntry change;
    change.kind = DeveloperChangeKind::Switch;
    change.name = name;
    change.value = isOn ? 1 : 0;
    return change;
}

// The switch entries flip their switch through a recorded change and show what it now is.
void FlipSwitch(BoolDebugMenuItem& item)
{
    const bool isOn = !DeveloperChange::IsSwitchOn(item.GetLabel());
    if (DeveloperChange::Make(MakeSwitchChange(item.GetLabel(), isOn)))
    {
        item.SetValue(isOn);
    }
}

DeveloperChangeEntry MakePlayerChange(DeveloperChangeKind::Enum kind, const PlayerSystem& players)
{
    DeveloperChangeEntry change;
    change.kind = kind;
    change.playerIndex = players.GetActivePlayerIndex();
    return change;
}

} // namespace

AIAlwaysAcceptAlliancesDebugMenuItem::~AIAlwaysAcceptAlliancesDebugMenuItem()
{
    if (GetValue())
    {
        PlayerDiplomacyAI::SetAlwaysAcceptAlliancesOn(false);
    }
}

void AIAlwaysAcceptAlliancesDebugMenuItem::Select(bool)
{
    FlipSwitch(*this);
}

void AIAlwaysAcceptAlliancesDebugMenuItem::Update()
{
    SetValue(PlayerDiplomacyAI::IsAlwaysAcceptAlliancesOn());
}

namespace
{

PlayerSystem* GetStartedPlayerSystem()
{
    return g_Game.HasGalaxy() && g_Game.GetGalaxy().IsStartedUp() ? &g_Game.GetGalaxy().GetPlayerSystem() : nullptr;
}

// Appends each line of a text to a debug text list.
void AddTextLines(DebugTextRender::StringInfoVector& list, const std::wstring& text, const Color& color)
{
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(L'\n', start);
        end = end == std::wstring::npos ? text.size() : end;
        DebugTextRender::AddColoredString(list, color, L"%s", text.substr(start, end - start).c_str());
        start = end + 1;
    }
}

// The player, and every other player whose normal slot is in use, in index order; nothing without
// the player.
void ForEachOtherPlayer(PlayerSystem& players, int playerIndex,
                        const std::function<void(IPlayer& active, IPlayer& other)>& apply)
{
    Entity* const pActive =
        PlayerSystem::IsNormalPlayerIndex(playerIndex) ? players.GetNormalPlayer(playerIndex) : nullptr;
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

void AIDisabledDebugMenuItem::Select(bool)
{
    FlipSwitch(*this);
}

void AIDisabledDebugMenuItem::Update()
{
    SetValue(!PlayerAI::IsPlayerAISwitchOn());
}

AutoCastDisabledDebugMenuItem::~AutoCastDisabledDebugMenuItem()
{
    if (GetValue())
    {
        PlanetContext::SetDeveloperToggle(GetLabel(), false);
    }
}

void AutoCastDisabledDebugMenuItem::Select(bool)
{
    FlipSwitch(*this);
}

void AutoCastDisabledDebugMenuItem::Update()
{
    SetValue(PlanetContext::IsDeveloperToggleOn(GetLabel()));
}

void SimulationSwitchDebugMenuItem::Select(bool)
{
    if (GetStartedPlayerSystem() == nullptr)
    {
        return;
    }
    const bool isOn = !g_Game.GetGalaxy().GetSimulationSwitches().IsOn(m_Switch);
    DeveloperChangeEntry change;
    change.kind = DeveloperChangeKind::SimulationSwitch;
    change.value = static_cast<int>(m_Switch);
    change.flag = isOn ? 1 : 0;
    if (DeveloperChange::Make(change))
    {
        SetValue(isOn);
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

void DeveloperToggleDebugMenuItem::Select(bool)
{
    FlipSwitch(*this);
}

void DeveloperToggleDebugMenuItem::Update()
{
    SetValue(PlanetContext::IsDeveloperToggleOn(GetLabel()));
}

void ForceAllEntitiesDetectedDebugMenuItem::Select(bool)
{
    DeveloperChangeEntry change = MakeSwitchChange(GetLabel(), !DeveloperChange::IsSwitchOn(GetLabel()));
    change.kind = DeveloperChangeKind::AllEntitiesDetected;
    if (DeveloperChange::Make(change))
    {
        SetValue(change.value != 0);
    }
}

namespace
{

// Every gravity well of the galaxy detected for the ten seats.
void MarkEveryWellDetected(Galaxy& galaxy)
{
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

} // namespace

void AIChangeRelationshipDebugMenuItem::Select(bool isForward)
{
    if (const PlayerSystem* const pPlayers = GetStartedPlayerSystem())
    {
        DeveloperChangeEntry change = MakePlayerChange(DeveloperChangeKind::Relationship, *pPlayers);
        change.amount = isForward ? m_Amount : -m_Amount;
        DeveloperChange::Make(change);
    }
}

void AIChangeRelationshipDebugMenuItem::Apply(PlayerSystem& players, bool isForward) const
{
    Apply(players, players.GetActivePlayerIndex(), isForward ? m_Amount : -m_Amount);
}

void AIChangeRelationshipDebugMenuItem::Apply(PlayerSystem& players, int playerIndex, float amount)
{
    ForEachOtherPlayer(players, playerIndex,
                       [amount](IPlayer& active, IPlayer& other) {
                           other.GetDiplomacyAI().ChangeRelationship(active.GetIndex(),
                                                                     RelationshipChangeType::DiplomaticAction, amount);
                       });
}

void AIGiveEnvoyBonusDebugMenuItem::Select(bool isForward)
{
    if (const PlayerSystem* const pPlayers = GetStartedPlayerSystem())
    {
        DeveloperChangeEntry change = MakePlayerChange(DeveloperChangeKind::EnvoyBonus, *pPlayers);
        change.flag = isForward ? 1 : 0;
        DeveloperChange::Make(change);
    }
}

void AIGiveEnvoyBonusDebugMenuItem::Apply(PlayerSystem& players, bool isForward)
{
    Apply(players, players.GetActivePlayerIndex(), isForward);
}

void AIGiveEnvoyBonusDebugMenuItem::Apply(PlayerSystem& players, int playerIndex, bool isForward)
{
    const float amount = isForward ? 0.5f : -0.5f;
    ForEachOtherPlayer(
        players, playerIndex,
        [amount](IPlayer& active, IPlayer& other)
        {
            other.GetDiplomacyAI().ChangeRelationship(active.GetIndex(), RelationshipChangeType::EnvoyBonus, amount);
            active.GetDiplomacyAI().ChangeRelationship(other.GetIndex(), RelationshipChangeType::EnvoyBonus, amount);
        });
}

void AIGiveQuestDebugMenuItem::Select(bool)
{
    if (const PlayerSystem* const pPlayers = GetStartedPlayerSystem())
    {
        DeveloperChange::Make(MakePlayerChange(DeveloperChangeKind::GiveQuest, *pPlayers));
    }
}

void AIGiveQuestDebugMenuItem::Apply(PlayerSystem& players, int playerIndex)
{
    ForEachOtherPlayer(players, playerIndex,
                       [](IPlayer& active, IPlayer& other)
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
    DeveloperChangeEntry change;
    change.kind = DeveloperChangeKind::SetupQuickPlay;
    const PlayerSystem* const pPlayers = GetStartedPlayerSystem();
    change.playerIndex = pPlayers != nullptr ? pPlayers->GetActivePlayerIndex() : -1;
    DeveloperChange::Make(change);
}

void SetupQuickPlayDebugMenuItem::Apply(PlayerSystem* pPlayers, int playerIndex)
{
    for (const wchar_t* name :
         {L"Instant Build Times", L"Infinite AntiMatter", L"Instant Ability Cooldowns", L"No Slot Restrictions"})
    {
        PlanetContext::SetDeveloperToggle(name, true);
    }
    Entity* const pActive = pPlayers != nullptr && PlayerSystem::IsNormalPlayerIndex(playerIndex)
                                ? pPlayers->GetNormalPlayer(playerIndex)
                                : nullptr;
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
    for (DebugMenuItem2* pItem : std::initializer_list<DebugMenuItem2*>{
             &m_SetupQuickPlay, &m_Overrides, &m_ChangeEntity, &m_ChangePlayer, &m_ChangeAI, &m_SpawnEntity,
             &m_SingleStep, &m_AutoSingleStep, &m_TakeScreenShotOnSingleStep, &m_ChangeBuildSpeed,
             &m_ChangeCultureSpeed, &m_ChangeIncomeRateSpeed, &m_ChangeResearchSpeed, &m_ChangeShipPhysicsSpeed,
             &m_ChangeFleetSupplyScalar})
    {
        m_ChangeGalaxy.AddItem(pItem);
    }
    for (DebugMenuItem2* pItem : std::initializer_list<DebugMenuItem2*>{
             &m_DamageEntity, &m_KillEntity, &m_KillAllPirates, &m_SpawnPirateRaid, &m_ColonizePlanet,
             &m_GiveExperience, &m_GiveAllPlanetUpgrades, &m_RemoveAllBuffs})
    {
        m_ChangeEntity.AddItem(pItem);
    }
    // Placeholder: "Physics Drifting testbed", "Change Asteroids", "Change DustClouds" and
    // "rotateEntity" join "Change Entity" after these, with the ship physics' test flags, the planets'
    // asteroid and dust cloud templates and the engine's older debug menu values.
    for (DebugMenuItem2* pItem : std::initializer_list<DebugMenuItem2*>{
             &m_ChangeActivePlayer, &m_ChangeActivePlayerIsAI, &m_ChangeRace, &m_ChangeColor, &m_ChangeTheme,
             &m_ChangePicture, &m_GiveResources, &m_GiveCredits, &m_GiveAllResearch})
    {
        m_ChangePlayer.AddItem(pItem);
    }
    // Placeholder: "Show Fleet Comparison", "Show Economy", "Show Research" and "Show Pirates" draw the
    // fleets', the economy's, the research's and the pirates' own displays, once those have one.
    for (BoolDebugMenuItem* pItem :
         {&m_ShowMissionQueue, &m_ShowFleetComparison, &m_ShowCombatState, &m_ShowEconomy, &m_ShowSpending,
          &m_ShowBuildLists, &m_ShowResearch, &m_ShowDiplomacyAI, &m_ShowPirates})
    {
        m_PlayerInfo.AddItem(pItem);
    }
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
    // Placeholder: the entries of the other pages (the rendering, camera, input, dump, settings and
    // network switches and actions) join with the developer tools.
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

void GameDebugMenu::BuildPlayerOverlayLines(const IPlayer& player, DebugTextRender::StringInfoVector& missions,
                                            DebugTextRender::StringInfoVector& planners,
                                            DebugTextRender::StringInfoVector& diplomacy) const
{
    const Color white(NAMED_COLOR_WHITE);
    if (m_ShowMissionQueue.GetValue())
    {
        DebugTextRender::AddColoredString(missions, Color(NAMED_COLOR_YELLOW), L"Missions of %s",
                                          player.GetName().c_str());
        AddTextLines(missions, player.GetMissionManagement().GetDebugText(), white);
    }
    if (m_ShowCombatState.GetValue())
    {
        EntityList attacks;
        player.GetMissionManagement().GetMissionsOfType(MissionType::AttackPlanet, attacks);
        DebugTextRender::AddColoredString(missions, Color(NAMED_COLOR_YELLOW), L"Attacks of %s: %d",
                                          player.GetName().c_str(), attacks.Size());
        for (EntityList::ConstIterator it = attacks.Begin(); it != attacks.End(); ++it)
        {
            AddTextLines(missions, (*it)->GetIMissionPtr()->GetDebugText(), white);
            AddTextLines(missions, (*it)->GetIMissionAttackPlanetPtr()->GetArmorDebugText(), white);
        }
    }
    const BuildAI& buildAI = player.GetBuildAI();
    if (m_ShowSpending.GetValue())
    {
        float total = 0.0f;
        for (int i = 0; i < BuildSpendingType::Count; ++i)
        {
            total += buildAI.GetSpending(static_cast<BuildSpendingType::Enum>(i));
        }
        for (int i = 0; i < BuildSpendingType::Count; ++i)
        {
            const float spent = buildAI.GetSpending(static_cast<BuildSpendingType::Enum>(i));
            DebugTextRender::AddWhiteString(planners, L"%s %.0f %.02f", BuildSpendingType::ToString(i),
                                            static_cast<double>(spent),
                                            static_cast<double>(total > 0.0f ? spent / total : 0.0f));
        }
    }
    if (m_ShowBuildLists.GetValue())
    {
        AddTextLines(planners, buildAI.GetDebugText(), white);
    }
    if (m_ShowDiplomacyAI.GetValue())
    {
        std::vector<std::wstring> lines;
        player.GetDiplomacyAI().GetDebugLines(lines);
        DebugTextRender::AddColoredString(diplomacy, Color(NAMED_COLOR_YELLOW), L"Diplomacy of %s",
                                          player.GetName().c_str());
        for (const std::wstring& line : lines)
        {
            DebugTextRender::AddWhiteString(diplomacy, L"%s", line.c_str());
        }
        AddTextLines(diplomacy, player.GetDiplomacyAI().GetQuestManager().GetDebugText(), white);
    }
}

void GameDebugMenu::RenderPlayerOverlays() const
{
    // Placeholder: the player whose tab the player screen shows comes first here, with the player
    // screen; until then the displays are of the sub-selected entity's owner.
    const PlayerSystem* const pPlayers = GetStartedPlayerSystem();
    const Entity* const pSelected = pPlayers != nullptr ? g_Selection.GetSubSelectedEntity() : nullptr;
    const int owner = pSelected != nullptr ? IPlayerOwned::GetEntityPlayerOwnerIndex(pSelected) : -1;
    const Entity* const pOwner =
        owner >= 0 && owner < pPlayers->GetPlayerCount() ? pPlayers->GetAnyPlayer(owner) : nullptr;
    if (pOwner == nullptr || pOwner->GetIPlayerPtr() == nullptr)
    {
        return;
    }
    DebugTextRender::StringInfoVector missions;
    DebugTextRender::StringInfoVector planners;
    DebugTextRender::StringInfoVector diplomacy;
    BuildPlayerOverlayLines(*pOwner->GetIPlayerPtr(), missions, planners, diplomacy);
    // The missions a quarter of the way across, 20 pixels down; the planners against the right edge;
    // the diplomacy along the bottom.
    if (missions.Size() > 0)
    {
        DebugTextRender::RenderList(g_Core.GetScreenWidth() / 4, 20, missions, DebugTextRender::ALIGN_TOP_LEFT);
    }
    if (planners.Size() > 0)
    {
        DebugTextRender::RenderList(5, 100, planners, DebugTextRender::ALIGN_RIGHT);
    }
    if (diplomacy.Size() > 0)
    {
        DebugTextRender::RenderList(5, 5, diplomacy, DebugTextRender::ALIGN_BOTTOM);
    }
}

bool DeveloperChange::IsRefused()
{
    return IsRefused(g_Game);
}

bool DeveloperChange::IsRefused(Game& game)
{
    if (game.IsServerSetup() || game.IsClientConnected())
    {
        game.PostNotice(L"Sorry, the developer menu can't change a multiplayer game.");
        return true;
    }
    if (game.GetRecordSystem().GetMode() == GameRecordMode::Playing)
    {
        game.PostNotice(L"Sorry, the developer menu can't change a record while it plays back.");
        return true;
    }
    return false;
}

namespace
{

// The switches that are no galaxy's and not the planets' table's.
constexpr const wchar_t* AI_DISABLED = L"AI Disabled";
constexpr const wchar_t* AI_ALWAYS_ACCEPT_ALLIANCES = L"AI Always Accept Alliances";
constexpr const wchar_t* ALL_ENTITIES_DETECTED = L"All Entities Detected";

} // namespace

bool DeveloperChange::IsSwitchOn(const wchar_t* name)
{
    if (String::IsEqual(name, AI_DISABLED))
    {
        return !PlayerAI::IsPlayerAISwitchOn();
    }
    if (String::IsEqual(name, AI_ALWAYS_ACCEPT_ALLIANCES))
    {
        return PlayerDiplomacyAI::IsAlwaysAcceptAlliancesOn();
    }
    return PlanetContext::IsDeveloperToggleOn(name);
}

void DeveloperChange::SetSwitch(const wchar_t* name, bool isOn)
{
    if (String::IsEqual(name, AI_DISABLED))
    {
        PlayerAI::SetPlayerAISwitchOn(!isOn);
    }
    else if (String::IsEqual(name, AI_ALWAYS_ACCEPT_ALLIANCES))
    {
        PlayerDiplomacyAI::SetAlwaysAcceptAlliancesOn(isOn);
    }
    else
    {
        PlanetContext::SetDeveloperToggle(name, isOn);
    }
}

std::vector<std::wstring> DeveloperChange::GetSwitchesOn()
{
    std::vector<std::wstring> names = PlanetContext::GetDeveloperTogglesOn();
    for (const wchar_t* name : {AI_DISABLED, AI_ALWAYS_ACCEPT_ALLIANCES})
    {
        if (IsSwitchOn(name))
        {
            names.emplace_back(name);
        }
    }
    return names;
}

void DeveloperChange::SetSwitchesOn(const std::vector<std::wstring>& names)
{
    const std::vector<std::wstring> on = GetSwitchesOn();
    for (const std::wstring& name : on)
    {
        SetSwitch(name.c_str(), false);
    }
    for (const std::wstring& name : names)
    {
        SetSwitch(name.c_str(), true);
    }
}

bool DeveloperChange::Make(const DeveloperChangeEntry& change)
{
    return Make(g_Game, change);
}

bool DeveloperChange::Make(Game& game, const DeveloperChangeEntry& change)
{
    if (IsRefused(game))
    {
        return false;
    }
    PlayerSystem* const pPlayers =
        game.HasGalaxy() && game.GetGalaxy().IsStartedUp() ? &game.GetGalaxy().GetPlayerSystem() : nullptr;
    Apply(pPlayers, change);
    if (pPlayers != nullptr)
    {
        game.GetRecordSystem().RecordDeveloperChange(change);
    }
    return true;
}

PlayerSystem* DeveloperChange::GetPlayersToChange()
{
    if (!g_Game.HasGalaxy() || !g_Game.GetGalaxy().IsStartedUp() || IsRefused())
    {
        return nullptr;
    }
    return &g_Game.GetGalaxy().GetPlayerSystem();
}

namespace
{

IPlayer* GetIPlayer(PlayerSystem& players, int playerIndex)
{
    Entity* const pPlayer =
        PlayerSystem::IsNormalPlayerIndex(playerIndex) ? players.GetNormalPlayer(playerIndex) : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// One step of a value that wraps within 0 to count - 1.
int StepWrapped(int value, int count, bool isForward)
{
    const int next = value + (isForward ? 1 : -1);
    return next < 0 ? count - 1 : (next >= count ? 0 : next);
}

struct PaceOptionInfo
{
    int32_t GameOptions::*pValue;
    int count;
    const wchar_t* notice;
};

PaceOptionInfo GetPaceOptionInfo(GalaxyPaceOption option)
{
    switch (option)
    {
        case GalaxyPaceOption::Build:
            return {&GameOptions::buildSpeed, GamePace::Count, L"BuildSpeed changed to %s"};
        case GalaxyPaceOption::Culture:
            return {&GameOptions::cultureSpeed, GamePace::Count, L"CultureSpeed changed to %s"};
        case GalaxyPaceOption::IncomeRate:
            return {&GameOptions::incomeSpeed, GamePace::Count, L"IncomeSpeed changed to %s"};
        case GalaxyPaceOption::Research:
            return {&GameOptions::researchSpeed, GamePace::Count, L"ResearchSpeed changed to %s"};
        case GalaxyPaceOption::ShipPhysics:
            return {&GameOptions::shipPhysicsSpeed, GamePace::Count, L"ShipPhysicsSpeed changed to %s"};
        case GalaxyPaceOption::FleetSupply:
        default:
            return {&GameOptions::fleetSupplyScalar, FleetSupplyScalar::Count, L"FleetSupplyScalar changed to %s"};
    }
}

void PostNoticeFormatted(const wchar_t* format, const wchar_t* first, const wchar_t* second = L"")
{
    wchar_t text[256];
    String::Format(text, format, first, second);
    g_Game.PostNotice(text);
}

} // namespace

void ChangeGalaxyPaceDebugMenuItem::Select(bool isForward)
{
    const PlayerSystem* const pPlayers = GetStartedPlayerSystem();
    DeveloperChangeEntry change;
    change.kind = DeveloperChangeKind::Pace;
    change.value = static_cast<int>(m_Option);
    change.flag = isForward ? 1 : 0;
    if (pPlayers != nullptr && DeveloperChange::Make(change))
    {
        const int value = GetValue(*pPlayers, m_Option);
        const wchar_t* const name = m_Option == GalaxyPaceOption::FleetSupply
                                        ? FleetSupplyScalar::ToString(static_cast<FleetSupplyScalar::Enum>(value))
                                        : GamePace::ToString(static_cast<GamePace::Enum>(value));
        PostNoticeFormatted(GetPaceOptionInfo(m_Option).notice, name != nullptr ? name : L"");
    }
}

int ChangeGalaxyPaceDebugMenuItem::GetValue(const PlayerSystem& players, GalaxyPaceOption option)
{
    return players.GetGameOptions().*GetPaceOptionInfo(option).pValue;
}

int ChangeGalaxyPaceDebugMenuItem::Apply(PlayerSystem& players, GalaxyPaceOption option, bool isForward)
{
    const PaceOptionInfo info = GetPaceOptionInfo(option);
    GameOptions options = players.GetGameOptions();
    options.*info.pValue = StepWrapped(options.*info.pValue, info.count, isForward);
    players.SetGameOptions(options);
    // The galaxy's setup goes into saves: a game continued from one keeps the new pace.
    if (g_Game.HasGalaxy() && &g_Game.GetGalaxy().GetPlayerSystem() == &players)
    {
        g_Game.GetGalaxy().GetGalaxySetup().gameOptions.*info.pValue = options.*info.pValue;
    }
    return options.*info.pValue;
}

void SingleStepDebugMenuItem::Select(bool)
{
    g_Game.RequestSingleStep();
}

void AutoSingleStepDebugMenuItem::Select(bool isForward)
{
    m_Rate += isForward ? 0.01f : -0.01f;
}

void AutoSingleStepDebugMenuItem::Update()
{
    Step(g_TimeSystem.GetRealTime());
}

bool AutoSingleStepDebugMenuItem::Step(double realTime)
{
    if (m_Rate <= 0.0f || realTime - m_LastStepTime <= static_cast<double>(m_Rate))
    {
        return false;
    }
    m_LastStepTime = realTime;
    g_Game.RequestSingleStep();
    return true;
}

void AutoSingleStepDebugMenuItem::GetDynamicText(FixedString<256>& text) const
{
    String::Format(StringBuffer(text.GetText(), 256), L"%-*s %.2f", LABEL_WIDTH, L"AutoSingleStepRate",
                   static_cast<double>(m_Rate));
}

void AllPlayersDebugMenuItem::Select(bool)
{
    if (GetStartedPlayerSystem() != nullptr)
    {
        DeveloperChangeEntry change;
        change.kind = DeveloperChangeKind::GiftAllPlayers;
        change.value = static_cast<int>(m_Kind);
        DeveloperChange::Make(change);
    }
}

void AllPlayersDebugMenuItem::Apply(PlayerSystem& players, Kind kind)
{
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        Entity* const pPlayer = players.IsNormalPlayerSlotInUse(i) ? players.GetNormalPlayer(i) : nullptr;
        if (pPlayer == nullptr || pPlayer->GetIPlayerPtr() == nullptr)
        {
            continue;
        }
        switch (kind)
        {
            case Kind::Resources:
                GivePlayerResources(*pPlayer->GetIPlayerPtr());
                break;
            case Kind::Credits:
                GivePlayerCredits(*pPlayer->GetIPlayerPtr());
                break;
            case Kind::AllResearch:
                GivePlayerMaxResearchLevels(*pPlayer->GetIPlayerPtr());
                break;
        }
    }
}

void ChangeActivePlayerIsAIDebugMenuItem::Select(bool)
{
    if (const PlayerSystem* const pPlayers = GetStartedPlayerSystem())
    {
        DeveloperChange::Make(MakePlayerChange(DeveloperChangeKind::ActivePlayerIsAI, *pPlayers));
    }
}

void ChangeActivePlayerIsAIDebugMenuItem::Apply(PlayerSystem& players, int playerIndex)
{
    IPlayer* const pPlayer = GetIPlayer(players, playerIndex);
    if (pPlayer == nullptr)
    {
        return;
    }
    const bool isAI = !pPlayer->IsPlayerAIControlActive();
    pPlayer->SetIsPlayerAIControlActive(isAI);
    pPlayer->SetIsUnitAIControlActive(isAI);
    players.GetPlayerSetup().GetSlot(pPlayer->GetIndex()).aiDifficulty = PlayerAIDifficulty::Hard;
    PostNoticeFormatted(L"%s changed to %s", pPlayer->GetName().c_str(), isAI ? L"AI" : L"NotAI");
}

void ChangePlayerRaceDebugMenuItem::Select(bool)
{
    if (const PlayerSystem* const pPlayers = GetStartedPlayerSystem())
    {
        DeveloperChange::Make(MakePlayerChange(DeveloperChangeKind::ChangeRace, *pPlayers));
    }
}

void ChangePlayerRaceDebugMenuItem::Apply(PlayerSystem& players, int playerIndex)
{
    IPlayer* const pPlayer = GetIPlayer(players, playerIndex);
    const EntitySystem* const pEntities = EntitySystem::GetActive();
    if (pPlayer == nullptr || pEntities == nullptr)
    {
        return;
    }
    const auto& races = pEntities->GetPlayerEntityDefNames();
    if (races.Size() == 0)
    {
        return;
    }
    const EntityDef* const pCurrent = pPlayer->GetOwner()->GetEntityDef();
    int next = 0;
    for (int i = 0; i < races.Size(); ++i)
    {
        if (pCurrent != nullptr && String::IsEqual(races[i].GetText(), pCurrent->GetName().GetText()))
        {
            next = (i + 1) % races.Size();
            break;
        }
    }
    if (!pPlayer->ChangeRace(races[next], true))
    {
        return;
    }
    pPlayer->RebuildModifierTables(true);
    pPlayer->RebuildModifierTables(false);
    g_HUD.Reset();
    g_HUD.RefreshPlayerScreens();
    PostNoticeFormatted(L"Player race changed to %s", races[next].GetText());
}

void ChangePlayerLookDebugMenuItem::Select(bool isForward)
{
    if (const PlayerSystem* const pPlayers = GetStartedPlayerSystem())
    {
        DeveloperChangeEntry change = MakePlayerChange(DeveloperChangeKind::PlayerLook, *pPlayers);
        change.value = static_cast<int>(m_Look);
        change.flag = isForward ? 1 : 0;
        DeveloperChange::Make(change);
    }
}

void ChangePlayerLookDebugMenuItem::Apply(PlayerSystem& players, int playerIndex, Look look, bool isForward)
{
    IPlayer* const pPlayer = GetIPlayer(players, playerIndex);
    if (pPlayer == nullptr)
    {
        return;
    }
    switch (look)
    {
        case Look::Color:
        {
            PlayerSetupSlot& slot = players.GetPlayerSetup().GetSlot(pPlayer->GetIndex());
            slot.colorIndex = StepWrapped(slot.colorIndex, PlayerSystem::NORMAL_PLAYER_COUNT, true);
            break;
        }
        case Look::Theme:
            pPlayer->StepThemeIndex(isForward);
            break;
        case Look::Picture:
            pPlayer->StepPictureIndex(isForward);
            break;
    }
    if (Galaxy* const pGalaxy = pPlayer->GetOwner()->GetGalaxy())
    {
        pGalaxy->RefreshPlayerOwnership();
    }
}

void SelectedEntitiesDebugMenuItem::Select(bool)
{
    const PlayerSystem* const pPlayers = GetStartedPlayerSystem();
    if (pPlayers == nullptr)
    {
        return;
    }
    DeveloperChangeEntry change = MakePlayerChange(DeveloperChangeKind::SelectedEntities, *pPlayers);
    change.value = static_cast<int>(m_Action);
    const EntityList& selected = g_Selection.GetSelectedEntities();
    for (EntityList::ConstIterator it = selected.Begin(); it != selected.End(); ++it)
    {
        if (static_cast<int>(change.entityIds.size()) < DeveloperChangeEntry::MAX_ENTITIES)
        {
            change.entityIds.push_back((*it)->GetEntityID());
        }
    }
    DeveloperChange::Make(change);
}

void SelectedEntitiesDebugMenuItem::Apply(PlayerSystem& players, int playerIndex, const std::vector<int32_t>& entityIds,
                                          Action action)
{
    // A kill takes the entity out of the selection, so the ids were taken first; each is looked up
    // as its turn comes.
    Galaxy& galaxy = players.GetGalaxy();
    for (const int32_t id : entityIds)
    {
        if (Entity* const pEntity = galaxy.GetEntityByID(id))
        {
            ApplyToEntity(players, playerIndex, *pEntity, action);
        }
    }
}

void SelectedEntitiesDebugMenuItem::ApplyToEntity(PlayerSystem& players, int playerIndex, Entity& entity, Action action)
{
    IDamage* const pDamage = entity.GetIDamagePtr();
    IPlanet* const pPlanet = entity.GetIPlanetPtr();
    switch (action)
    {
        case Action::Damage:
            if (pDamage != nullptr && pDamage->GetMaxHullPoints() > 0.0f)
            {
                const float hull = pDamage->GetCurrentHullPoints() - pDamage->GetMaxHullPoints() / 5.0f;
                // Placeholder: a hit effect at one of the mesh's attachment points joins here, with the
                // effects' hit placement.
                pDamage->SetCurrentHullPoints(hull);
            }
            else if (pPlanet != nullptr)
            {
                pPlanet->AdjustHealth(-pPlanet->GetMaxHealth() / 5.0f);
            }
            break;
        case Action::Kill:
            if (pDamage != nullptr && pDamage->GetMaxHullPoints() > 0.0f)
            {
                pDamage->Kill(true);
            }
            break;
        case Action::ColonizePlanet:
        {
            const int active = playerIndex;
            IPlayerOwned* const pOwned = entity.GetIPlayerOwnedPtr();
            if (pPlanet == nullptr || pOwned == nullptr || !PlayerSystem::IsNormalPlayerIndex(active))
            {
                break;
            }
            const int owner = pOwned->GetPlayerIndex();
            if (owner == active)
            {
                pOwned->SetPlayerIndex(-1, false);
                pPlanet->StartColonizing(1, 0.0f, true, false);
            }
            else if (owner >= 0)
            {
                pOwned->SetPlayerIndex(active, false);
            }
            else
            {
                pPlanet->StartColonizing(active, 0.0f, true, true);
            }
            break;
        }
        case Action::GiveExperience:
            if (ICapitalShip* const pCapital = entity.GetICapitalShipPtr())
            {
                if (pCapital->GetExperienceLevel() < 9)
                {
                    pCapital->SetExperienceLevel(pCapital->GetExperienceLevel() + 1, false);
                }
            }
            break;
        case Action::GiveAllPlanetUpgrades:
            if (pPlanet != nullptr)
            {
                for (int type = 0; type < PlanetUpgradePathType::Count; ++type)
                {
                    PlanetUpgradePath* const pPath =
                        pPlanet->GetPlanetUpgrade().GetPath(static_cast<PlanetUpgradePathType::Enum>(type));
                    if (type != PlanetUpgradePathType::Home && pPath != nullptr)
                    {
                        pPath->SetCurrentStageDirectly(pPath->GetMaxLevel());
                    }
                }
                wchar_t text[256];
                String::Format(text, L"%s:%d now has max planet upgrades.", entity.GetEntityDef()->GetName().GetText(),
                               entity.GetEntityID());
                g_Game.PostNotice(text);
            }
            break;
        case Action::RemoveAllBuffs:
            if (IBuffContainer* const pBuffs = entity.GetIBuffContainerPtr())
            {
                pBuffs->RemoveAllBuffs(false);
            }
            break;
    }
}

void KillAllPiratesDebugMenuItem::Select(bool)
{
    if (GetStartedPlayerSystem() != nullptr)
    {
        DeveloperChangeEntry change;
        change.kind = DeveloperChangeKind::KillAllPirates;
        DeveloperChange::Make(change);
    }
}

void KillAllPiratesDebugMenuItem::Apply(PlayerSystem& players)
{
    for (int i = PlayerSystem::NORMAL_PLAYER_COUNT; i < players.GetPlayerCount(); ++i)
    {
        Entity* const pFaction = players.GetAnyPlayer(i);
        IPlayer* const pPlayer = pFaction != nullptr ? pFaction->GetIPlayerPtr() : nullptr;
        if (pPlayer == nullptr)
        {
            continue;
        }
        std::vector<Entity*> owned;
        for (const EntityList* pList : {&pPlayer->GetOwnedCapitalShips(), &pPlayer->GetOwnedFrigates(),
                                        &pPlayer->GetOwnedPlanetModules(), &pPlayer->GetOwnedStarBases()})
        {
            for (EntityList::ConstIterator it = pList->Begin(); it != pList->End(); ++it)
            {
                owned.push_back(*it);
            }
        }
        for (Entity* pEntity : owned)
        {
            if (IDamage* const pDamage = pEntity->GetIDamagePtr())
            {
                pDamage->Kill(false);
            }
        }
        std::vector<Entity*> planets;
        const EntityList& ownedPlanets = pPlayer->GetOwnedPlanets();
        for (EntityList::ConstIterator it = ownedPlanets.Begin(); it != ownedPlanets.End(); ++it)
        {
            planets.push_back(*it);
        }
        for (Entity* pPlanet : planets)
        {
            pPlanet->GetIPlayerOwnedPtr()->SetPlayerIndex(-1, false);
        }
    }
}

void SpawnPirateRaidDebugMenuItem::Select(bool)
{
    if (GetStartedPlayerSystem() != nullptr)
    {
        DeveloperChangeEntry change;
        change.kind = DeveloperChangeKind::SpawnPirateRaid;
        DeveloperChange::Make(change);
    }
}

namespace
{

const wchar_t* GetKindName(SpawnShipKind kind)
{
    return kind == SpawnShipKind::CapitalShip ? L"CapitalShip" : L"Frigate";
}

const IPlayerDef* FindRace(const EntityDefName& race)
{
    const EntitySystem* const pEntities = EntitySystem::GetActive();
    const EntityDef* const pDef = pEntities != nullptr ? pEntities->GetEntityDef(race) : nullptr;
    return pDef != nullptr && pDef->GetEntityType() == EntityType::Player
               ? &static_cast<const PlayerDef*>(pDef)->GetIPlayerDef()
               : nullptr;
}

const PlayerSystem* GetGamePlayers()
{
    return g_Game.HasGalaxy() && g_Game.GetGalaxy().IsStartedUp() ? &g_Game.GetGalaxy().GetPlayerSystem() : nullptr;
}

template <typename Names>
void AddShipItems(const Names& names, const DebugPlayerChoice& choice, SpawnShipKind kind,
                  std::vector<std::unique_ptr<SpawnShipDebugMenuItem>>& items)
{
    for (int i = 0; i < names.Size(); ++i)
    {
        items.push_back(std::make_unique<SpawnShipDebugMenuItem>(choice, kind, names[i]));
    }
}

} // namespace

int DebugPlayerChoice::Resolve() const
{
    switch (mode)
    {
        case GivenPlayer:
            return playerIndex;
        case RandomPlayer:
            return g_Core.GetNonDeterministicRandomStream().GetInt(0, PlayerSystem::NORMAL_PLAYER_COUNT - 1);
        default:
            return -1;
    }
}

void DebugPlayerChoice::GetText(const PlayerSystem* pPlayers, FixedString<256>& text) const
{
    if (mode == RandomPlayer)
    {
        text = L"Random Player";
        return;
    }
    if (mode != GivenPlayer)
    {
        text = L"Active Player";
        return;
    }
    const Entity* const pPlayer = pPlayers != nullptr ? pPlayers->GetNormalPlayer(playerIndex) : nullptr;
    text =
        pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr ? pPlayer->GetIPlayerPtr()->GetName().c_str() : L"";
}

void SpawnShipDebugMenuItem::Select(bool)
{
    if (const PlayerSystem* const pPlayers = GetStartedPlayerSystem())
    {
        const DeveloperChangeEntry change = MakeChange(*pPlayers, g_Selection);
        if (change.kind != DeveloperChangeKind::Invalid)
        {
            DeveloperChange::Make(change);
        }
    }
}

DeveloperChangeEntry SpawnShipDebugMenuItem::MakeChange(const PlayerSystem& players, const Selection& selection) const
{
    DeveloperChangeEntry change;
    Entity* const pSelected = selection.GetSubSelectedEntity();
    Entity* pWell = pSelected != nullptr && pSelected->GetIOrbitBodyPtr() != nullptr
                        ? pSelected
                        : IChild::GetEntityOrbitBody(pSelected);
    if (pWell == nullptr || pWell->GetIShipBuilderPtr() == nullptr)
    {
        g_Game.PostNotice(m_Kind == SpawnShipKind::CapitalShip ? L"Need orbit body selected to spawn CapitalShip."
                                                               : L"Need orbit body selected to spawn Frigate.");
        return change;
    }
    // A random seat is drawn here, once: the record keeps the seat drawn.
    int player = m_Choice.Resolve();
    if (m_Choice.mode == DebugPlayerChoice::ActivePlayer)
    {
        player = players.GetActivePlayerIndex();
    }
    change.kind = DeveloperChangeKind::SpawnShip;
    change.value = static_cast<int>(m_Kind);
    change.name = m_ShipName.GetText();
    change.playerIndex = player;
    change.flag = players.GetActivePlayerIndex();
    change.entityIds.push_back(pWell->GetEntityID());
    return change;
}

Entity* SpawnShipDebugMenuItem::Spawn(PlayerSystem& players, Entity* pWell, const EntityDefName& shipName,
                                      SpawnShipKind kind, int playerIndex, int viewerIndex)
{
    IShipBuilder* const pBuilder = pWell != nullptr ? pWell->GetIShipBuilderPtr() : nullptr;
    if (pBuilder == nullptr || !PlayerSystem::IsNormalPlayerIndex(playerIndex) ||
        players.GetNormalPlayer(playerIndex) == nullptr)
    {
        return nullptr;
    }
    // Placeholder: a capital ship is placed by the ship builder's own spawn (no launch orders) once
    // it has one; until then both kinds leave the well's builder as a launch does.
    Entity* const pShip = pBuilder->LaunchShip(shipName, playerIndex, nullptr, false);
    if (pShip != nullptr && kind == SpawnShipKind::Frigate)
    {
        if (PlayerOrbitBodyInfo* const pInfo = pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(viewerIndex))
        {
            pInfo->MarkDetected();
        }
    }
    return pShip;
}

void SpawnShipDebugMenuItem::GetDynamicText(FixedString<256>& text) const
{
    text = m_ShipName.GetText();
}

SpawnShipSelectShipDefNamePage::SpawnShipSelectShipDefNamePage(DebugMenu2& menu, const DebugPlayerChoice& choice,
                                                               SpawnShipKind kind, const EntityDefName& race)
    : DebugMenuPage(menu, nullptr), m_Choice(choice), m_Kind(kind)
{
    const IPlayerDef* const pRace = FindRace(race);
    if (pRace == nullptr)
    {
        m_RaceDisplayName = race.GetText();
        return;
    }
    m_RaceDisplayName = g_StringSystem.GetString(pRace->raceNameStringID.c_str());
    if (kind == SpawnShipKind::CapitalShip)
    {
        AddShipItems(pRace->entities.GetCapitalShipInfo(), choice, kind, m_Items);
    }
    else
    {
        AddShipItems(pRace->entities.GetFrigateInfo(), choice, kind, m_Items);
    }
    for (const auto& pItem : m_Items)
    {
        AddItem(pItem.get());
    }
}

void SpawnShipSelectShipDefNamePage::GetDynamicText(FixedString<256>& text) const
{
    text = m_RaceDisplayName.c_str();
}

void SpawnShipSelectShipDefNamePage::GetDynamicTitle(FixedString<256>& title) const
{
    FixedString<256> choice;
    m_Choice.GetText(GetGamePlayers(), choice);
    String::Format(StringBuffer(title.GetText(), 256), L"%s:%s:%s - Spawn", choice.GetText(), GetKindName(m_Kind),
                   m_RaceDisplayName.c_str());
}

SpawnShipSelectPlayerRacePage::SpawnShipSelectPlayerRacePage(DebugMenu2& menu, const DebugPlayerChoice& choice,
                                                             SpawnShipKind kind)
    : DebugMenuPage(menu, nullptr), m_Choice(choice), m_Kind(kind)
{
    const EntitySystem* const pEntities = EntitySystem::GetActive();
    if (pEntities == nullptr)
    {
        return;
    }
    // The lobby's races first, then the others the data holds.
    const EntityDefNameDynamicVector& playable = pEntities->GetSelectablePlayerEntityDefNames();
    const EntityDefNameDynamicVector& all = pEntities->GetPlayerEntityDefNames();
    for (int i = 0; i < playable.Size(); ++i)
    {
        m_Pages.push_back(std::make_unique<SpawnShipSelectShipDefNamePage>(menu, choice, kind, playable[i]));
    }
    for (int i = 0; i < all.Size(); ++i)
    {
        bool isPlayable = false;
        for (int j = 0; j < playable.Size() && !isPlayable; ++j)
        {
            isPlayable = String::IsEqual(playable[j].GetText(), all[i].GetText());
        }
        if (!isPlayable)
        {
            m_Pages.push_back(std::make_unique<SpawnShipSelectShipDefNamePage>(menu, choice, kind, all[i]));
        }
    }
    for (const auto& pPage : m_Pages)
    {
        AddItem(pPage.get());
    }
}

void SpawnShipSelectPlayerRacePage::GetDynamicText(FixedString<256>& text) const
{
    text = GetKindName(m_Kind);
}

void SpawnShipSelectPlayerRacePage::GetDynamicTitle(FixedString<256>& title) const
{
    FixedString<256> choice;
    m_Choice.GetText(GetGamePlayers(), choice);
    String::Format(StringBuffer(title.GetText(), 256), L"%s:%s - Select Race", choice.GetText(), GetKindName(m_Kind));
}

SpawnEntitySelectEntityTypePage::SpawnEntitySelectEntityTypePage(DebugMenu2& menu, const DebugPlayerChoice& choice)
    : DebugMenuPage(menu, nullptr), m_Choice(choice), m_CapitalShips(menu, choice, SpawnShipKind::CapitalShip),
      m_Frigates(menu, choice, SpawnShipKind::Frigate)
{
    AddItem(&m_CapitalShips);
    AddItem(&m_Frigates);
    // Placeholder: "Planet Bonus", "Cannon Shell" and "Spawn All Debris" join here, once planet
    // bonuses, cannon shells and debris can be created for a chosen planet from outside the game.
}

void SpawnEntitySelectEntityTypePage::GetDynamicText(FixedString<256>& text) const
{
    m_Choice.GetText(GetGamePlayers(), text);
}

void SpawnEntitySelectEntityTypePage::GetDynamicTitle(FixedString<256>& title) const
{
    FixedString<256> choice;
    m_Choice.GetText(GetGamePlayers(), choice);
    String::Format(StringBuffer(title.GetText(), 256), L"%s - Select Entity Type", choice.GetText());
}

void SpawnEntitySelectEntityTypePage::GetTextColor(Color& color) const
{
    color = m_Choice.mode == DebugPlayerChoice::GivenPlayer ? g_HUDColor.GetPlayerColor(m_Choice.playerIndex, 1.0f)
                                                            : Color(NAMED_COLOR_WHITE);
}

void SpawnEntityRootPage::Select(bool isForward)
{
    Rebuild(GetGamePlayers());
    DebugMenuPage::Select(isForward);
}

void SpawnEntityRootPage::Rebuild(const PlayerSystem* pPlayers)
{
    RemoveAllItems();
    m_Pages.clear();
    m_Pages.push_back(std::make_unique<SpawnEntitySelectEntityTypePage>(
        *m_pMenu, DebugPlayerChoice{DebugPlayerChoice::ActivePlayer, -1}));
    m_Pages.push_back(std::make_unique<SpawnEntitySelectEntityTypePage>(
        *m_pMenu, DebugPlayerChoice{DebugPlayerChoice::RandomPlayer, -1}));
    for (int i = 0; pPlayers != nullptr && i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        if (pPlayers->IsNormalPlayerSlotInUse(i))
        {
            m_Pages.push_back(std::make_unique<SpawnEntitySelectEntityTypePage>(
                *m_pMenu, DebugPlayerChoice{DebugPlayerChoice::GivenPlayer, i}));
        }
    }
    for (const auto& pPage : m_Pages)
    {
        AddItem(pPage.get());
    }
}

void DeveloperChange::Apply(PlayerSystem* pPlayers, const DeveloperChangeEntry& change)
{
    using Kind = DeveloperChangeKind::Enum;
    const bool isForward = change.flag != 0;
    switch (static_cast<Kind>(change.kind))
    {
        case Kind::Switch:
            SetSwitch(change.name.c_str(), change.value != 0);
            return;
        case Kind::AllEntitiesDetected:
            SetSwitch(ALL_ENTITIES_DETECTED, change.value != 0);
            // Each use marks every well detected, as the sensors come to see them.
            if (pPlayers != nullptr)
            {
                MarkEveryWellDetected(pPlayers->GetGalaxy());
            }
            return;
        case Kind::SetupQuickPlay:
            SetupQuickPlayDebugMenuItem::Apply(pPlayers, change.playerIndex);
            return;
        default:
            break;
    }
    if (pPlayers == nullptr)
    {
        return;
    }
    PlayerSystem& players = *pPlayers;
    switch (static_cast<Kind>(change.kind))
    {
        case Kind::SimulationSwitch:
            if (change.value >= 0 && change.value < static_cast<int>(SimulationSwitches::Switch::Count))
            {
                players.GetGalaxy().GetSimulationSwitches().Set(static_cast<SimulationSwitches::Switch>(change.value),
                                                                change.flag != 0);
            }
            break;
        case Kind::Relationship:
            AIChangeRelationshipDebugMenuItem::Apply(players, change.playerIndex, change.amount);
            break;
        case Kind::EnvoyBonus:
            AIGiveEnvoyBonusDebugMenuItem::Apply(players, change.playerIndex, isForward);
            break;
        case Kind::GiveQuest:
            AIGiveQuestDebugMenuItem::Apply(players, change.playerIndex);
            break;
        case Kind::Pace:
            if (change.value >= 0 && change.value <= static_cast<int>(GalaxyPaceOption::FleetSupply))
            {
                ChangeGalaxyPaceDebugMenuItem::Apply(players, static_cast<GalaxyPaceOption>(change.value), isForward);
            }
            break;
        case Kind::GiftAllPlayers:
            if (change.value >= 0 && change.value <= static_cast<int>(AllPlayersDebugMenuItem::Kind::AllResearch))
            {
                AllPlayersDebugMenuItem::Apply(players, static_cast<AllPlayersDebugMenuItem::Kind>(change.value));
            }
            break;
        case Kind::ActivePlayerIsAI:
            ChangeActivePlayerIsAIDebugMenuItem::Apply(players, change.playerIndex);
            break;
        case Kind::ChangeRace:
            ChangePlayerRaceDebugMenuItem::Apply(players, change.playerIndex);
            break;
        case Kind::PlayerLook:
            if (change.value >= 0 && change.value <= static_cast<int>(ChangePlayerLookDebugMenuItem::Look::Picture))
            {
                ChangePlayerLookDebugMenuItem::Apply(players, change.playerIndex,
                                                     static_cast<ChangePlayerLookDebugMenuItem::Look>(change.value),
                                                     isForward);
            }
            break;
        case Kind::SelectedEntities:
            if (change.value >= 0 &&
                change.value <= static_cast<int>(SelectedEntitiesDebugMenuItem::Action::RemoveAllBuffs))
            {
                SelectedEntitiesDebugMenuItem::Apply(players, change.playerIndex, change.entityIds,
                                                     static_cast<SelectedEntitiesDebugMenuItem::Action>(change.value));
            }
            break;
        case Kind::KillAllPirates:
            KillAllPiratesDebugMenuItem::Apply(players);
            break;
        case Kind::SpawnPirateRaid:
            players.GetGalaxy().GetPirateRaidSystem().ForceNextStep();
            break;
        case Kind::SpawnShip:
            if (!change.entityIds.empty() && change.name.size() < static_cast<size_t>(EntityDefName::MAX_LENGTH))
            {
                SpawnShipDebugMenuItem::Spawn(players, players.GetGalaxy().GetEntityByID(change.entityIds.front()),
                                              EntityDefName(change.name.c_str()),
                                              change.value == static_cast<int>(SpawnShipKind::CapitalShip)
                                                  ? SpawnShipKind::CapitalShip
                                                  : SpawnShipKind::Frigate,
                                              change.playerIndex, change.flag);
            }
            break;
        default:
            break;
    }
}

} // namespace Yarv
