/*
 * Makes a player an entity by forwarding loading, saving and summing to its IPlayer part. The
 * definition goes to the entity base alone; IPlayer receives just the entity.
 */
#include "Kt/Entity/Types/Player.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"

namespace Yarv
{

void PlayerDef::Load(Archive& archive)
{
    m_Player.Load(archive);
}

void PlayerDef::Save(Archive& archive) const
{
    m_Player.Save(archive);
}

Player::Player(const PlayerDef& def) : Entity(def), IArchive(this), ICheckSum(this), IPlayer(this) {}

Player::~Player() = default;

void Player::Load(Archive& archive)
{
    LoadPlayer(archive);
}

void Player::Save(Archive& archive) const
{
    SavePlayer(archive);
}

uint32_t Player::GetCheckSum() const
{
    return GetPlayerCheckSum();
}

void Player::PrintCheckSum(File& file) const
{
    file.Printf(L"Player Checksum: %d\n", CheckSum(GetPlayerCheckSum()).GetValue());
    // The economy follows with its own output, which helps narrow down a mismatch.
    PlayerEconomy::PrintCheckSum(file);
}

} // namespace Yarv
