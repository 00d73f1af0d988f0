#include "Kt/Window/Support/HUDSkinBrush.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Window/BrushSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerDataDef.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

static_assert(HUDSkinBrushType::COUNT == PlayerDataDef::HUD_SKIN_BRUSH_COUNT);

const wchar_t* HUDSkinBrush::GetName(int slot)
{
    const wchar_t* const name = PlayerDataDef::GetHUDSkinBrushName(slot);
    ASSERT(name != nullptr);
    return name;
}

const Brush* HUDSkinBrush::GetBrush(int slot)
{
    if (slot == HUDSkinBrushType::None || !g_Game.HasGalaxy())
    {
        return nullptr;
    }
    const Entity* const pActive = g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer();
    const IPlayer* const pPlayer = pActive != nullptr ? pActive->GetIPlayerPtr() : nullptr;
    if (pPlayer == nullptr)
    {
        return nullptr;
    }
    if (slot < 0 || slot >= HUDSkinBrushType::COUNT)
    {
        ASSERT(slot >= 0 && slot < HUDSkinBrushType::COUNT);
        return nullptr;
    }
    const std::wstring& name = pPlayer->GetDef().data.hudSkinData.brushes[slot];
    return name.empty() ? nullptr : g_Core.GetBrushSystem().FindBrush(name.c_str());
}

const Brush* HUDSkinBrush::GetResourceHUDIconBrush(int resource)
{
    return resource >= 0 && resource < 3 ? GetBrush(HUDSkinBrushType::ResourceHUDIconCredits + resource) : nullptr;
}

const Brush* HUDSkinBrush::GetResourceInfoCardIconBrush(int resource)
{
    return resource >= 0 && resource < 3 ? GetBrush(HUDSkinBrushType::ResourceInfoCardIconCredits + resource) : nullptr;
}

} // namespace Yarv
