/*
 * Draws the HUD overlays of one camera's meshes and icons: bars, names, capital ship levels, owner
 * emblems and small overlay icons. The def half reads the layout's sizes and offsets and publishes
 * one def through a global pointer; the drawing half works from its own def pointer. Render walks
 * the visibility system's mesh list and then its icon list, turns each entity's screen record into
 * a rectangle and an anchor, and fills one layered item that goes to the window painter.
 * Projection and icon layout must already have run for the same frame, since entities whose
 * records carry another frame number are skipped. The ShouldShow functions decide what appears,
 * and a part that is not shown still takes its slot in the layered item.
 */
#include "Kt/Render/MainViewOverlaySystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectInput.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Render/VisibilitySystem.h"
#include "Kt/UserInput/UserInputSystem.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDBar.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/WindowDefRead.h"

#include <algorithm>
#include <cstdio>

namespace Yarv
{

namespace
{

// Borrowed, never deleted here; null until SetCurrent is called, and then Get falls back to zeros.
const MainViewOverlaySystemDef* s_pCurrentDef = nullptr;
// The overlays of every entity drawn as a mesh share one shape, and so do those of every icon: the
// painter draws each kind layer by layer over all its entities (every bar backdrop, then every bar,
// and so on), not entity by entity, so that a view of thousands of icons changes its pictures a
// handful of times instead of a few times an icon.
constexpr int MESH_OVERLAYS_LAYERED_ID = 0x3E540;
// The two ids must differ, because mesh and icon overlays are batched as separate shapes.
constexpr int ICON_OVERLAYS_LAYERED_ID = 0x1C040;
// The painter's tables hold 1,000 rectangles and 200 texts a pass: drawn in turns of this many
// entities (six bar rectangles each at most), the overlays of thousands of icons all find room
// instead of losing their bars once the tables are full.
constexpr int OVERLAY_ENTITIES_PER_FLUSH = 150;

// The record holds a centre and one size, so the result is a square.
Rectangle GetScreenRectangle(const RenderCameraRecord& record)
{
    // Right and bottom are measured from left and top, not from the centre, so an odd size loses
    // no pixel to the halving: centre 100 and size 25 give half 12, left 88 and right 113.
    const int half = record.screenSize / 2;
    return Rectangle(record.screenX - half, record.screenY - half, record.screenX - half + record.screenSize,
                     record.screenY - half + record.screenSize);
}

Rectangle ToRectangle(const MainViewIconRectangle& icon)
{
    return Rectangle(icon.left, icon.top, icon.right, icon.bottom);
}

// An entity without the user interface part counts as unmarked.
bool IsMarkedByUserInterface(const Entity& entity)
{
    const IUserInterface* const pUserInterface = entity.GetIUserInterfacePtr();
    return pUserInterface != nullptr && (pUserInterface->IsSelectedMark() || pUserInterface->IsBandBoxedMark());
}

// The setup test comes first so that no setting is read before the settings exist; until then
// every setting counts as off.
bool IsSettingOn(int index)
{
    return Settings::IsSetup() && Settings::GetBool(index);
}

} // namespace

void MainViewOverlaySystemDef::IconSizes::Load(Archive& archive)
{
    archive.ReadIntPair(L"capitalShip", capitalShip);
    archive.ReadIntPair(L"cannonShell", cannonShell);
    archive.ReadIntPair(L"frigate", frigate);
    archive.ReadIntPair(L"squad", squad);
    archive.ReadIntPair(L"module", module);
    archive.ReadIntPair(L"spaceMine", spaceMine);
    archive.ReadIntPair(L"planet", planet);
    archive.ReadIntPair(L"resourceAsteroid", resourceAsteroid);
    archive.ReadIntPair(L"starBase", starBase);
    archive.ReadIntPair(L"star", star);
    archive.ReadIntPair(L"solarSystem", solarSystem);
    archive.ReadIntPair(L"solarSystemPlanet", solarSystemPlanet);
    archive.ReadIntPair(L"fleet", fleet);
}

void MainViewOverlaySystemDef::IconSizes::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

void MainViewOverlaySystemDef::Load(Archive& archive)
{
    archive.ReadBlock(L"iconSizes", iconSizes);
    archive.ReadInt(L"planetPlayerThemeOffsetFromCenter", planetPlayerThemeOffsetFromCenter);
    archive.ReadInt(L"planetNameOffsetFromTop", planetNameOffsetFromTop);
    // The id keeps its default of -1 when no font is set, which GetNamePlateHeight treats as a
    // plate of height 0.
    WindowDefRead::ReadFontId(archive, L"planetNameFontId", planetNameFontId);
    archive.ReadInt(L"meshBarsMinWidth", meshBarsMinWidth);
    archive.ReadInt(L"meshBarsMaxWidth", meshBarsMaxWidth);
    archive.ReadIntPair(L"capitalShipLevelOffset", capitalShipLevelOffset);
    archive.ReadFloat(L"tacticalGridLineSpacing", tacticalGridLineSpacing);
    archive.ReadBlock(L"iconOverlayDef", iconOverlayDef);
    archive.ReadSingleLine(L"solarSystemIconPlanet", solarSystemIconPlanet);
    archive.ReadSingleLine(L"solarSystemIconCapitalShip", solarSystemIconCapitalShip);
    archive.ReadSingleLine(L"solarSystemIconFrigate", solarSystemIconFrigate);
    archive.ReadFloat(L"farStarCloudFadeInBeginPerc", farStarCloudFadeInBeginPerc);
    archive.ReadFloat(L"farStarCloudFadeInEndPerc", farStarCloudFadeInEndPerc);
    archive.ReadIntPair(L"fleetLeaderIconOffset", fleetLeaderIconOffset);
}

const MainViewOverlaySystemDef& MainViewOverlaySystemDef::Get()
{
    // Built on the first call and kept until the program ends, so callers can use the reference
    // without a null check.
    static const MainViewOverlaySystemDef s_Zeros;
    return s_pCurrentDef != nullptr ? *s_pCurrentDef : s_Zeros;
}

// Ownership stays with the caller: the def must outlive its time as the current one, and passing
// null before it is destroyed returns Get to the zeros.
void MainViewOverlaySystemDef::SetCurrent(const MainViewOverlaySystemDef* pDef)
{
    s_pCurrentDef = pDef;
}

// With limits 40 and 120, a width of 30 gives 40 and 300 gives 120. With crossed limits 50 and 40,
// a width of 60 is first cut to 40 and then raised to 50.
int MainViewOverlaySystem::GetMeshBarWidth(int rectangleWidth, int minWidth, int maxWidth)
{
    // A def whose limits cross keeps the larger one, as the widest bar it allows.
    return std::max(minWidth, std::min(rectangleWidth, maxWidth));
}

// For a rectangle from top 100 to bottom 200 the middle is 150 and the plate's top 125; a plate 18
// high ends at 143.
Rectangle MainViewOverlaySystem::GetMeshNamePlate(const Rectangle& screenRectangle, int namePlateHeight)
{
    const int middle = (screenRectangle.m_Top + screenRectangle.m_Bottom) / 2;
    const int top = middle - (screenRectangle.m_Bottom - screenRectangle.m_Top) / 4;
    return Rectangle(screenRectangle.m_Left, top, screenRectangle.m_Right, top + namePlateHeight);
}

Point MainViewOverlaySystem::GetMeshAnchor(const Rectangle& screenRectangle, bool hasNamePlate, int namePlateHeight)
{
    const int width = screenRectangle.m_Right - screenRectangle.m_Left;
    Point anchor{(screenRectangle.m_Left + screenRectangle.m_Right) / 2,
                 (screenRectangle.m_Top + screenRectangle.m_Bottom) / 2 + width / 4};
    // A 100 by 100 rectangle with its top at 100 puts the anchor at 175. A plate 18 high ends at
    // 143 and changes nothing, but one 60 high ends at 185 and pushes the bars down to there.
    if (hasNamePlate)
    {
        anchor.y = std::max(anchor.y, GetMeshNamePlate(screenRectangle, namePlateHeight).m_Bottom);
    }
    return anchor;
}

Point MainViewOverlaySystem::GetIconAnchor(const Rectangle& iconRectangle)
{
    return Point{(iconRectangle.m_Left + iconRectangle.m_Right) / 2, iconRectangle.m_Bottom};
}

bool MainViewOverlaySystem::ShouldShowBars(const Entity& entity)
{
    const bool hasMesh = entity.GetIMeshPtr() != nullptr;
    // The held key and the cursor override the construction test below, so an unfinished entity
    // can still show its bars on demand.
    if (g_UserInputSystem.IsInputHeld(UserInputID::ShowAllBars) || g_UserInterface.GetEntityUnderCursor() == &entity)
    {
        return hasMesh;
    }
    const IBuildOverTime* const pBuild = entity.GetIBuildOverTimePtr();
    if (pBuild != nullptr && pBuild->GetConstructionPerc() < 1.0f)
    {
        return false;
    }
    return hasMesh;
}

bool MainViewOverlaySystem::ShouldShowName(const Entity& entity)
{
    if (entity.GetIPlanetPtr() == nullptr)
    {
        return false;
    }
    return g_UserInputSystem.IsInputHeld(UserInputID::ShowAllNames) || IsSettingOn(SettingIndex::ShowNames) ||
           g_UserInterface.GetEntityUnderCursor() == &entity || IsMarkedByUserInterface(entity);
}

bool MainViewOverlaySystem::ShouldShowPlayerIcon(const Entity& entity)
{
    // Pointing at or marking an entity is enough by itself; otherwise the setting or a held Alt
    // key must ask for the emblem. The tests below can still refuse it.
    const bool isPointedAt = g_UserInterface.GetEntityUnderCursor() == &entity || IsMarkedByUserInterface(entity);
    if (!isPointedAt && !IsSettingOn(SettingIndex::ShowMeshPlayerOwnerIconAlways) && !g_DirectInput.IsAltDown())
    {
        return false;
    }
    if (entity.GetIMeshPtr() == nullptr || entity.GetIDebrisPtr() != nullptr)
    {
        return false;
    }
    // A fleet's icon carries the emblem of its members.
    const IFleetMember* const pMember = entity.GetIFleetMemberPtr();
    return pMember == nullptr || pMember->GetFleet() == nullptr;
}

// Without a font the height is 0, and the plate then ends at its own top, above the middle, so it
// never moves the mesh anchor.
int MainViewOverlaySystem::GetNamePlateHeight() const
{
    Font* const pFont = m_pDef->planetNameFontId >= 0
                            ? g_FontSystem.GetFont(static_cast<FontID::Enum>(m_pDef->planetNameFontId))
                            : nullptr;
    return pFont != nullptr ? pFont->GetLineHeight(TextFormat()) : 0;
}

void MainViewOverlaySystem::RenderBars(LayeredItemInfo& paintList, const Entity& entity, const Point& anchor, int width,
                                       float alpha) const
{
    if (!ShouldShowBars(entity))
    {
        // As many empty items are added as the bars would take, so that the name, level and emblem
        // after them keep their positions in the shared shape.
        for (int i = 0; i < HUDBarShapes::ITEM_COUNT; ++i)
        {
            HUDIcon::AddEmptyItem(paintList);
        }
        return;
    }
    HUDBar::AddEntityBars(paintList, &entity, anchor, width, alpha);
}

void MainViewOverlaySystem::RenderNames(LayeredItemInfo& paintList, const Entity& entity, const Rectangle& area,
                                        const Point& anchor, bool isIcon, float alpha) const
{
    const IName* const pName = entity.GetINamePtr();
    // -1 means no text was queued, and the layer is then added as NOTHING instead of being left
    // out.
    int nameIndex = -1;
    if (ShouldShowName(entity) && pName != nullptr && pName->GetName()[0] != 0)
    {
        FontTextInfo text;
        // Generated names are string ids of the name pools.
        text.text = GameEventText::EntityName(&entity);
        text.fontId = m_pDef->planetNameFontId;
        text.color = g_HUDColor.GetEntityDisplayColor(entity, alpha);
        text.format = TextFormat::Get(TextFormat::H_CENTER, TextFormat::V_TOP, 1, 0, 0);
        const int height = GetNamePlateHeight();
        // Under an icon the name hangs at a fixed offset from the icon's top: top 100, offset 40
        // and height 18 give 140 to 158. On a mesh it uses the same plate that GetMeshAnchor keeps
        // the bars clear of.
        text.area = isIcon ? Rectangle(area.m_Left, area.m_Top + m_pDef->planetNameOffsetFromTop, area.m_Right,
                                       area.m_Top + m_pDef->planetNameOffsetFromTop + height)
                           : GetMeshNamePlate(area, height);
        nameIndex = g_WindowPainter.AddFontTextInfo(text);
    }
    paintList.AddLayer(nameIndex != -1 ? LayeredItemInfo::FONT_TEXT : LayeredItemInfo::NOTHING, nameIndex);
    const ICapitalShip* const pCapitalShip = entity.GetICapitalShipPtr();
    // The level follows the bars' rule, so it appears and disappears together with them.
    if (pCapitalShip != nullptr && ShouldShowBars(entity))
    {
        wchar_t level[16];
        // Levels are counted from 0 but shown from 1. Sixteen characters hold any int with its
        // sign and terminator.
        swprintf(level, 16, L"%d", pCapitalShip->GetExperienceLevel() + 1);
        // The offset gives the centre of a 16 pixel square: anchor (200, 300) with offset (-40, 4)
        // gives (160, 304), so the square spans 152 to 168 and 296 to 312.
        const Point corner{anchor.x + m_pDef->capitalShipLevelOffset.x, anchor.y + m_pDef->capitalShipLevelOffset.y};
        HUDIcon::AddNumberText(HUDIcon::Centre, g_HUDColor.GetNormalColor(alpha), level, paintList,
                               Rectangle(corner.x - 8, corner.y - 8, corner.x + 8, corner.y + 8));
    }
    else
    {
        HUDIcon::AddEmptyItem(paintList);
    }
    if (ShouldShowPlayerIcon(entity) && HUDIcon::ShowsPlayerThemeIcon(entity))
    {
        const int offset = entity.GetIPlanetPtr() != nullptr ? m_pDef->planetPlayerThemeOffsetFromCenter : 0;
        Rectangle emblemArea = area;
        // Both edges move by the same amount, so a positive offset lifts the emblem without
        // resizing it.
        emblemArea.m_Top -= offset;
        emblemArea.m_Bottom -= offset;
        HUDIcon::AddPlayerThemeIcon(emblemArea, paintList, alpha, entity);
    }
    else
    {
        HUDIcon::AddEmptyItem(paintList);
    }
}

void MainViewOverlaySystem::Render(const VisibilitySystem& visibility) const
{
    // A game whose frames reach no screen draws none.
    if (!g_Core.IsDrawing() || !g_HUD.IsVisible() || !g_WindowPainter.IsRendering())
    {
        return;
    }
    // Serves as the stamp that tells this frame's screen records from stale ones.
    const uint32_t frame = visibility.GetFrameNumber();
    const int height = GetNamePlateHeight();
    // What the pass queued before is drawn first, in its order; then the overlays in turns.
    g_WindowPainter.Flush();
    int painted = 0;
    const auto makeRoom = [&painted]()
    {
        // Flushes after the 150th painted entity, the 300th and so on; at six bar rectangles each,
        // that is at most 900 of the 1,000. The count runs on from meshes to icons, and skipped
        // entities do not add to it.
        if (++painted % OVERLAY_ENTITIES_PER_FLUSH == 0)
        {
            g_WindowPainter.Flush();
        }
    };
    // Every entity's overlays are one layered item of the same shape: bars (six items), name, level,
    // emblem and the two overlay icons (empty under a mesh).
    for (const Entity* pEntity : visibility.GetMeshList())
    {
        const IRender* const pRender = pEntity->GetIRenderPtr();
        const RenderCameraRecord& record = pRender->GetCameraRecord(m_CameraID);
        // A listed entity may still hold a record from an earlier frame, or have no projected
        // point; drawing it would put its bars at a wrong place.
        if (record.meshFrame != frame || record.screenFrame != frame || !record.isProjected)
        {
            continue;
        }
        const Rectangle area = GetScreenRectangle(record);
        const Point anchor = GetMeshAnchor(area, ShouldShowName(*pEntity), height);
        const int width =
            GetMeshBarWidth(area.m_Right - area.m_Left, m_pDef->meshBarsMinWidth, m_pDef->meshBarsMaxWidth);
        LayeredItemInfo paintList;
        paintList.m_UniqueID = MESH_OVERLAYS_LAYERED_ID;
        RenderBars(paintList, *pEntity, anchor, width, 1.0f);
        RenderNames(paintList, *pEntity, area, anchor, false, 1.0f);
        // The null entity leaves both overlay slots empty while keeping the item count of the
        // shape.
        HUDIcon::AddOverlay(paintList, nullptr, m_pDef->iconOverlayDef, area, 1.0f, 0, true);
        g_WindowPainter.PaintLayeredItem(paintList);
        makeRoom();
    }
    for (const Entity* pEntity : visibility.GetIconList())
    {
        const IMainViewIcon* const pIcon = pEntity->GetIMainViewIconPtr();
        const MainViewIconVisibility& iconVisibility = pIcon->GetVisibility(m_CameraID);
        // The validity test must come before the rectangle is read below, as the cache holds a
        // place for one particular frame. Icons that have faded out completely get no overlays
        // either.
        if (!iconVisibility.IsCacheValid(frame) || iconVisibility.IsFadedOut())
        {
            continue;
        }
        const Rectangle area = ToRectangle(iconVisibility.GetCachedRectangle(frame));
        const float alpha = iconVisibility.GetFade();
        const Point anchor = GetIconAnchor(area);
        LayeredItemInfo paintList;
        paintList.m_UniqueID = ICON_OVERLAYS_LAYERED_ID;
        // Bars under an icon take the icon's full width; the minimum and maximum apply to meshes.
        // The icon's fade is passed on so that its overlays fade with it.
        RenderBars(paintList, *pEntity, anchor, area.m_Right - area.m_Left, alpha);
        RenderNames(paintList, *pEntity, area, anchor, true, alpha);
        RenderIconOverlays(paintList, *pEntity, area, alpha);
        g_WindowPainter.PaintLayeredItem(paintList);
        makeRoom();
    }
}

void MainViewOverlaySystem::RenderIconOverlays(LayeredItemInfo& paintList, const Entity& entity,
                                               const Rectangle& iconArea, float alpha) const
{
    HUDIcon::AddOverlay(paintList, &entity, m_pDef->iconOverlayDef, iconArea, alpha, 0, true);
}

} // namespace Yarv
