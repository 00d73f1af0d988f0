#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/File/FilePath.h"
#include "Engine/Render/Color.h"

#include <cstddef>

namespace Yarv
{

class Entity;
class Galaxy;

// The kinds of lines the chat window shows, each with its own colour.
namespace ChatTextContext
{
enum Type : int
{
    GameSystemMessage,
    GameMessageToAllSent,
    GameMessageToAllReceived,
    GameMessageToAlliesSent,
    GameMessageToAlliesReceived,
    GameMessageToOneSent,
    GameMessageToOneReceived,
    GameMessageToOneAllySent,
    GameMessageToOneAllyReceived,
    QelSentChannelMessage,
    QelReceivedChannelMessage,
    QelSentFriendMessage,
    QelReceivedFriendMessage,
    QelSentWhisper,
    QelSentWhisperFailed,
    QelReceivedWhisper,
    QelServerMessage,
    QelJoinedChannel,
    QelChannelAddedPlayer,
    QelChannelRemovedPlayer,
    QelFriendLoggedIn,
    QelFriendLoggedOut,
    QelFriendChangedChannel,
    IgnoreNameAdded,
    IgnoreNameRemoved,
    COUNT
};
// Null, after an assertion, for a value outside the list.
const wchar_t* ToString(int context);
} // namespace ChatTextContext

namespace TravelLineKind
{
enum Type : int
{
    Moving,
    Hyperspacing,
    Attacking,
    TargetPosition,
    ArbitraryPosition,
    ArbitraryPositionOnPlane,
    ArbitraryPositionPlaneOffset,
    RallyPoint,
    COUNT
};
const wchar_t* ToString(int kind);
} // namespace TravelLineKind

// Each busy kind comes as the two ends of a pulse.
namespace IsBusyEntityUnderlayKind
{
enum Type : int
{
    AttackingMin,
    AttackingMax,
    MovingMin,
    MovingMax,
    HyperspacingMin,
    HyperspacingMax,
    DockingMin,
    DockingMax,
    PingMin,
    PingMax,
    PlanetCultureTakeOverWarningMin,
    PlanetCultureTakeOverWarningMax,
    PlanetCultureTakeOverNotificationMin,
    PlanetCultureTakeOverNotificationMax,
    PlanetHyperspaceBlockedMin,
    PlanetHyperspaceBlockedMax,
    CursorOverGameEventMin,
    CursorOverGameEventMax,
    RalliedToMin,
    RalliedToMax,
    WarningMin,
    WarningMax,
    COUNT
};
const wchar_t* ToString(int kind);
} // namespace IsBusyEntityUnderlayKind

namespace TravelGridKind
{
enum Type : int
{
    SolarSystem,
    Planet,
    COUNT
};
const wchar_t* ToString(int kind);
} // namespace TravelGridKind

namespace PlanetRangeKind
{
enum Type : int
{
    HyperspaceStart,
    HyperspaceVisibility,
    COUNT
};
const wchar_t* ToString(int kind);
} // namespace PlanetRangeKind

namespace PipKind
{
enum Type : int
{
    Selected,
    SubSelected,
    BandBoxed,
    COUNT
};
const wchar_t* ToString(int kind);
} // namespace PipKind

// What the relationship colours need to know of the players: whom the screen belongs to and whom it
// is at peace with. Read from the galaxy by the game; tests give their own.
class HUDColorPlayerView
{
public:
    virtual ~HUDColorPlayerView() = default;
    // -1 without an active player.
    virtual int GetActivePlayerIndex() const = 0;
    virtual bool IsActivePlayerAtPeaceWith(int playerIndex) const = 0;
    // The colour index the player chose at set-up (0 to 9).
    virtual int GetPlayerColorIndex(int playerIndex) const = 0;
    virtual bool IsShowingTeamColors() const = 0;
};

// The interface's one table of named colours, read from "colors.color" in the "Window" folder. Every
// window, card, bar and overlay that draws a colour with a meaning asks here. Every colour is
// transparent black until the file is read; a key the file lacks keeps its value.
class HUDColor : public Archivable
{
public:
    static constexpr const wchar_t* DATA_FOLDER = L"Window";
    static constexpr const wchar_t* FILE_NAME = L"colors.color";
    static constexpr int PLAYER_COLOR_COUNT = 10;
    static constexpr int LOAD_BAR_STOP_COUNT = 3;
    static constexpr int BAR_GLOW_ANIMATED_COUNT = 9;
    // The number of colours the file holds.
    static constexpr int COLOR_COUNT = 144;

