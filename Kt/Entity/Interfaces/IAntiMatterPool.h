#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class Archive;
class Galaxy;

// The antimatter that most abilities spend: a current amount that regenerates towards a maximum
// that research raises. The entity type supplies the base maximum, the base restore rate and
// whether the entity may regenerate now.
class IAntiMatterPool : public EntityInterface
{
public:
    explicit IAntiMatterPool(Entity* pOwner) : EntityInterface(pOwner) {}
    virtual ~IAntiMatterPool() = default;

    // A type whose maximum comes from parts linked after it joins the galaxy (a star base's
    // upgrades) answers for itself.
    virtual bool HasAntiMatterCapacity() const { return GetBaseMaxAntiMatter() > 0.0f; }
    virtual float GetBaseMaxAntiMatter() const { return 0.0f; }
    virtual float GetBaseAntiMatterRestoreRate() const { return 0.0f; }
    virtual bool CanRegenerateNow() const { return false; }

    float GetCurrentAntiMatter() const { return m_CurrentAntiMatter; }
    float GetMaxAntiMatter(const Galaxy* pGalaxy) const;
    float GetMaxAntiMatter() const;
    float GetAntiMatterRestoreRate() const;
    float GetAntiMatterFraction() const;
    bool HasAntiMatter(float amount) const;
    void SpendAntiMatter(float amount);
    void AddAntiMatter(float amount);
    void RemoveAntiMatter(float amount);
    static bool EntityHasAntiMatterCapacity(const Entity* pEntity);

    void Update(float elapsed);

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const { return CheckSum::FromFloat(m_CurrentAntiMatter); }

private:
    float m_CurrentAntiMatter = 0.0f;
};

} // namespace Yarv
