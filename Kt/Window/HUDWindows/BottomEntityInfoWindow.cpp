/*
 * Draws short value lines for the sub-selected entity, or the active player's rankings when
 * nothing is sub-selected, and fills the pop-up card for the line under the cursor. Load reads the
 * layout and icons, and Render walks one of two type lists, asks IsLineShown about each type and
 * paints an icon and text inside that type's area. OnCursorQuery applies the same test and area,
 * stores the hit in m_InfoTypeUnderCursor and shows the card. BuildInfoCard later reads that
 * member, so a cursor query has to run first. Selection and galaxy are read anew in each step,
 * which is why the null checks are repeated.
 */
#include "Kt/Window/HUDWindows/BottomEntityInfoWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerRanking.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/InfoCard.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"

#include <cmath>
#include <cwchar>
#include <iterator>

namespace Yarv
{

namespace
{

// Indexed directly by the enum value, so the order here must follow BottomEntityInfoType. Load
// uses the same strings as archive keys, so changing one also changes which layout entry is read.
const wchar_t* const INFO_TYPE_NAMES[BottomEntityInfoType::COUNT] = {L"ShipHull",
                                                                     L"ShipShield",
                                                                     L"ShipAntimatter",
                                                                     L"MilitaryPlayerRanking",
                                                                     L"CivilianPlayerRanking",
                                                                     L"EconomyPlayerRanking",
                                                                     L"PlanetAllegiance",
                                                                     L"PlanetBonus",
                                                                     L"PlanetHealth"};

// The lines the sub-selected entity may show, in the order they are drawn.
constexpr int ENTITY_LINE_TYPES[] = {BottomEntityInfoType::PlanetAllegiance, BottomEntityInfoType::PlanetBonus,
                                     BottomEntityInfoType::PlanetHealth,     BottomEntityInfoType::ShipHull,
                                     BottomEntityInfoType::ShipShield,       BottomEntityInfoType::ShipAntimatter};

// The active player's rankings, shown while nothing is sub-selected.
constexpr int RANKING_LINE_TYPES[] = {BottomEntityInfoType::MilitaryPlayerRanking,
                                      BottomEntityInfoType::CivilianPlayerRanking,
                                      BottomEntityInfoType::EconomyPlayerRanking};

// The string that joins a current and a maximum value. MakeLineItems passes it exactly two values,
// so it suits only the lines that have both.
constexpr const wchar_t* LINE_STRING_ID = L"IDSBottomEntityInfoWindowInfo";

// Rounds to the nearest whole number, halves away from zero: 1249.5 becomes "1250" and 0.4 becomes
// "0". A small positive value can therefore read as zero.
InfoCardStringInfo MakeNumber(float value, const Color& color)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%d", static_cast<int>(std::lround(value)));
    return InfoCardStringInfo(text, color);
}

// A fraction as a percentage, with the decimals asked for.
InfoCardStringInfo MakePercentage(float fraction, int decimals, const Color& color)
{
    // The fraction is scaled by 100 here, so callers pass 0.8537 and get "85%" with 0 decimals or
    // "85.37%" with 2. The doubled percent sign in the format prints a single one.
    wchar_t text[32];
    std::swprintf(text, 32, L"%.*f%%", decimals, static_cast<double>(fraction) * 100.0);
    return InfoCardStringInfo(text, color);
}

// The index may belong to something other than a normal player. GetActivePlayer checks for that
// before it looks up an entity.
int GetActivePlayerIndex(const Galaxy& galaxy)
{
    return galaxy.GetPlayerSystem().GetActivePlayerIndex();
}

// Null when the active index is not a normal player's, when that player has no entity, or when the
// entity has no player interface. Callers take null as "no rankings and no planet lines".
const IPlayer* GetActivePlayer(const Galaxy& galaxy)
{
    const int index = GetActivePlayerIndex(galaxy);
    // The index is tested before the lookup, so GetNormalPlayer is called only with an index that
    // passes IsNormalPlayerIndex.
    const Entity* const pPlayer =
        PlayerSystem::IsNormalPlayerIndex(index) ? galaxy.GetPlayerSystem().GetNormalPlayer(index) : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// The planet's upgrade path of its bonus, as the active player sees it: the fraction of its level.
float GetPlanetBonusFraction(const Entity& planet, const Galaxy& galaxy)
{
    // The planet interface is used without a null check. MakeLineItems calls this only after it
    // has found the interface present.
    const PlanetUpgradePath* const pPath =
        planet.GetIPlanetPtr()->GetPlanetUpgrade().GetPath(PlanetUpgradePathType::ArtifactLevel);
    // A planet without this upgrade path reads as 0, which the bonus line shows as "0%".
    return pPath != nullptr ? pPath->GetArtifactLevelFraction(GetActivePlayerIndex(galaxy)) : 0.0f;
}

} // namespace

int BottomEntityInfoType::GetRankingCategory(int type)
{
    // The results are PlayerRankingType values, a different numbering from the line types. Callers
    // test for >= 0 to tell ranking lines from the others, and Invalid also ends in the default
    // branch.
    switch (type)
    {
        case MilitaryPlayerRanking:
            return PlayerRankingType::Military;
        case CivilianPlayerRanking:
            return PlayerRankingType::Civilian;
        case EconomyPlayerRanking:
            return PlayerRankingType::Economy;
        default:
            return -1;
    }
}

const wchar_t* BottomEntityInfoType::ToString(int type)
{
    // Guards the array access below. Invalid is -1 and so falls outside the range as well.
    if (type < 0 || type >= COUNT)
    {
        ASSERT(false);
        return nullptr;
    }
    return INFO_TYPE_NAMES[type];
}

void BottomEntityInfoWindow::Load(Archive& archive)
{
    // The base window reads its own part of the archive before the areas and icons of this class.
    ScreenWindow::Load(archive);
    archive.ReadRect(L"iconArea", m_IconArea);
    archive.ReadRect(L"textArea", m_TextArea);
    // Each line type has its own area, stored under its enum value, so GetItemRect can index by
    // type. A new type needs a name in INFO_TYPE_NAMES and an area entry in the layout.
    for (int type = 0; type < BottomEntityInfoType::COUNT; ++type)
    {
        archive.ReadRect(INFO_TYPE_NAMES[type], m_ItemAreas[type]);
    }
    m_EntityInfoInfoCardIcon.Read(L"entityInfoInfoCardIcon", archive);
    m_PlanetAllegianceIcon.Read(L"planetAllegianceIcon", archive);
    m_PlanetBonusIcon.Read(L"planetBonusIcon", archive);
    m_PlanetHealthIcon.Read(L"planetHealthIcon", archive);
    m_HullIcon.Read(L"hullIcon", archive);
    m_ShieldIcon.Read(L"shieldIcon", archive);
    m_AntiMatterIcon.Read(L"antiMatterIcon", archive);
    m_MilitaryPlayerRankingSmallIcon.Read(L"militaryPlayerRankingSmallIcon", archive);
    m_MilitaryPlayerRankingLargeIcon.Read(L"militaryPlayerRankingLargeIcon", archive);
    m_CivilianPlayerRankingSmallIcon.Read(L"civilianPlayerRankingSmallIcon", archive);
    m_CivilianPlayerRankingLargeIcon.Read(L"civilianPlayerRankingLargeIcon", archive);
    m_EconomyPlayerRankingSmallIcon.Read(L"economyPlayerRankingSmallIcon", archive);
    m_EconomyPlayerRankingLargeIcon.Read(L"economyPlayerRankingLargeIcon", archive);
}

// Picks the icon painted beside a line. Rankings use their small icons here, while their cards
// take the large ones from GetRankingLargeIcon.
const BrushRef& BottomEntityInfoWindow::GetLineIcon(int type) const
{
    switch (type)
    {
        case BottomEntityInfoType::ShipShield:
            return m_ShieldIcon;
        case BottomEntityInfoType::ShipAntimatter:
            return m_AntiMatterIcon;
        case BottomEntityInfoType::MilitaryPlayerRanking:
            return m_MilitaryPlayerRankingSmallIcon;
        case BottomEntityInfoType::CivilianPlayerRanking:
            return m_CivilianPlayerRankingSmallIcon;
        case BottomEntityInfoType::EconomyPlayerRanking:
            return m_EconomyPlayerRankingSmallIcon;
        case BottomEntityInfoType::PlanetAllegiance:
            return m_PlanetAllegianceIcon;
        case BottomEntityInfoType::PlanetBonus:
            return m_PlanetBonusIcon;
        case BottomEntityInfoType::PlanetHealth:
            return m_PlanetHealthIcon;
        // Covers ShipHull, which has no case of its own, and any type not listed above.
        default:
            return m_HullIcon;
    }
}

// Areas are stored relative to the window, and the window's corner is added on each call, so lines
// follow the window when it moves. With the window at left 100, an area at left 10 gives 110. The
// type must be a valid index, as there is no range check.
Rectangle BottomEntityInfoWindow::GetItemRect(int type) const
{
    const Rectangle& area = m_ItemAreas[type];
    return OffsetArea(area, GetRect().m_Left, GetRect().m_Top);
}

// Render and OnCursorQuery both rely on this test, so a line that is not drawn cannot be hovered
// either. The selection decides which group can pass: rankings without an entity, entity lines
// with one.
bool BottomEntityInfoWindow::IsLineShown(int type, const Entity* pSubSelected, const Galaxy& galaxy)
{
    if (pSubSelected == nullptr)
    {
        // With nothing sub-selected, only ranking types get a category of 0 or more. They also
        // need an active player whose places can be read.
        return BottomEntityInfoType::GetRankingCategory(type) >= 0 && GetActivePlayer(galaxy) != nullptr;
    }
    // May be null for an entity without damage, so the hull and shield cases test it before use.
    const IDamage* const pDamage = pSubSelected->GetIDamagePtr();
    switch (type)
    {
        case BottomEntityInfoType::PlanetAllegiance:
        case BottomEntityInfoType::PlanetBonus:
        case BottomEntityInfoType::PlanetHealth:
            return ArePlanetLinesShown(*pSubSelected, galaxy);
        case BottomEntityInfoType::ShipHull:
            return pDamage != nullptr;
        case BottomEntityInfoType::ShipShield:
            // Having hull points is not enough: an entity whose maximum shield is 0 gets no shield
            // line, rather than one reading "0" of "0".
            return pDamage != nullptr && pDamage->GetMaxShieldPoints(&galaxy) > 0.0f;
        case BottomEntityInfoType::ShipAntimatter:
            return IAntiMatterPool::EntityHasAntiMatterCapacity(pSubSelected);
        // Ranking types end here, which keeps them hidden while an entity is sub-selected.
        default:
            return false;
    }
}

bool BottomEntityInfoWindow::ArePlanetLinesShown(const Entity& entity, const Galaxy& galaxy)
{
    const IPlanet* const pPlanet = entity.GetIPlanetPtr();
    const IPlayer* const pPlayer = GetActivePlayer(galaxy);
    // The order of the tests matters: the planet pointer is checked before its definition is read,
    // and the player pointer before detection is asked. Without an active player the planet lines
    // stay hidden.
    return pPlanet != nullptr && pPlanet->GetDefinition().isColonizable && pPlayer != nullptr &&
           pPlayer->IsEntityDetected(entity);
}

// Fills items from the front and returns how many were written. Allegiance and bonus give one
// percentage, while the other types give a current and a maximum value built into the line's
// string. The caller should have asked IsLineShown first, as a missing interface here yields zeros
// instead of no line.
int BottomEntityInfoWindow::MakeLineItems(int type, const Entity& entity, const Galaxy& galaxy, float alpha,
                                          InfoCardStringInfo (&items)[20])
{
    const Color normal = g_HUDColor.GetNormalColor(alpha);
    const IPlanet* const pPlanet = entity.GetIPlanetPtr();
    if (pPlanet != nullptr &&
        (type == BottomEntityInfoType::PlanetAllegiance || type == BottomEntityInfoType::PlanetBonus))
    {
        // The fraction sets both the number and its colour: an allegiance of 0.6 shows "60%" in
        // the hull colour for 0.6.
        const float fraction = type == BottomEntityInfoType::PlanetAllegiance ? pPlanet->GetAllegiance()
                                                                              : GetPlanetBonusFraction(entity, galaxy);
        // One value alone: the line's string puts a separator between two.
        items[0] = MakePercentage(fraction, 0, g_HUDColor.GetHullColor(fraction, 1.0f));
        return 1;
    }
    // Both stay 0 if no branch below finds the interface it needs, so the line then shows two
    // zeros.
    float current = 0.0f;
    float maximum = 0.0f;
    // This test comes before the damage branch, so that a planet's health is taken from the planet
    // interface and not from hull points.
    if (pPlanet != nullptr && type == BottomEntityInfoType::PlanetHealth)
    {
        current = pPlanet->GetHealth();
        maximum = pPlanet->GetMaxHealth();
    }
    else if (type == BottomEntityInfoType::ShipAntimatter)
    {
        const IAntiMatterPool* const pPool = entity.GetIAntiMatterPoolPtr();
        current = pPool != nullptr ? pPool->GetCurrentAntiMatter() : 0.0f;
        maximum = pPool != nullptr ? pPool->GetMaxAntiMatter(&galaxy) : 0.0f;
    }
    else if (const IDamage* const pDamage = entity.GetIDamagePtr())
    {
        // Anything other than the shield type is treated as hull in this branch.
        const bool isShield = type == BottomEntityInfoType::ShipShield;
        current = isShield ? pDamage->GetCurrentShieldPoints() : pDamage->GetCurrentHullPoints();
        maximum = isShield ? pDamage->GetMaxShieldPoints(&galaxy) : pDamage->GetMaxHullPoints(&galaxy);
    }
    // Current comes first and maximum second, the order in which the line's string receives them.
    const InfoCardStringInfo values[] = {MakeNumber(current, g_HUDColor.GetHighlightColor(1.0f)),
                                         MakeNumber(maximum, g_HUDColor.GetHighlightColor(1.0f))};
    // The result can hold more items than the two values, since the string's own text is coloured
    // separately with the normal colour.
    const InfoCardLine line = InfoCardStringInfo::BuildLine(LINE_STRING_ID, values, 2, normal);
    // Copies the items into the caller's array, so the count must not exceed its 20 elements.
    for (int i = 0; i < line.count; ++i)
    {
        items[i] = line.pItems[i];
    }
    return line.count;
}

void BottomEntityInfoWindow::Render(const CursorCoord&)
{
    // GetGalaxy is called only after this test, since without a galaxy there are no players or
    // entities to read.
    if (!g_Game.HasGalaxy())
    {
        return;
    }
    const Galaxy& galaxy = g_Game.GetGalaxy();
    const Entity* const pEntity = g_Selection.GetSubSelectedEntity();
    const IPlayer* const pPlayer = GetActivePlayer(galaxy);
    // After this return, a null pEntity implies a valid pPlayer. The ranking branch in the loop
    // depends on that when it dereferences pPlayer.
    if (pEntity == nullptr && pPlayer == nullptr)
    {
        return;
    }
    const float alpha = GetAlphaColor().a;
    // The list and its length are chosen by the same condition. Change both together, or the loop
    // would run past the shorter list of three or skip part of the longer one of six.
    const int* const pTypes = pEntity != nullptr ? ENTITY_LINE_TYPES : RANKING_LINE_TYPES;
    const int typeCount =
        static_cast<int>(pEntity != nullptr ? std::size(ENTITY_LINE_TYPES) : std::size(RANKING_LINE_TYPES));
    for (int index = 0; index < typeCount; ++index)
    {
        const int type = pTypes[index];
        if (!IsLineShown(type, pEntity, galaxy))
        {
            // A hidden line leaves its place empty. The others do not move up, because each type
            // has a fixed area.
            continue;
        }
        const Rectangle item = GetItemRect(type);
        // The icon and text areas are relative to the line's own area and shared by all lines. An
        // icon area at left 2 in a line at left 110 is painted at 112.
        PaintBrush(GetLineIcon(type).GetBrush(), OffsetArea(m_IconArea, item.m_Left, item.m_Top));
        // MakeLineItems takes a reference to an array of exactly 20 items, so this compiles only
        // while MAX_LINE_ITEMS is 20.
        InfoCardStringInfo items[InfoCardStringInfo::MAX_LINE_ITEMS];
        int count = 1;
        if (pEntity == nullptr)
        {
            // One value alone, as the planet's single-value lines.
            items[0] =
                MakeRankingValue(pPlayer->GetPlayerRanking(), BottomEntityInfoType::GetRankingCategory(type), 1.0f);
        }
        else
        {
            count = MakeLineItems(type, *pEntity, galaxy, alpha, items);
        }
        // The window's fade is handed over here, which is why the values above are built with an
        // alpha of 1.
        InfoCardStringInfo::PaintLine(items, count, OffsetArea(m_TextArea, item.m_Left, item.m_Top),
                                      FontID::InfoCardStandard, GetAlphaColor().a);
    }
}

bool BottomEntityInfoWindow::OnCursorQuery(const CursorCoord& cursor)
{
    // Cleared before any return, so that a line hovered earlier does not stay current once the
    // cursor leaves it or the galaxy is gone.
    m_InfoTypeUnderCursor = BottomEntityInfoType::Invalid;
    if (!g_Game.HasGalaxy())
    {
        return false;
    }
    const Entity* const pEntity = g_Selection.GetSubSelectedEntity();
    constexpr int testOrder[] = {6, 7, 8, 0, 1, 2, 3, 4, 5};
    for (const int type : testOrder)
    {
        if (IsLineShown(type, pEntity, g_Game.GetGalaxy()) && GetItemRect(type).IsPointInside(cursor.x, cursor.y))
        {
            m_InfoTypeUnderCursor = type;
        }
    }
    // Returning false tells the caller that the cursor is over no visible line, and no card is
    // shown.
    if (m_InfoTypeUnderCursor == BottomEntityInfoType::Invalid)
    {
        return false;
    }
    // The context carries this window as the callback that builds the card's content. The type
    // under the cursor must already be stored, because BuildInfoCard takes no type of its own.
    g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(this));
    return true;
}

