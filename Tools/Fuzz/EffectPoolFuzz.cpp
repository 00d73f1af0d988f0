// Fuzz target: the effect system's pools and the holders that keep references to their effects.
// Each input is a script of operations (make an effect of each kind, often enough to fill its pool
// and evict the oldest; a shot's hit waiting for its shot; a holder letting go or going away; an
// entity leaving the galaxy; frames; clearing). After every operation each holder still holding
// an effect reads it: under the address sanitizer a released effect's storage is unreadable, so a
// reference the system failed to clear is reported where it is used. See README.md for how to run
// it.

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Render/Effect/BeamEffect.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Render/Effect/ExhaustTrailEffect.h"
#include "Kt/Render/Effect/LinearPathEffect.h"
#include "Kt/Render/Effect/MissileEffect.h"
#include "Kt/Render/Effect/ShieldEffect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

using namespace Yarv;

namespace
{

class FuzzEntityDef : public EntityDef
{
public:
    void Load(Archive&) override {}
    void Save(Archive&) const override {}
};

class FuzzEntity : public Entity
{
public:
    explicit FuzzEntity(const EntityDef& def) : Entity(def) {}
};

// One camera that sees every entity at the origin and draws nothing.
class FuzzEffectView : public EffectView
{
public:
    int GetActiveCameraCount() const override { return 1; }
    bool IsInView(const Entity&, int) const override { return true; }
    bool IsMeshCandidate(const Entity&, int) const override { return true; }
    bool GetDistanceToCamera(const Entity&, int, float&) const override { return false; }
    bool CanDraw() const override { return false; }
    GalaxyBasis GetRenderBasis(const Entity&, int) const override { return GalaxyBasis(); }
};

// Keeps one effect, as the game's holders do, and lets go of it when it goes.
class FuzzHolder : public ReferenceToEffect
{
public:
    ~FuzzHolder() override { LetGo(); }
    void Hold(EffectWithReference* pEffect)
    {
        LetGo();
        m_pEffect = pEffect;
        if (pEffect != nullptr)
        {
            pEffect->SetReference(this);
        }
    }
    void LetGo()
    {
        if (m_pEffect != nullptr)
        {
            m_pEffect->ClearReference(this);
        }
        m_pEffect = nullptr;
    }
    void OnEffectReleased(EffectWithReference* pEffect) override
    {
        if (pEffect != m_pEffect)
        {
            __builtin_trap();
        }
        m_pEffect = nullptr;
    }
    EffectWithReference* Get() const { return m_pEffect; }

private:
    EffectWithReference* m_pEffect = nullptr;
};

constexpr int HOLDER_COUNT = 8;
constexpr int ENTITY_COUNT = 3;
// A burst makes up to this many effects at a time, enough to fill any pool within a few operations.
constexpr int BURST_UNIT = 40;

struct Script
{
    const uint8_t* pData;
    size_t size;
    size_t at = 0;

