/*
 * Holds the colours of the interface, reads and writes them as keyed entries, and works out the
 * colour for a given state. ForEachColor is the single list of keys and members; Load and Save
 * both run through it, so they agree on names and order. Reload finds the colours file and reads
 * this object from it. The getters pick a stored colour or blend between stored ends, and most
 * apply the caller's alpha. Colours that depend on players ask a HUDColorPlayerView, which is the
 * current galaxy's unless another one is set.
 */
#include "Kt/Window/Support/HUDColor.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

#include <cwchar>

namespace Yarv
{

// The shared instance that the HUD bars take their colours from.
HUDColor g_HUDColor;

namespace
{

// Looks up a name with a bounds check. The array is passed by reference so that N is deduced from
// it and the check follows the table's real length. An index outside it asserts and gives null.
template <size_t N>
const wchar_t* NameAt(const wchar_t* const (&names)[N], int index)
{
    if (index < 0 || index >= static_cast<int>(N))
    {
        ASSERT(false);
        return nullptr;
    }
    return names[index];
}

// These names become the last part of the archive keys, so entry 0 gives
// "chatTextContext:GameSystemMessage". Changing a name changes the key that is read and written.
// The order must follow the context values, because one index picks both the name and the colour.
const wchar_t* const CHAT_TEXT_CONTEXT_NAMES[] = {L"GameSystemMessage",
                                                  L"GameMessageToAllSent",
                                                  L"GameMessageToAllReceived",
                                                  L"GameMessageToAlliesSent",
                                                  L"GameMessageToAlliesReceived",
                                                  L"GameMessageToOneSent",
                                                  L"GameMessageToOneReceived",
                                                  L"GameMessageToOneAllySent",
                                                  L"GameMessageToOneAllyReceived",
                                                  L"QelSentChannelMessage",
                                                  L"QelReceivedChannelMessage",
                                                  L"QelSentFriendMessage",
                                                  L"QelReceivedFriendMessage",
                                                  L"QelSentWhisper",
                                                  L"QelSentWhisperFailed",
                                                  L"QelReceivedWhisper",
                                                  L"QelServerMessage",
                                                  L"QelJoinedChannel",
                                                  L"QelChannelAddedPlayer",
                                                  L"QelChannelRemovedPlayer",
                                                  L"QelFriendLoggedIn",
                                                  L"QelFriendLoggedOut",
                                                  L"QelFriendChangedChannel",
                                                  L"IgnoreNameAdded",
                                                  L"IgnoreNameRemoved"};
// Checks the number of names only; two swapped entries would still compile and exchange their
// colours.
static_assert(sizeof(CHAT_TEXT_CONTEXT_NAMES) / sizeof(CHAT_TEXT_CONTEXT_NAMES[0]) == ChatTextContext::COUNT);

// Used for two sets of keys, the base colours and the pulse colours, so a new kind adds one entry
// to each set.
const wchar_t* const TRAVEL_LINE_KIND_NAMES[] = {L"Moving",
                                                 L"Hyperspacing",
                                                 L"Attacking",
                                                 L"TargetPosition",
                                                 L"ArbitraryPosition",
                                                 L"ArbitraryPositionOnPlane",
                                                 L"ArbitraryPositionPlaneOffset",
                                                 L"RallyPoint"};
static_assert(sizeof(TRAVEL_LINE_KIND_NAMES) / sizeof(TRAVEL_LINE_KIND_NAMES[0]) == TravelLineKind::COUNT);

// The lower and upper end of each state are separate kinds here, so each pair takes two indices
// and two keys.
const wchar_t* const IS_BUSY_KIND_NAMES[] = {L"AttackingMin",
                                             L"AttackingMax",
                                             L"MovingMin",
                                             L"MovingMax",
                                             L"HyperspacingMin",
                                             L"HyperspacingMax",
                                             L"DockingMin",
                                             L"DockingMax",
                                             L"PingMin",
                                             L"PingMax",
                                             L"PlanetCultureTakeOverWarningMin",
                                             L"PlanetCultureTakeOverWarningMax",
                                             L"PlanetCultureTakeOverNotificationMin",
                                             L"PlanetCultureTakeOverNotificationMax",
                                             L"PlanetHyperspaceBlockedMin",
                                             L"PlanetHyperspaceBlockedMax",
                                             L"CursorOverGameEventMin",
                                             L"CursorOverGameEventMax",
                                             L"RalliedToMin",
                                             L"RalliedToMax",
                                             L"WarningMin",
                                             L"WarningMax"};
static_assert(sizeof(IS_BUSY_KIND_NAMES) / sizeof(IS_BUSY_KIND_NAMES[0]) == IsBusyEntityUnderlayKind::COUNT);

// As with the tables above, the position in the array is the kind's index.
const wchar_t* const TRAVEL_GRID_KIND_NAMES[] = {L"SolarSystem", L"Planet"};
const wchar_t* const PLANET_RANGE_KIND_NAMES[] = {L"HyperspaceStart", L"HyperspaceVisibility"};
const wchar_t* const PIP_KIND_NAMES[] = {L"Selected", L"SubSelected", L"BandBoxed"};

// The galaxy's players as the colours see them: the active player, its peace and the set-up colours.
class GalaxyPlayerView : public HUDColorPlayerView
{
public:
    int GetActivePlayerIndex() const override
    {
        // -1 stands for no active player. GetRelationshipColor answers it with the unknown colour.
        return g_Game.HasGalaxy() ? g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex() : -1;
    }
    bool IsActivePlayerAtPeaceWith(int playerIndex) const override
    {
        if (!g_Game.HasGalaxy())
        {
            return false;
        }
        const Entity* const pActive = g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer();
        // There may be a galaxy without an active player, or one whose entity has no player
        // interface; both count as not at peace.
        const IPlayer* const pPlayer = pActive != nullptr ? pActive->GetIPlayerPtr() : nullptr;
        return pPlayer != nullptr && pPlayer->IsAtPeaceWith(playerIndex);
    }
    int GetPlayerColorIndex(int playerIndex) const override
    {
        // The colour is the one in the player's set-up slot. Without a galaxy there are no slots,
        // so the player index itself serves as the colour index: player 3 gets colour 3.
        return g_Game.HasGalaxy() ? g_Game.GetGalaxy().GetPlayerSystem().GetPlayerSetupSlot(playerIndex).colorIndex
                                  : playerIndex;
    }
    bool IsShowingTeamColors() const override { return Settings::GetBool(SettingIndex::ShowTeamColors); }
};

// Has no data members of its own and looks up g_Game on each call, so one constant instance serves
// as the default view.
const GalaxyPlayerView s_GalaxyPlayerView;

// Bounds-checked access to a colour table. The fallback is static because a reference is returned,
// which must outlive the call. An index out of range asserts and gives a default-constructed
// colour.
const Color& ColorAt(const Color* colors, int count, int index)
{
    static const Color none;
    if (index < 0 || index >= count)
    {
        ASSERT(index >= 0 && index < count);
        return none;
    }
    return colors[index];
}

} // namespace

// This and the other ToString functions share one signature, so ForEachColor can take them as
// function pointers to build its keys.
const wchar_t* ChatTextContext::ToString(int context)
{
    return NameAt(CHAT_TEXT_CONTEXT_NAMES, context);
}
const wchar_t* TravelLineKind::ToString(int kind)
{
    return NameAt(TRAVEL_LINE_KIND_NAMES, kind);
}
const wchar_t* IsBusyEntityUnderlayKind::ToString(int kind)
{
    return NameAt(IS_BUSY_KIND_NAMES, kind);
}
const wchar_t* TravelGridKind::ToString(int kind)
{
    return NameAt(TRAVEL_GRID_KIND_NAMES, kind);
}
const wchar_t* PlanetRangeKind::ToString(int kind)
{
    return NameAt(PLANET_RANGE_KIND_NAMES, kind);
}
const wchar_t* PipKind::ToString(int kind)
{
    return NameAt(PIP_KIND_NAMES, kind);
}

// Calls the visitor with the key and the member of each archived colour. Self is HUDColor for Load
// and const HUDColor for Save, so one list serves writing into the members and reading from them.
// A new colour needs its entry here, or it is neither loaded nor saved.
template <typename Self, typename Visitor>
void HUDColor::ForEachColor(Self& self, Visitor&& visit)
{
    // One buffer is reused for the built keys, so a visitor must be done with the key when it
    // returns. The longest key, "isBusyEntityUnderlayColor:PlanetCultureTakeOverNotificationMin",
    // has 62 characters and takes 63 with its terminator. A name longer by two would no longer
    // fit, and swprintf would then fail.
    wchar_t key[64];
    // Visits an array under keys built from the format. With a name function the format needs %ls,
    // and with null it needs %d: index 2 of the player colours gives "playerColor:2".
    const auto each = [&](const wchar_t* format, auto* colors, int count, const wchar_t* (*name)(int))
    {
        for (int i = 0; i < count; ++i)
        {
            if (name != nullptr)
            {
                std::swprintf(key, 64, format, name(i));
            }
            else
            {
                std::swprintf(key, 64, format, i);
            }
            visit(key, colors[i]);
        }
    };
    visit(L"positive", self.m_Positive);
    visit(L"negative", self.m_Negative);
    visit(L"notAvailable", self.m_NotAvailable);
    visit(L"highlight", self.m_Highlight);
    visit(L"warning", self.m_Warning);
    visit(L"unknown", self.m_Unknown);
    visit(L"normal", self.m_Normal);
    visit(L"normalInverted", self.m_NormalInverted);
    visit(L"subValue", self.m_SubValue);
    each(L"playerColor:%d", self.m_PlayerColors, HUDColor::PLAYER_COLOR_COUNT, nullptr);
    // The NPC colour lies outside the numbered array, so it has a key of its own.
    visit(L"playerColor:NPC", self.m_PlayerColorNPC);
    each(L"chatTextContext:%ls", self.m_ChatText, ChatTextContext::COUNT, &ChatTextContext::ToString);
    visit(L"minAllianceActivePlayer", self.m_MinAllianceActivePlayer);
    visit(L"maxAllianceActivePlayer", self.m_MaxAllianceActivePlayer);
    visit(L"minAllianceNeutral", self.m_MinAllianceNeutral);
    visit(L"maxAllianceNeutral", self.m_MaxAllianceNeutral);
    visit(L"minAllianceFriendly", self.m_MinAllianceFriendly);
    visit(L"maxAllianceFriendly", self.m_MaxAllianceFriendly);
    visit(L"minAllianceEnemy", self.m_MinAllianceEnemy);
    visit(L"maxAllianceEnemy", self.m_MaxAllianceEnemy);
    visit(L"minHull", self.m_MinHull);
    // Hull has a middle stop between its ends, which GetHullColor blends through.
    visit(L"middleHull", self.m_MiddleHull);
    visit(L"maxHull", self.m_MaxHull);
    visit(L"minShields", self.m_MinShields);
    visit(L"maxShields", self.m_MaxShields);
    visit(L"minAntiMatter", self.m_MinAntiMatter);
    visit(L"maxAntiMatter", self.m_MaxAntiMatter);
    visit(L"minPlanetHealth", self.m_MinPlanetHealth);
    visit(L"maxPlanetHealth", self.m_MaxPlanetHealth);
    visit(L"minConstruction", self.m_MinConstruction);
    visit(L"maxConstruction", self.m_MaxConstruction);
    visit(L"minDeconstruction", self.m_MinDeconstruction);
    visit(L"maxDeconstruction", self.m_MaxDeconstruction);
    visit(L"minUpgradePlanetModuleLevel", self.m_MinUpgradePlanetModuleLevel);
    visit(L"maxUpgradePlanetModuleLevel", self.m_MaxUpgradePlanetModuleLevel);
    visit(L"researchPoints", self.m_ResearchPoints);
    visit(L"researchExperience", self.m_ResearchExperience);
    visit(L"researchUpgradePercentage", self.m_ResearchUpgradePercentage);
    visit(L"windowTextEnabled", self.m_WindowTextEnabled);
    visit(L"windowTextDisabled", self.m_WindowTextDisabled);
    visit(L"windowTextHighlighted", self.m_WindowTextHighlighted);
    each(L"travelGridColor:%ls", self.m_TravelGrid, TravelGridKind::COUNT, &TravelGridKind::ToString);
    visit(L"connectionColor", self.m_Connection);
    visit(L"wormholeConnectionColor", self.m_WormholeConnection);
    visit(L"cultureConnectionColor", self.m_CultureConnection);
    each(L"travelLineBaseColor:%ls", self.m_TravelLineBase, TravelLineKind::COUNT, &TravelLineKind::ToString);
    each(L"travelLinePulseColor:%ls", self.m_TravelLinePulse, TravelLineKind::COUNT, &TravelLineKind::ToString);
    each(L"planetRangeColor:%ls", self.m_PlanetRange, PlanetRangeKind::COUNT, &PlanetRangeKind::ToString);
    each(L"isBusyEntityUnderlayColor:%ls", self.m_IsBusyEntityUnderlay, IsBusyEntityUnderlayKind::COUNT,
         &IsBusyEntityUnderlayKind::ToString);
    visit(L"fancyBandBoxOutlineColor", self.m_FancyBandBoxOutline);
    // The order of these stops matters: GetLoadBarProgressColor spreads them evenly from progress
    // 0 to 1.
    each(L"loadBarProgressColor:%d", self.m_LoadBarProgress, HUDColor::LOAD_BAR_STOP_COUNT, nullptr);
    visit(L"barOutlineColor", self.m_BarOutline);
    visit(L"barGlowColor", self.m_BarGlow);
    each(L"barGlowAnimatedColor:%d", self.m_BarGlowAnimated, HUDColor::BAR_GLOW_ANIMATED_COUNT, nullptr);
    each(L"pipColor:%ls", self.m_Pip, PipKind::COUNT, &PipKind::ToString);
    visit(L"textListSelectionBackdropColor", self.m_TextListSelectionBackdrop);
    visit(L"textListSelectionBorderColor", self.m_TextListSelectionBorder);
    visit(L"attackRangeColor", self.m_AttackRange);
    visit(L"abilityRangeColor", self.m_AbilityRange);
    visit(L"empireWindowBackdropColor", self.m_EmpireWindowBackdrop);
    visit(L"marketBuyPriceColor", self.m_MarketBuyPrice);
    visit(L"marketSellPriceColor", self.m_MarketSellPrice);
}

// Fills in the path and tells whether a file was found; Reload uses the path only after a true
// result.
bool HUDColor::FindColorsFile(FilePath& path)
{
    return g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, FILE_NAME, true);
}