// Works in independent steps, each keyed on the stored type: a header for entity lines, then the
// body for antimatter, allegiance or a ranking. With Invalid stored, no step adds anything.
void BottomEntityInfoWindow::BuildInfoCard(InfoCardRenderState& state)
{
    struct CardTitle
    {
        int type;
        const wchar_t* titleID;
        const BrushRef* pIcon;
    };
    // Built on each call because the entries point at this window's own icons. Ranking types are
    // left out on purpose, as AddRankingLines writes its own header, and listing them here would
    // give those cards two.
    const CardTitle titles[] = {
        {BottomEntityInfoType::ShipHull, L"IDSBottomEntityInfoWindowInfoCardNameShipHull", &m_HullIcon},
        {BottomEntityInfoType::ShipShield, L"IDSBottomEntityInfoWindowInfoCardNameShipShield", &m_ShieldIcon},
        {BottomEntityInfoType::ShipAntimatter, L"IDSBottomEntityInfoWindowInfoCardNameShipAntiMatter",
         &m_AntiMatterIcon},
        {BottomEntityInfoType::PlanetAllegiance, L"IDSBottomEntityInfoWindowInfoCardNamePlanetAllegiance",
         &m_PlanetAllegianceIcon},
        {BottomEntityInfoType::PlanetBonus, L"IDSBottomEntityInfoWindowInfoCardNamePlanetBonus", &m_PlanetBonusIcon},
        {BottomEntityInfoType::PlanetHealth, L"IDSBottomEntityInfoWindowInfoCardNamePlanetHealth", &m_PlanetHealthIcon},
    };
    for (const CardTitle& title : titles)
    {
        // The types in the table are distinct, so at most one header is added.
        if (title.type == m_InfoTypeUnderCursor)
        {
            InfoCard::AddIconHeader(state, title.pIcon->GetBrush(), InfoCard::GetText(title.titleID));
            InfoCard::AddCategoryGap(state);
        }
    }
    if (m_InfoTypeUnderCursor == BottomEntityInfoType::ShipAntimatter)
    {
        const Entity* const pEntity = g_Selection.GetSubSelectedEntity();
        // An entity that is no longer sub-selected gives an empty list. Both branches produce a
        // vector by value, and the loop keeps that temporary alive until it ends.
        for (const AntiMatterWait& wait :
             pEntity != nullptr ? GetAntiMatterWaits(*pEntity) : std::vector<AntiMatterWait>())
        {
            // The wait comes first and the ability's name second. Seconds are rounded to whole
            // numbers, so a wait of 0.4 shows as "0".
            const InfoCardStringInfo values[] = {
                MakeNumber(wait.seconds, InfoCard::GetNegativeColor(state)),
                InfoCardStringInfo(InfoCard::GetEntityName(wait.pAbility), InfoCard::GetNormalColor(state))};
            InfoCard::AddLine(state, L"IDSBottomEntityInfoWindowInfoCardAbilityStatus", values, 2);
        }
    }
    if (m_InfoTypeUnderCursor == BottomEntityInfoType::PlanetAllegiance && g_Game.HasGalaxy())
    {
        const Entity* const pEntity = g_Selection.GetSubSelectedEntity();
        // Tested again because the selection is read anew and may differ from the one that was
        // hovered. AddAllegianceLines dereferences the planet interface and relies on this check.
        if (pEntity != nullptr && ArePlanetLinesShown(*pEntity, g_Game.GetGalaxy()))
        {
            AddAllegianceLines(state, *pEntity, g_Game.GetGalaxy());
        }
    }
    // -1 for every type that is not a ranking, including Invalid, so the block below is skipped
    // for them.
    const int category = BottomEntityInfoType::GetRankingCategory(m_InfoTypeUnderCursor);
    if (category >= 0 && g_Game.HasGalaxy())
    {
        if (const IPlayer* const pPlayer = GetActivePlayer(g_Game.GetGalaxy()))
        {
            AddRankingLines(state, pPlayer->GetPlayerRanking(), category, GetRankingLargeIcon(category).GetBrush());
        }
    }
    // Placeholder: the planet bonus card lists the planet's bonuses here, with the planet details card's lines.
}