    // Finds and reads the file; false, leaving the colours as they were, when it is missing or unreadable.
    bool Reload();
    static bool FindColorsFile(FilePath& path);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The player view the galaxy-dependent accessors use; null means the game's galaxy.
    void SetPlayerView(const HUDColorPlayerView* pView) { m_pPlayerView = pView; }

    Color GetPositiveColor(float alpha) const { return WithAlpha(m_Positive, alpha); }
    Color GetNegativeColor(float alpha) const { return WithAlpha(m_Negative, alpha); }
    Color GetHighlightColor(float alpha) const { return WithAlpha(m_Highlight, alpha); }
    Color GetWarningColor(float alpha) const { return WithAlpha(m_Warning, alpha); }
    Color GetNormalColor(float alpha) const { return WithAlpha(m_Normal, alpha); }
    Color GetNormalInvertedColor(float alpha) const { return WithAlpha(m_NormalInverted, alpha); }
    Color GetSubValueColor(float alpha) const { return WithAlpha(m_SubValue, alpha); }
    Color GetUnknownColor(float alpha) const { return WithAlpha(m_Unknown, alpha); }
    // Positive for a zero flag, negative for any other.
    Color GetFlagColor(int flag, float alpha) const { return WithAlpha(flag == 0 ? m_Positive : m_Negative, alpha); }
    // Positive above zero, the sub-value colour at zero and below.
    Color GetSignColor(float value, float alpha) const
    {
        return WithAlpha(value > 0.0f ? m_Positive : m_SubValue, alpha);
    }
    Color GetChatTextColor(int context) const;

    Color GetPlayerColorByIndex(int colorIndex, float alpha) const;
    Color GetNPCPlayerColor(float alpha) const { return WithAlpha(m_PlayerColorNPC, alpha); }
    // A normal player (0 to 9) by its set-up colour; any other index is a non-player faction.
    Color GetPlayerColor(int playerIndex, float alpha) const;
    // The active player's view of a player on its gradient at t; the alpha replaces the stored one.
    Color GetRelationshipColor(int playerIndex, float t, float alpha) const;
    // Relationship colours with "ShowTeamColors" on, the player's own colour otherwise.
    Color GetPlayerDisplayColor(int playerIndex, float alpha) const;
    Color GetEntityDisplayColor(const Entity& entity, float alpha) const;

    // Three stops: minimum to middle over the first half of the fraction, middle to maximum over the second.
    Color GetHullColor(float fraction, float alpha) const;
    Color GetEntityHullColor(const Entity& entity, const Galaxy& galaxy, float alpha) const;
    Color GetPlanetHealthColor(float fraction, float alpha) const { return GetHullColor(fraction, alpha); }
    Color GetShieldsColor(float fraction, float alpha) const
    {
        return WithAlpha(Color::Lerp(m_MinShields, m_MaxShields, fraction), alpha);
    }
    Color GetAntiMatterColor(float fraction, float alpha) const
    {
        return WithAlpha(Color::Lerp(m_MinAntiMatter, m_MaxAntiMatter, fraction), alpha);
    }
    Color GetConstructionColor(float fraction, float alpha) const
    {
        return WithAlpha(Color::Lerp(m_MinConstruction, m_MaxConstruction, fraction), alpha);
    }
    Color GetDeconstructionColor(float fraction, float alpha) const
    {
        return WithAlpha(Color::Lerp(m_MinDeconstruction, m_MaxDeconstruction, fraction), alpha);
    }
    Color GetResearchUpgradePercentageColor(float alpha) const { return WithAlpha(m_ResearchUpgradePercentage, alpha); }