    bool IsDone() const { return at >= size; }
    int Next() { return at < size ? pData[at++] : 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzEntityDef s_Def;
    static FuzzEffectView s_View;
    std::array<std::unique_ptr<FuzzEntity>, ENTITY_COUNT> entities;
    for (std::unique_ptr<FuzzEntity>& pEntity : entities)
    {
        pEntity = std::make_unique<FuzzEntity>(s_Def);
    }
    g_EffectSystem.Clear();
    g_EffectSystem.SetView(&s_View);
    {
        std::array<std::unique_ptr<FuzzHolder>, HOLDER_COUNT> holders;
        for (std::unique_ptr<FuzzHolder>& pHolder : holders)
        {
            pHolder = std::make_unique<FuzzHolder>();
        }
        Script script{data, size};
        while (!script.IsDone())
        {
            const int operation = script.Next();
            const int argument = script.Next();
            FuzzHolder& holder = *holders[argument % HOLDER_COUNT];
            Entity* const pSource = entities[argument % ENTITY_COUNT].get();
            Entity* const pTarget = entities[(argument / ENTITY_COUNT) % ENTITY_COUNT].get();
            const int burst = 1 + (operation >> 3) * BURST_UNIT;
            EffectWithReference* pMade = nullptr;
            switch (operation & 7)
            {
                case 0:
                {
                    BeamEffectInfo info;
                    info.pSource = pSource;
                    info.pTarget = pTarget;
                    info.width = 10.0f;
                    info.duration = static_cast<float>(argument % 4) * 0.25f;
                    for (int i = 0; i < burst; ++i)
                    {
                        pMade = g_EffectSystem.CreateBeamEffect(info, 0.0f);
                    }
                    break;
                }
                case 1:
                {
                    LinearPathEffectInfo info;
                    info.definitionName = L"Projectile";
                    info.pSource = pSource;
                    info.pTarget = pTarget;
                    info.endPoint = GalaxyPosition(0, 0, 0, Vector3(1000.0f, 0.0f, 0.0f));
                    info.speed = static_cast<float>(argument % 3) * 500.0f;
                    for (int i = 0; i < burst; ++i)
                    {
                        pMade = g_EffectSystem.CreateLinearPathEffect(info, 0.0f);
                    }
                    break;
                }
                case 2:
                {
                    // A hit that waits for the shot another holder keeps, or stands alone.
                    ShieldEffectInfo info;
                    info.pEntity = pTarget;
                    info.impactPoint = Vector3(10.0f, 0.0f, 0.0f);
                    EffectParent* const pParent =
                        argument % 2 == 0 ? dynamic_cast<EffectParent*>(holders[(argument / 2) % HOLDER_COUNT]->Get())
                                          : nullptr;
                    for (int i = 0; i < burst; ++i)
                    {
                        pMade = g_EffectSystem.CreateShieldEffect(info, pParent, 0.0f);
                    }
                    break;
                }
                case 3:
                {
                    MissileEffectInfo info;
                    info.definitionName = L"Missile";
                    info.pSource = pSource;
                    info.pTarget = pTarget;
                    info.speed = 100.0f;
                    info.startTurningDistance = 300.0f;
                    info.slowTurnRate = 1.0f;
                    info.maxSlowTurnTime = 2.0f;
                    for (int i = 0; i < burst; ++i)
                    {
                        pMade = g_EffectSystem.CreateMissileEffect(info, 0.0f);
                    }
                    break;
                }
                case 4:
                    for (int i = 0; i < burst; ++i)
                    {
                        pMade = g_EffectSystem.CreateTrailEffect(TrailEffectInfo{pSource});
                    }
                    break;
                case 5:
                    if (argument % 2 == 0)
                    {
                        holder.LetGo();
                    }
                    else
                    {
                        holders[argument % HOLDER_COUNT] = std::make_unique<FuzzHolder>();
                    }
                    break;
                case 6:
                    g_EffectSystem.OnEntityRemoved(*pSource, argument % 2 == 0);
                    break;
                default:
                    if (argument == 255)
                    {
                        g_EffectSystem.Clear();
                    }
                    else
                    {
                        g_EffectSystem.Update(static_cast<float>(argument % 16) * 0.1f);
                        g_EffectSystem.Render();
                    }
                    break;
            }
            if (pMade != nullptr)
            {
                holder.Hold(pMade);
            }
            // Every reference still held is to a live effect that names its holder.
            for (const std::unique_ptr<FuzzHolder>& pHolder : holders)
            {
                if (const EffectWithReference* const pEffect = pHolder->Get())
                {
                    if (pEffect->GetReference() != pHolder.get())
                    {
                        __builtin_trap();
                    }
                }
            }
        }
        // The holders go first and let go of what they hold.
    }
    g_EffectSystem.Clear();
    g_EffectSystem.SetView(nullptr);
    return 0;
}