InfoCardStringInfo BottomEntityInfoWindow::MakeRankingValue(const PlayerRanking& ranking, int type, float alpha)
{
    // The type is a PlayerRankingType value, not a line type. Callers holding a line type convert
    // it with GetRankingCategory first.
    const PlayerRankingType::Enum kind = static_cast<PlayerRankingType::Enum>(type);
    // Nobody has a place of their own before the first ranking pass, nor while everybody shares the first.
    if (ranking.GetLowestNumber(kind) <= 1)
    {
        return InfoCardStringInfo(InfoCard::GetText(L"IDSPlayerRankingNumberInvalid"),
                                  g_HUDColor.GetSubValueColor(alpha));
    }
    // Sixteen characters hold any 32-bit int, whose longest form takes 11 plus the terminator.
    // With a lowest place of 4 and an own place of 2, the text is "2", coloured by the ranking's
    // fraction.
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", ranking.GetNumber(kind));
    return InfoCardStringInfo(text, g_HUDColor.GetHullColor(ranking.GetFraction(kind), alpha));
}

void BottomEntityInfoWindow::AddRankingLines(InfoCardRenderState& state, const PlayerRanking& ranking, int category,
                                             const Brush* pIcon)
{
    const PlayerRankingType::Enum kind = static_cast<PlayerRankingType::Enum>(category);
    const wchar_t* const name = InfoCard::GetText(PlayerRanking::GetNameStringID(kind));
    // The format receives the category's name as its single argument, so the address of one
    // pointer serves as an array of length 1.
    const InfoCardStringInfo::String title =
        InfoCardStringInfo::FormatText(InfoCard::GetText(L"IDSPlayerRankingNameHeaderFormat"), &name, 1);
    InfoCard::AddIconHeader(state, pIcon, title);
    InfoCard::AddCategoryGap(state);
    const float alpha = state.alpha;
    // The category's own ranking is the combined place, shown above its components and set apart
    // by a gap.
    const InfoCardStringInfo combined[] = {
        InfoCardStringInfo(InfoCard::GetText(L"IDSPlayerRankingNameCombined"), InfoCard::GetNormalColor(state)),
        MakeRankingValue(ranking, kind, alpha)};
    InfoCard::AddLine(state, L"IDSPlayerRankingString", combined, 2);
    InfoCard::AddCategoryGap(state);
    std::vector<PlayerRankingType::Enum> components;
    PlayerRanking::GetCategoryComponents(kind, components);
    // Components use the same string and value rules as the combined line, so one without a valid
    // place shows the "no place" text on its own. A category without components leaves only the
    // gaps.
    for (const PlayerRankingType::Enum component : components)
    {
        const InfoCardStringInfo values[] = {
            InfoCardStringInfo(InfoCard::GetText(PlayerRanking::GetNameStringID(component)),
                               InfoCard::GetNormalColor(state)),
            MakeRankingValue(ranking, component, alpha)};
        InfoCard::AddLine(state, L"IDSPlayerRankingString", values, 2);
    }
    InfoCard::AddCategoryGap(state);
}