    Color GetTravelGridPlanetColor() const { return m_TravelGrid[TravelGridKind::Planet]; }
    Color GetConnectionColor(float alpha) const { return WithAlpha(m_Connection, alpha); }
    Color GetWormholeConnectionColor(float alpha) const { return WithAlpha(m_WormholeConnection, alpha); }
    Color GetCultureConnectionColor(float alpha) const { return WithAlpha(m_CultureConnection, alpha); }
    // A blocked line takes the negative colour whatever its kind.
    Color GetTravelLineBaseColor(int kind, float alpha, bool isBlocked = false) const;
    Color GetTravelLinePulseColor(int kind, float alpha, bool isBlocked = false) const;
    Color GetPlanetRangeColor(int kind, float alpha) const;
    Color GetIsBusyEntityUnderlayColor(int kind, float alpha) const;
    Color GetFancyBandBoxOutlineColor() const { return m_FancyBandBoxOutline; }
    // Progress 0 to 1 over the loading bar's stops, each neighbouring pair blended over an equal share.
    Color GetLoadBarProgressColor(float progress, float alpha) const;
    Color GetPipColor(int kind, float alpha) const;
    Color GetTextListSelectionBackdropColor(float alpha) const { return WithAlpha(m_TextListSelectionBackdrop, alpha); }
    Color GetTextListSelectionBorderColor(float alpha) const { return WithAlpha(m_TextListSelectionBorder, alpha); }
    Color GetAttackRangeColor(float alpha) const { return WithAlpha(m_AttackRange, alpha); }
    Color GetAbilityRangeColor(float alpha) const { return WithAlpha(m_AbilityRange, alpha); }
    Color GetEmpireWindowBackdropColor() const { return m_EmpireWindowBackdrop; }
    Color GetMarketBuyPriceColor(float alpha) const { return WithAlpha(m_MarketBuyPrice, alpha); }
    Color GetMarketSellPriceColor(float alpha) const { return WithAlpha(m_MarketSellPrice, alpha); }

    static Color WithAlpha(const Color& color, float alpha)
    {
        return Color(color.r, color.g, color.b, color.a * alpha);
    }

private:
    // Every colour of the file in its order, each with its key; Load and Save walk it alike.
    template <typename Self, typename Visitor>
    static void ForEachColor(Self& self, Visitor&& visit);
    const HUDColorPlayerView& GetPlayerView() const;

    const HUDColorPlayerView* m_pPlayerView = nullptr;

    Color m_Positive;
    Color m_Negative;
    Color m_NotAvailable;
    Color m_Highlight;
    Color m_Warning;
    Color m_Unknown;
    Color m_Normal;
    Color m_NormalInverted;
    Color m_SubValue;
    Color m_PlayerColors[PLAYER_COLOR_COUNT];
    Color m_PlayerColorNPC;
    Color m_ChatText[ChatTextContext::COUNT];
    Color m_MinAllianceActivePlayer;
    Color m_MaxAllianceActivePlayer;
    Color m_MinAllianceNeutral;
    Color m_MaxAllianceNeutral;
    Color m_MinAllianceFriendly;
    Color m_MaxAllianceFriendly;
    Color m_MinAllianceEnemy;
    Color m_MaxAllianceEnemy;
    Color m_MinHull;
    Color m_MiddleHull;
    Color m_MaxHull;
    Color m_MinShields;
    Color m_MaxShields;
    Color m_MinAntiMatter;
    Color m_MaxAntiMatter;
    // Kept so that a file reads and writes back whole; nothing draws with it (planets use the hull's).
    Color m_MinPlanetHealth;
    Color m_MaxPlanetHealth;
    Color m_MinConstruction;
    Color m_MaxConstruction;
    Color m_MinDeconstruction;
    Color m_MaxDeconstruction;
    Color m_MinUpgradePlanetModuleLevel;
    Color m_MaxUpgradePlanetModuleLevel;
    Color m_ResearchPoints;
    Color m_ResearchExperience;
    Color m_ResearchUpgradePercentage;
    Color m_WindowTextEnabled;
    Color m_WindowTextDisabled;
    Color m_WindowTextHighlighted;
    Color m_TravelGrid[TravelGridKind::COUNT];
    Color m_Connection;
    Color m_WormholeConnection;
    Color m_CultureConnection;
    Color m_TravelLineBase[TravelLineKind::COUNT];
    Color m_TravelLinePulse[TravelLineKind::COUNT];
    Color m_PlanetRange[PlanetRangeKind::COUNT];
    Color m_IsBusyEntityUnderlay[IsBusyEntityUnderlayKind::COUNT];
    Color m_FancyBandBoxOutline;
    Color m_LoadBarProgress[LOAD_BAR_STOP_COUNT];
    Color m_BarOutline;
    Color m_BarGlow;
    Color m_BarGlowAnimated[BAR_GLOW_ANIMATED_COUNT];
    Color m_Pip[PipKind::COUNT];
    Color m_TextListSelectionBackdrop;
    Color m_TextListSelectionBorder;
    Color m_AttackRange;
    Color m_AbilityRange;
    Color m_EmpireWindowBackdrop;
    Color m_MarketBuyPrice;
    Color m_MarketSellPrice;
};

extern HUDColor g_HUDColor;

} // namespace Yarv
