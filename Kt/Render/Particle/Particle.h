#pragma once

#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Kt/Galaxy/GalaxyPosition.h"

namespace Yarv
{

class ParticleEmitter;
class ParticleSimulation;
class RandomStream;

// The shapes emitters spawn from; a file names them by these names.
namespace ParticleEmitterType
{
enum Enum : int
{
    Invalid = -1,
    Point = 0,
    Sphere = 1,
    Ring = 2,
    // Named by the format, but no emitter of this kind exists.
    MeshSurface = 3,
    Count = 4,
};
const wchar_t* GetName(Enum value);
} // namespace ParticleEmitterType

namespace ParticleAffectorType
{
enum Enum : int
{
    Invalid = -1,
    ColorOscillator = 0,
    Drag = 1,
    Fade = 2,
    Jitter = 3,
    KillParticlesNearPoint = 4,
    LinearBoundedInflate = 5,
    LinearForceInDirection = 6,
    LinearForceToPoint = 7,
    LinearInflate = 8,
    RotateAboutAxis = 9,
    SizeOscillator = 10,
    // Affectors an owner supplies while its simulation runs; never read from a file.
    Exposed_By_Controller = 11,
    Count = 12,
};
const wchar_t* GetName(Enum value);
} // namespace ParticleAffectorType

namespace TextureAnimationSpawnType
{
enum Enum : int
{
    Invalid = -1,
    FirstFrame = 0,
    SequentialFrames = 1,
    RandomFrames = 2,
    Count = 3,
};
const wchar_t* GetName(Enum value);
} // namespace TextureAnimationSpawnType

// How a billboard particle's quad lies.
namespace ParticleFacing
{
enum Enum : int
{
    CameraFacing = 0,
    AboutForwardAxis = 1,
    InOrientation = 2,
    EnumSize = 3,
};
} // namespace ParticleFacing

// One live particle, taken from the particle system's pool; every field is set when it is taken.
// The particles of one emitter in one simulation are chained through pNext in emission order.
struct Particle
{
    float age = 0.0f;
    float lifeTime = 0.0f;
    bool isDead = false;
    GalaxyPosition position;
    // Rows cross, up, forward.
    Matrix33 orientation;
    Vector3 velocity;
    // The velocity change gathered from affectors during one step; the step applies and clears it.
    Vector3 m_LinearAcceleration;
    float mass = 1.0f;
    Color color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Corners top-left, top-right, bottom-right, bottom-left.
    float u[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float width = 1.0f;
    float height = 1.0f;
    Vector3 spinAxis;
    float rotation = 0.0f;
    float angularSpeed = 0.0f;
    // -1 until the first animation step.
    int animationFrame = -1;
    ParticleSimulation* pSimulation = nullptr;
    ParticleEmitter* pEmitter = nullptr;
    Particle* pNext = nullptr;

    // Applies the gathered acceleration, moves the particle within its sector (without
    // renormalising it) and turns it.
    void Step(float dt)
    {
        velocity += m_LinearAcceleration * dt;
        m_LinearAcceleration = Vector3(0.0f, 0.0f, 0.0f);
        position.SectorPosition += velocity * dt;
        rotation += angularSpeed * dt;
    }
};

namespace ParticleRandom
{
// A unit vector spread evenly over the sphere.
Vector3 GetRandomDirection(RandomStream& stream);
} // namespace ParticleRandom

} // namespace Yarv