// Takes a PlayerRankingType category, unlike GetLineIcon, which takes a line type. Military is
// covered by the default.
const BrushRef& BottomEntityInfoWindow::GetRankingLargeIcon(int category) const
{
    switch (category)
    {
        case PlayerRankingType::Civilian:
            return m_CivilianPlayerRankingLargeIcon;
        case PlayerRankingType::Economy:
            return m_EconomyPlayerRankingLargeIcon;
        default:
            return m_MilitaryPlayerRankingLargeIcon;
    }
}

// The entity must have a planet interface, since it is dereferenced at once. BuildInfoCard makes
// sure of this through ArePlanetLinesShown.
void BottomEntityInfoWindow::AddAllegianceLines(InfoCardRenderState& state, const Entity& planet, const Galaxy& galaxy)
{
    const IPlanet& part = *planet.GetIPlanetPtr();
    const IPlayer* const pPlayer = GetActivePlayer(galaxy);
    // Null both without an active player and for a player without a home planet. Either way the
    // card shows the "no home planet" text in place of a distance.
    const Entity* const pHome = pPlayer != nullptr ? pPlayer->GetHomePlanet() : nullptr;
    if (pHome != nullptr)
    {
        const InfoCardStringInfo distance =
            MakeNumber(static_cast<float>(IPlanet::GetHomePlanetDistance(pHome, &planet, GetActivePlayerIndex(galaxy))),
                       InfoCard::GetHighlightColor(state));
        InfoCard::AddLine(state, L"IDSBottomEntityInfoWindowInfoCardHomePlanetDistance", &distance, 1);
    }
    else
    {
        InfoCard::AddText(state, InfoCard::GetText(L"IDSBottomEntityInfoWindowInfoCardNoHomePlanet"),
                          InfoCard::GetNegativeColor(state));
    }
    InfoCard::AddCategoryGap(state);
    const float maximum = part.GetMaxAllegiance();
    const float current = part.GetAllegiance();
    // Both percentages share one precision. A current of 0.8537 under a maximum of 1 reads
    // "85.37%" and "100.00%", while equal values of 1 read "100%" twice. The comparison is exact,
    // so even a tiny difference brings in the decimals.
    const int decimals = current != maximum ? 2 : 0;
    const InfoCardStringInfo maximumValue = MakePercentage(maximum, decimals, InfoCard::GetHighlightColor(state));
    InfoCard::AddLine(state, L"IDSBottomEntityInfoWindowInfoCardMaxAllegiance", &maximumValue, 1);
    const InfoCardStringInfo currentValue =
        MakePercentage(current, decimals, g_HUDColor.GetHullColor(current, state.alpha));
    InfoCard::AddLine(state, L"IDSBottomEntityInfoWindowInfoCardCurrentAllegiance", &currentValue, 1);
    const float rate = part.GetAllegianceRate();
    // The colour carries the direction of the change, because the number below is printed without
    // its sign: -0.0125 becomes "1.25%" in the negative colour. A rate of exactly 0 gets the
    // neutral sub-value colour.
    const Color rateColor = rate > 0.0f   ? InfoCard::GetPositiveColor(state)
                            : rate < 0.0f ? InfoCard::GetNegativeColor(state)
                                          : InfoCard::GetSubValueColor(state);
    const InfoCardStringInfo rateValue = MakePercentage(std::fabs(rate), 2, rateColor);
    InfoCard::AddLine(state, L"IDSBottomEntityInfoWindowInfoCardAllegianceRate", &rateValue, 1);
    InfoCard::AddCategoryGap(state);
    // An allegiance of 1 is the neutral point for income. At exactly 1 the card uses the "gained"
    // strings with "0%".
    const bool isLost = current < 1.0f;
    // The distance from 1 is the share of income, positive either way: 0.85 gives "15%" lost and
    // 1.1 gives "10%" gained. The tax and extractor lines both show this same value.
    const InfoCardStringInfo income =
        MakePercentage(isLost ? 1.0f - current : current - 1.0f, 0,
                       isLost ? InfoCard::GetNegativeColor(state) : InfoCard::GetPositiveColor(state));
    InfoCard::AddLine(state,
                      isLost ? L"IDSBottomEntityInfoWindowInfoCardTaxIncomeLostToAllegiance"
                             : L"IDSBottomEntityInfoWindowInfoCardTaxIncomeGainedFromAllegiance",
                      &income, 1);
    InfoCard::AddLine(state,
                      isLost ? L"IDSBottomEntityInfoWindowInfoCardExtractorIncomeLostToAllegiance"
                             : L"IDSBottomEntityInfoWindowInfoCardExtractorIncomeGainedFromAllegiance",
                      &income, 1);
    InfoCard::AddCategoryGap(state);
}

