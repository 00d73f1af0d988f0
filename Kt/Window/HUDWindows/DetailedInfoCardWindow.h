#pragma once

#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/Window.h"
#include "Kt/Window/Support/InfoCard.h"

#include <vector>

namespace Yarv
{

class EntityGroup;

class Brush;
class Entity;
class WindowDefs;

// A window or screen that builds a card of its own: it adds the card's content in both passes.
class DetailedInfoCardContextCallback
{
public:
    virtual ~DetailedInfoCardContextCallback() = default;
    virtual void BuildInfoCard(InfoCardRenderState& state) = 0;
    // True for a card of a full-screen screen, which stands at the top centre.
    virtual bool IsForFullScreenDialog() const { return false; }
};

// What the card shown is about: the thing under the cursor describes itself with one of these.
class DetailedInfoCardContext
{
public:
    enum Kind : int
    {
        None = -1,
        Callback = 0,
        EntityKind = 1,
        UserInput = 2,
        Text = 3,
        Statistic = 4,
        EntityList = 5,
        Player = 6,
        GameEventCategory = 7,
    };

    struct StatisticInfo
    {
        int sampleIndex = -1;
        int statisticType = -1;
        const Brush* pButtonIcon = nullptr;
        const wchar_t* buttonText = nullptr;
    };

    struct PlayerInfo
    {
        int cardType = -1;
        int playerIndex = -1;
        int value = -1;
        bool isForFullScreenDialog = true;
    };

    DetailedInfoCardContext() = default;
    explicit DetailedInfoCardContext(DetailedInfoCardContextCallback* pCallback);
    explicit DetailedInfoCardContext(Entity* pTarget);
    DetailedInfoCardContext(Entity* pTarget, Entity* pSubject, bool flag, int slotValue0, int slotValue1);
    // A user input card: the action and a second action whose key is listed too (-1 for none).
    DetailedInfoCardContext(int userInputID, int parameter);
    explicit DetailedInfoCardContext(const StatisticInfo& statistic);
    explicit DetailedInfoCardContext(const std::vector<Entity*>& entities);
    explicit DetailedInfoCardContext(const PlayerInfo& player);
    static DetailedInfoCardContext MakeGameEventCategory(int category);

    void Reset();
    bool IsForFullScreenDialog() const;

    int kind = None;
    DetailedInfoCardContextCallback* pCallback = nullptr;
    Entity* m_pTarget = nullptr;
    Entity* pSubject = nullptr;
    bool flag = false;
    int slotValue0 = -1;
    int slotValue1 = -1;
    const wchar_t* text = nullptr;
    StatisticInfo statistic;
    std::vector<Entity*> entities;
    PlayerInfo player;
    int gameEventCategory = -1;
};

namespace InfoCardPlacement
{
enum Enum : int
{
    ScreenBottomRight = 0,
    TopCenter = 1,
    BottomBarBottomRight = 2,
};
} // namespace InfoCardPlacement

// The one card shown in a game. It is hidden at the start of every frame's cursor query and shown
// again by whatever lies under the cursor; it then builds the card twice, to measure and to paint,
// from live game state. It never takes the cursor.
class DetailedInfoCardWindow : public Window
{
public:
    DetailedInfoCardWindow();
    ~DetailedInfoCardWindow() override;

    // Registers the card's layout "InfoCard"; ShutDown unregisters it.
    void StartUp(WindowDefs& defs);
    void ShutDown(WindowDefs& defs);

    void Show(const DetailedInfoCardContext& context);
    void Hide();
    // The entity leaves the galaxy: a card about it closes in the same frame.
    void HideIfTarget(const Entity* pEntity);
    const DetailedInfoCardContext& GetContext() const { return m_Context; }
    const InfoCardDef& GetDef() const { return m_Def; }
    InfoCardDef& GetDefForWrite() { return m_Def; }

    // Where the card stands: the anchor and how it hangs from it.
    struct PlacementInput
    {
        Rectangle screen;
        bool isHUDVisible = false;
        bool isForFullScreenDialog = false;
        Rectangle bottomBar;
        bool isAnyScreenVisible = false;
    };
    static Point ComputePlacement(const PlacementInput& input, const InfoCardDef& def, int& mode);
    // The card's content rectangle for its anchor and mode, its size, and its backdrop's margins
    // (left, right, top, bottom) and image width.
    static Rectangle ComputeCardArea(const Point& anchor, int mode, const IntSize& cardSize, const Rectangle& margins,
                                     int imageWidth);

    // Runs the builder of the context's kind.
    void BuildCard(InfoCardRenderState& state) const;
    // Several entities under the cursor (a fleet, a pip cloud): summed into an entity group, its
    // header, then a line per definition and owner with the hull and shields.
    static void AddEntityListCard(InfoCardRenderState& state, const std::vector<Entity*>& entities);
    static void AddEntityListCard(InfoCardRenderState& state, const EntityGroup& group);
    // A game event button's category: its title, then its events from the newest, the one the
    // player stepped to in the highlight colour with its detail, the others dimmed.
    static void AddGameEventCategoryCard(InfoCardRenderState& state, int category);
    // Measures the card and lays it out as Render paints it: the content rectangle.
    Rectangle Layout(const Rectangle& screen, Rectangle& backdropArea, int& mode) const;

    void Render(const CursorCoord& cursor) override;

private:
    PlacementInput GetPlacementInput(const Rectangle& screen) const;

    InfoCardDef m_Def;
    DetailedInfoCardContext m_Context;
    // While Render measures and paints an entity list, the group both passes list, gathered once.
    const EntityGroup* m_pPaintedGroup = nullptr;
    bool m_IsStarted = false;
};

extern DetailedInfoCardWindow g_DetailedInfoCardWindow;

} // namespace Yarv