bool HUDColor::Reload()
{
    FilePath path;
    if (!FindColorsFile(path))
    {
        // Leaves before anything is read, so the current colours stay in place when the file is
        // not found.
        return false;
    }
    return g_Core.GetFileArchiveSystem().ReadArchivable(path, *this);
}

void HUDColor::Load(Archive& archive)
{
    // The visitor takes the colour by reference, so the archive reads straight into the member.
    ForEachColor(*this, [&archive](const wchar_t* key, Color& color) { archive.ReadColor(key, color); });
}

void HUDColor::Save(Archive& archive) const
{
    // Inside a const method Self becomes const HUDColor, which is why this visitor takes a const
    // reference.
    ForEachColor(*this, [&archive](const wchar_t* key, const Color& color) { archive.WriteColor(key, color); });
}

// A view set in m_pPlayerView takes precedence over the galaxy's. It is held by pointer and must
// stay alive while colours are asked for.
const HUDColorPlayerView& HUDColor::GetPlayerView() const
{
    return m_pPlayerView != nullptr ? *m_pPlayerView : s_GalaxyPlayerView;
}

// Takes no alpha from the caller: the colour is returned as stored in the table.
Color HUDColor::GetChatTextColor(int context) const
{
    return ColorAt(m_ChatText, ChatTextContext::COUNT, context);
}