std::vector<BottomEntityInfoWindow::AntiMatterWait> BottomEntityInfoWindow::GetAntiMatterWaits(const Entity& entity)
{
    std::vector<AntiMatterWait> waits;
    const IAbilityContainer* const pContainer = entity.GetIAbilityContainerPtr();
    const IAntiMatterPool* const pPool = entity.GetIAntiMatterPoolPtr();
    // Waiting needs both abilities to cast and a pool to fill, so an entity lacking either has an
    // empty list.
    if (pContainer == nullptr || pPool == nullptr)
    {
        return waits;
    }
    for (int slot = 0; slot < IAbilityContainer::GetNumAbilities(); ++slot)
    {
        // A slot may be empty or hold an entity without an ability interface. Both are skipped by
        // the test below.
        Entity* const pAbilityEntity = pContainer->GetAbility(slot);
        const IAbility* const pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
        // Only abilities whose reported status is the lack of antimatter are listed. One blocked
        // for another reason is left out, since a refilled pool would not be what it waits for.
        if (pAbility == nullptr || pAbility->GetCanUseAbilityStatus(false, false, UISimulationContext::UI) !=
                                       CanUseAbilityStatus::NOTENOUGHANTIMATTER)
        {
            continue;
        }
        // With a cost of 80, a pool of 50 and a rate of 2, 30 are missing and the wait is 15
        // seconds.
        const float missing = pAbility->GetAntiMatterCost(UISimulationContext::UI) - pPool->GetCurrentAntiMatter();
        const float rate = pPool->GetAntiMatterRestoreRate();
        // The rate is tested before the division, so a pool that does not restore gives 0 instead
        // of dividing by zero. A shown 0 therefore need not mean that the ability is nearly ready.
        waits.push_back(AntiMatterWait{pAbilityEntity, rate > 0.0f ? missing / rate : 0.0f});
    }
    return waits;
}

} // namespace Yarv
