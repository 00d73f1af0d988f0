#pragma once

#include "Kt/Player/PlayerPicturesDef.h"
#include "Kt/Player/PlayerThemesDef.h"

namespace Yarv
{

class Brush;
class IPlayer;
class Window;
struct PlayerBrushSource;

// The players' theme pictures (emblems) and portraits as window brushes. A theme or picture group
// cuts rectangles out of its textures; the first time one is drawn it becomes a brush, kept until
// the game shuts down, so the same rectangle is always the same brush.
namespace PlayerLookBrushes
{

// Null for a null source.
const Brush* Get(const PlayerBrushSource* pSource);
// Every brush made, with its texture references; the next Get makes them again.
void Release();
int GetBrushCount();

// A theme of the default group (the profile and the lobby), its index wrapped into the group; null
// without the group or the theme definition.
const Brush* GetDefaultGroupThemeBrush(PlayerThemeType::Enum type, int themeIndex);
// A theme of the named group; null when the group does not exist.
const Brush* GetGroupThemeBrush(const wchar_t* groupName, PlayerThemeType::Enum type, int themeIndex);
// A picture of the named group; null when the group does not exist.
const Brush* GetGroupPictureBrush(const wchar_t* groupName, PlayerPictureType::Enum type, int pictureIndex);
// A player's own theme picture and portrait, as the player carries them.
const Brush* GetPlayerThemeBrush(const IPlayer& player, PlayerThemeType::Enum type);
const Brush* GetPlayerPictureBrush(const IPlayer& player, PlayerPictureType::Enum type);

} // namespace PlayerLookBrushes

} // namespace Yarv