Color HUDColor::GetPlayerColorByIndex(int colorIndex, float alpha) const
{
    return WithAlpha(ColorAt(m_PlayerColors, PLAYER_COLOR_COUNT, colorIndex), alpha);
}

// Goes from player to colour in two steps: player 2 with colour index 5 in the view gets
// m_PlayerColors[5]. An index of -1, or one past the table, gets the NPC colour before the view is
// asked.
Color HUDColor::GetPlayerColor(int playerIndex, float alpha) const
{
    if (playerIndex < 0 || playerIndex >= PLAYER_COLOR_COUNT)
    {
        return GetNPCPlayerColor(alpha);
    }
    return GetPlayerColorByIndex(GetPlayerView().GetPlayerColorIndex(playerIndex), alpha);
}

// Blends from the min to the max colour of the relationship as t goes from 0 to 1. The order of
// the tests matters: -1 means no owner and is settled before the comparisons with real players,
// and the active player is recognised before peace is asked about. Whoever is left counts as an
// enemy.
Color HUDColor::GetRelationshipColor(int playerIndex, float t, float alpha) const
{
    const HUDColorPlayerView& view = GetPlayerView();
    const int activeIndex = view.GetActivePlayerIndex();
    // Stays in place when there is no active player, since no relationship can be told then; t has
    // no effect in that case.
    Color color = m_Unknown;
    if (activeIndex != -1)
    {
        if (playerIndex == -1)
        {
            color = Color::Lerp(m_MinAllianceNeutral, m_MaxAllianceNeutral, t);
        }
        else if (playerIndex == activeIndex)
        {
            color = Color::Lerp(m_MinAllianceActivePlayer, m_MaxAllianceActivePlayer, t);
        }
        else if (view.IsActivePlayerAtPeaceWith(playerIndex))
        {
            color = Color::Lerp(m_MinAllianceFriendly, m_MaxAllianceFriendly, t);
        }
        else
        {
            color = Color::Lerp(m_MinAllianceEnemy, m_MaxAllianceEnemy, t);
        }
    }
    // Overwrites whatever alpha the stored or blended colour had.
    color.a = alpha;
    return color;
}

