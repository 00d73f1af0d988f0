#pragma once

#include "Engine/Math/Rectangle.h"
#include "Engine/Window/Brush.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/ScreenWindow.h"

#include <vector>

namespace Yarv
{

class Entity;
class Galaxy;
class InfoCardStringInfo;
class PlayerRanking;

// The kinds of value line the bottom bar shows; the names are also the keys of their areas.
namespace BottomEntityInfoType
{
enum Enum : int
{
    Invalid = -1,
    ShipHull = 0,
    ShipShield = 1,
    ShipAntimatter = 2,
    MilitaryPlayerRanking = 3,
    CivilianPlayerRanking = 4,
    EconomyPlayerRanking = 5,
    PlanetAllegiance = 6,
    PlanetBonus = 7,
    PlanetHealth = 8,
    COUNT = 9
};
// Null, after an assertion, outside the list.
const wchar_t* ToString(int type);
// The ranking category (`PlayerRankingType`) a ranking line shows; -1 for the other lines.
int GetRankingCategory(int type);
} // namespace BottomEntityInfoType

// Short value lines about the sub-selected entity in the bottom bar: its hull, shields and
// antimatter as "current / maximum", each with an icon, or with nothing sub-selected the active
// player's military, civilian and economy places. Read every frame from the selection and the galaxy;
// nothing is kept between frames.
class BottomEntityInfoWindow : public ScreenWindow, public DetailedInfoCardContextCallback
{
public:
    BottomEntityInfoWindow() : ScreenWindow(L"BottomEntityInfoWindow") {}

    void Load(Archive& archive) override;
    void Render(const CursorCoord& cursor) override;
    bool OnCursorQuery(const CursorCoord& cursor) override;

    // Whether the entity shows the line, as the window decides each frame.
    static bool IsLineShown(int type, const Entity* pSubSelected, const Galaxy& galaxy);
    // A colonisable planet the active player has detected shows its allegiance, bonus and health.
    static bool ArePlanetLinesShown(const Entity& entity, const Galaxy& galaxy);
    // The allegiance card's body: the planet's distance to the active player's home planet, its
    // allegiance, highest allegiance and their rate, and what the allegiance adds to or takes from
    // its incomes.
    static void AddAllegianceLines(InfoCardRenderState& state, const Entity& planet, const Galaxy& galaxy);
    // The line's text: its string with the values put in (current and maximum, rounded to whole numbers).
    static int MakeLineItems(int type, const Entity& entity, const Galaxy& galaxy, float alpha,
                             class InfoCardStringInfo (&items)[20]);
    // An ability of the entity that waits for antimatter, and the seconds until the pool, restoring at
    // its rate, holds its cost (0 for a pool that does not restore).
    struct AntiMatterWait
    {
        Entity* pAbility = nullptr;
        float seconds = 0.0f;
    };
    // The entity's abilities that wait for antimatter, in slot order.
    static std::vector<AntiMatterWait> GetAntiMatterWaits(const Entity& entity);
    // A place among the players as the lines and cards show it: the number on the fraction colours,
    // or the "no place" text in the sub-value colour before the first ranking and while everybody
    // shares the first place.
    static InfoCardStringInfo MakeRankingValue(const PlayerRanking& ranking, int type, float alpha);
    // A ranking card: the category's title with its icon, the combined place, then the place in
    // each of its components.
    static void AddRankingLines(InfoCardRenderState& state, const PlayerRanking& ranking, int category,
                                const Brush* pIcon);
    // The item area of a line type in screen coordinates.
    Rectangle GetItemRect(int type) const;
    int GetInfoTypeUnderCursor() const { return m_InfoTypeUnderCursor; }
    // The card of the line under the cursor: its title with the line's icon, then the antimatter card's
    // abilities that wait for antimatter with their waits.
    void BuildInfoCard(InfoCardRenderState& state) override;

private:
    const BrushRef& GetLineIcon(int type) const;
    const BrushRef& GetRankingLargeIcon(int category) const;

    int m_InfoTypeUnderCursor = BottomEntityInfoType::Invalid;
    Rectangle m_ItemAreas[BottomEntityInfoType::COUNT];
    Rectangle m_IconArea;
    Rectangle m_TextArea;
    BrushRef m_EntityInfoInfoCardIcon;
    BrushRef m_PlanetAllegianceIcon;
    BrushRef m_PlanetBonusIcon;
    BrushRef m_PlanetHealthIcon;
    BrushRef m_HullIcon;
    BrushRef m_ShieldIcon;
    BrushRef m_AntiMatterIcon;
    BrushRef m_MilitaryPlayerRankingSmallIcon;
    BrushRef m_MilitaryPlayerRankingLargeIcon;
    BrushRef m_CivilianPlayerRankingSmallIcon;
    BrushRef m_CivilianPlayerRankingLargeIcon;
    BrushRef m_EconomyPlayerRankingSmallIcon;
    BrushRef m_EconomyPlayerRankingLargeIcon;
};

} // namespace Yarv
