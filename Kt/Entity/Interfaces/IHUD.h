#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The three icons the HUD and the info cards show for an entity type; none by default.
class IHUDDefinition : public Archivable
{
public:
    static constexpr int TEXT_SIZE = 256;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<TEXT_SIZE> hudIcon;
    FixedString<TEXT_SIZE> smallHudIcon;
    FixedString<TEXT_SIZE> infoCardIcon;
};

// The HUD part of an entity. For now it knows only its owner; its state and operations come
// with the HUD behaviour.
class IHUD : public EntityInterface
{
public:
    explicit IHUD(Entity* pOwner) : EntityInterface(pOwner) {}
    virtual ~IHUD() = default;

    // The brush name of the entity's info card icon when its look chooses it (a planet's type), or
    // null when its definition's icon stands.
    virtual const wchar_t* GetInfoCardIconName() const { return nullptr; }
};

} // namespace Yarv