Color HUDColor::GetPlayerDisplayColor(int playerIndex, float alpha) const
{
    if (GetPlayerView().IsShowingTeamColors())
    {
        // A t of 1 picks the max end of the relationship's colours.
        return GetRelationshipColor(playerIndex, 1.0f, alpha);
    }
    // An unowned entity gets the unknown colour here. Without this test GetPlayerColor would turn
    // -1 into the NPC colour.
    return WithAlpha(playerIndex == -1 ? m_Unknown : GetPlayerColor(playerIndex, 1.0f), alpha);
}

Color HUDColor::GetEntityDisplayColor(const Entity& entity, float alpha) const
{
    // An owner index of -1 is passed on as it is, because GetPlayerDisplayColor handles it in both
    // colour modes.
    return GetPlayerDisplayColor(IPlayerOwned::GetEntityPlayerOwnerIndex(&entity), alpha);
}

Color HUDColor::GetHullColor(float fraction, float alpha) const
{
    return WithAlpha(Color::Lerp3(m_MinHull, m_MiddleHull, m_MaxHull, fraction), alpha);
}

// Expects an entity with hull points, as AddHullBar makes sure of. Otherwise it asserts and falls
// back to the colour of an empty hull, which avoids a division by zero.
Color HUDColor::GetEntityHullColor(const Entity& entity, const Galaxy& galaxy, float alpha) const
{
    const IDamage* const pDamage = entity.GetIDamagePtr();
    const float maxHull = pDamage != nullptr ? pDamage->GetMaxHullPoints(&galaxy) : 0.0f;
    if (maxHull <= 0.0f)
    {
        ASSERT(maxHull > 0.0f);
        return GetHullColor(0.0f, alpha);
    }
    return GetHullColor(pDamage->GetCurrentHullPoints() / maxHull, alpha);
}

