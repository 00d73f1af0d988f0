#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <cstdint>

namespace Yarv
{

class Archive;

// The player an entity belongs to: a normal player index, -1 for none.
class IPlayerOwned : public EntityInterface
{
public:
    explicit IPlayerOwned(Entity* pOwner) : EntityInterface(pOwner) {}

    // The owner as the viewer sees it; the base ignores the viewer.
    virtual int GetPlayerIndex(int viewerPlayerIndex) const { return m_PlayerIndex; }
    int GetPlayerIndex() const { return m_PlayerIndex; }

    void SetPlayerIndex(int newPlayerIndex, bool isInitialOwner);

    void Read(Archive& archive);
    void Write(Archive& archive) const;
    uint32_t GetCheckSum() const { return static_cast<uint32_t>(m_PlayerIndex); }

protected:
    virtual ~IPlayerOwned() = default;

    virtual void OnPlayerIndexChanged(int oldPlayerIndex, bool isInitialOwner) {}

private:
    int m_PlayerIndex = -1;
};

} // namespace Yarv
