#pragma once

#include "Engine/Math/Vector3.h"

namespace Yarv
{

class Entity;
class EntitySound;
class GalaxyPosition;

// Where the game's sounds meet the running game: the sound system's hooks (the game's pause and the
// sounds that move with entities), the music's view of the game, and the explosions' sounds. All of
// it reads the game and never changes it.
namespace GameSound
{

// Installs the hooks, the music's environment and the explosion sounds; the game's start-up calls it.
void StartUp();
void ShutDown();

// Whether anyone may see or hear the game: false on a host that draws no frames and plays through
// the silent device (a headless server). Such a host keeps no sounds moving with entities and
// picks no music; the sounds it is asked to play still run through the silent device.
bool IsAnyoneListening();

// A galaxy position in the listener's frame: relative to the main camera, in its axes (x right,
// y up, z forward). False when the main camera is not enabled.
bool ToListenerFrame(const GalaxyPosition& position, Vector3& result);
// An entity's sound position in the listener's frame.
bool EntitySoundPosition(const Entity& entity, Vector3& result);
// A 3D sound at the entity, heard from the main camera; nothing without a camera or a name.
void PlaySoundAtEntity(const Entity& entity, const wchar_t* name);
// A 3D sound at a galaxy position, heard from the main camera; nothing without a camera or a name.
void PlaySoundAtPosition(const GalaxyPosition& position, const wchar_t* name);
// Plays, or keeps playing, a looping sound at the entity: while the main camera is on and the entity
// lies within the sound's hearing distance it follows the entity and starts again when its channel
// has ended; otherwise it stops.
void UpdateEntitySound(const Entity& entity, EntitySound& sound);
// Fades the looping sound out on a copy; the sound itself is free again at once.
void StopEntitySound(EntitySound& sound);

} // namespace GameSound

} // namespace Yarv
