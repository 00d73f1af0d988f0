/*
 * Turns brush sources into window brushes through one cache that the functions here share. The
 * lookups by group or by player only find a source and pass it to Get, which makes the brush on
 * first use and returns the cached one afterwards. A missing definition, group or source comes out
 * as null, so callers must check. The map owns the brushes, and Release ends the life of every
 * pointer handed out.
 */
#include "Kt/Window/Support/PlayerLookBrushes.h"

#include "Engine/Window/Brush.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Player/PlayerBrushGroup.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace Yarv
{

namespace
{

// A brush is the texture's name and the rectangle: the same source found again after a group
// reload finds the same brush.
using BrushKey = std::tuple<std::wstring, int, int, int, int>;

std::map<BrushKey, std::unique_ptr<Brush>>& GetBrushes()
{
    static std::map<BrushKey, std::unique_ptr<Brush>> brushes;
    return brushes;
}

} // namespace

namespace PlayerLookBrushes
{

const Brush* Get(const PlayerBrushSource* pSource)
{
    if (pSource == nullptr || pSource->textureName.IsEmpty())
    {
        return nullptr;
    }
    const Rectangle& area = pSource->area;
    const BrushKey key(pSource->textureName.GetText(), area.m_Left, area.m_Top, area.m_Right, area.m_Bottom);
    // Indexing inserts a null entry for a new key, and the reference lets the code below fill it
    // in place.
    std::unique_ptr<Brush>& pBrush = GetBrushes()[key];
    if (pBrush == nullptr)
    {
        pBrush = std::make_unique<Brush>();
        pBrush->SetName(pSource->textureName.GetText());
        // Each state gets the same texture and box, so the picture looks the same whichever state
        // is painted.
        for (int state = 0; state < BrushState::COUNT; ++state)
        {
            pBrush->SetStateTexture(state, pSource->textureName.GetText());
            pBrush->SetStatePixelBox(state, area);
        }
    }
    return pBrush.get();
}

void Release()
{
    // Get fills an entry right after inserting it, so none is null here. Textures are released
    // before clear destroys the brushes that refer to them.
    for (auto& entry : GetBrushes())
    {
        entry.second->ReleaseTextures();
    }
    GetBrushes().clear();
}

int GetBrushCount()
{
    return static_cast<int>(GetBrushes().size());
}

const Brush* GetDefaultGroupThemeBrush(PlayerThemeType::Enum type, int themeIndex)
{
    const PlayerThemesDef* pThemes = PlayerThemesDef::GetActive();
    return pThemes != nullptr ? Get(pThemes->GetDefaultGroupBrush(type, themeIndex)) : nullptr;
}

const Brush* GetGroupThemeBrush(const wchar_t* groupName, PlayerThemeType::Enum type, int themeIndex)
{
    const PlayerThemesDef* pThemes = PlayerThemesDef::GetActive();
    const PlayerThemeGroup* pGroup = pThemes != nullptr ? pThemes->FindGroup(groupName) : nullptr;
    return pGroup != nullptr ? Get(pGroup->GetBrush(themeIndex, type)) : nullptr;
}

const Brush* GetGroupPictureBrush(const wchar_t* groupName, PlayerPictureType::Enum type, int pictureIndex)
{
    const PlayerPicturesDef* pPictures = PlayerPicturesDef::GetActive();
    const PlayerPictureGroup* pGroup = pPictures != nullptr ? pPictures->FindGroup(groupName) : nullptr;
    // The group takes the index before the type, the reverse of this function's own order.
    return pGroup != nullptr ? Get(pGroup->GetBrush(pictureIndex, type)) : nullptr;
}

const Brush* GetPlayerThemeBrush(const IPlayer& player, PlayerThemeType::Enum type)
{
    return Get(player.GetThemeBrush(type));
}

const Brush* GetPlayerPictureBrush(const IPlayer& player, PlayerPictureType::Enum type)
{
    return Get(player.GetPictureBrush(type));
}

} // namespace PlayerLookBrushes

} // namespace Yarv