Color HUDColor::GetTravelLineBaseColor(int kind, float alpha, bool isBlocked) const
{
    // A blocked line takes the negative colour whatever its kind, and the table is not consulted
    // at all.
    return WithAlpha(isBlocked ? m_Negative : ColorAt(m_TravelLineBase, TravelLineKind::COUNT, kind), alpha);
}

Color HUDColor::GetTravelLinePulseColor(int kind, float alpha, bool isBlocked) const
{
    // Follows the same rule as the base colour, so both parts of a blocked line turn to the
    // negative colour.
    return WithAlpha(isBlocked ? m_Negative : ColorAt(m_TravelLinePulse, TravelLineKind::COUNT, kind), alpha);
}

Color HUDColor::GetPlanetRangeColor(int kind, float alpha) const
{
    return WithAlpha(ColorAt(m_PlanetRange, PlanetRangeKind::COUNT, kind), alpha);
}

Color HUDColor::GetIsBusyEntityUnderlayColor(int kind, float alpha) const
{
    return WithAlpha(ColorAt(m_IsBusyEntityUnderlay, IsBusyEntityUnderlayKind::COUNT, kind), alpha);
}

// Finds the two neighbouring stops around the progress and blends between them. With five stops,
// for example, they lie 0.25 apart: 0.6 passes 0.25 and 0.5, so i is 2, local is (0.6 - 0.5) * 4 =
// 0.4, and the result lies 40 percent of the way from stop 2 to stop 3.
Color HUDColor::GetLoadBarProgressColor(float progress, float alpha) const
{
    constexpr int stopCount = LOAD_BAR_STOP_COUNT;
    // One stop alone would make the division below divide by zero and leave no pair to blend.
    static_assert(stopCount > 1);
    const float segment = 1.0f / static_cast<float>(stopCount - 1);
    int i = 0;
    // The bound of stopCount - 2 keeps i + 1 a valid stop even for progress above 1. A progress
    // exactly on a stop stays in the lower segment with local at 1, which is the same colour as
    // the start of the next.
    while (i < stopCount - 2 && static_cast<float>(i + 1) * segment < progress)
    {
        ++i;
    }
    float local = (progress - static_cast<float>(i) * segment) * static_cast<float>(stopCount - 1);
    // Progress below 0 gives the first stop and progress above 1 the last, instead of a colour
    // beyond the ends.
    local = local < 0.0f ? 0.0f : (local > 1.0f ? 1.0f : local);
    return WithAlpha(Color::Lerp(m_LoadBarProgress[i], m_LoadBarProgress[i + 1], local), alpha);
}

Color HUDColor::GetPipColor(int kind, float alpha) const
{
    return WithAlpha(ColorAt(m_Pip, PipKind::COUNT, kind), alpha);
}

} // namespace Yarv
