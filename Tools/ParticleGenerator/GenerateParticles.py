#!/usr/bin/env python3
"""Writes the game's particle effects as ".particle" text archives, one per line of the table.

Run from the repository root (Python 3, standard library only):

    python3 Tools/ParticleGenerator/GenerateParticles.py

Reads Tools/ParticleGenerator/ParticleTable.txt and writes DataSource/Particle/<name>.particle for
every line; the files are committed. The output depends only on the table, so running it again on
an unchanged table rewrites identical files. --table and --out choose other paths; --check writes
nothing and fails when a file differs from what the table makes, is missing, or has no line.

Table lines (blank lines and text after '#' are ignored):

    <name> <recipe> <colour> <size> <speed> <life> <count>

  recipe     burst      a bright flash that swells and fades ("Flash", a point) with a spray of
                        sparks flying out and slowing down ("Sparks", a sphere of count particles)
             debris     only the sparks: count embers of the given size thrown out at the speed
             fire       count soft puffs on a sphere of the given size that swell, drift at the
                        speed, cool from the colour to smoke and fade in and out
             shockwave  a flat ring of light lying in the effect's plane that grows to the given
                        size over the life and fades
             exhaust    an engine's endless plume: a glow held at the nozzle and a narrow stream
                        of flares of the given size thrown backward (along the effect's forward
                        axis) at the speed, shrinking and fading over the life; count is flares a
                        second; the effect runs until its owner stops it
             projectile a shot in flight, endless: a glow of the given size that moves with the
                        shot and a tail of sparks left where it passed, fading over the life;
                        count is tail sparks a second and speed their drift
             missile    as projectile, with a tail of grey smoke puffs
  colour     RRGGBB in hexadecimal: the particles' colour at birth (alpha 1)
  size       the flash's width, the sparks' width or the sphere's radius, in world units
  speed      the start speed of sparks and puffs, units per second
  life       seconds each particle lives; the effect ends shortly after its last particle
  count      the number of sparks, embers or puffs (particles a second for the endless recipes)

The files use the textures ParticleFlash, ParticleSpark and ParticleSmoke of the texture table.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from GeneratedFiles import ROOT, write_or_check  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

ADDITIVE = 'Particle_Additive.fx'
NOT_ADDITIVE = 'Particle_NotAdditive.fx'
PI = 3.141593
TWO_PI = 6.283185


def number(value):
    return '%f' % value


def colour_text(rgb, alpha=1.0):
    return '%02x%s' % (int(round(alpha * 255)), rgb.lower())


class Writer:
    """The text archive form: a header line, tab-indented keys, blocks indented under their label."""

    def __init__(self):
        self.lines = ['\ufeffTXT']
        self.depth = 0

    def line(self, text):
        self.lines.append('\t' * self.depth + text)

    def value(self, key, text):
        self.line('%s %s' % (key, text))

    def boolean(self, key, value):
        self.value(key, 'TRUE' if value else 'FALSE')

    def integer(self, key, value):
        self.value(key, '%d' % value)

    def real(self, key, value):
        self.value(key, number(value))

    def string(self, key, text):
        self.value(key, '"%s"' % text)

    def vector(self, key, values):
        self.value(key, '[ %s ]' % ' '.join(number(v) for v in values))

    def matrix(self, key, rows):
        self.line(key)
        self.depth += 1
        for row in rows:
            self.line(' [ %s ]' % ' '.join(number(v) for v in row))
        self.depth -= 1

    def block(self, key, fill):
        self.line(key)
        self.depth += 1
        fill(self)
        self.depth -= 1

    def bytes(self):
        return ('\r\n'.join(self.lines) + '\r\n').encode('utf-8')


def emitter(name, colour, width, life, rate, count, speed, texture, effect=ADDITIVE, facing=0, kind=None, **extra):
    """An emitter's keys in file order, then its kind's keys. With endless on it emits for as long as
    its effect runs (count is then ignored); with attached on its particles move with the effect."""
    keys = [
        ('string', 'Name', name), ('boolean', 'Enabled', True), ('real', 'EmitRate', rate),
        ('boolean', 'HasInfiniteEmitCount', extra.get('endless', False)), ('integer', 'MaxEmitCount', count),
        ('boolean', 'hasEmitIntervals', False), ('real', 'emitIntervalRunDuration', 0.0),
        ('real', 'emitIntervalWaitDuration', 0.0), ('real', 'ParticleLifeTime', life),
        ('real', 'ParticleMinStartLinearSpeed', speed * 0.5), ('real', 'ParticleMaxStartLinearSpeed', speed),
        ('real', 'ParticleMinStartAngularSpeed', extra.get('spin', 0.0) * 0.5),
        ('real', 'ParticleMaxStartAngularSpeed', extra.get('spin', 0.0)),
        ('real', 'ParticleMinStartRotation', 0.0), ('real', 'ParticleMaxStartRotation', extra.get('turn', 0.0)),
        ('real', 'ParticleStartMass', 1.0), ('colour', 'ParticleStartColor', colour),
        ('real', 'ParticleWidth', width), ('real', 'ParticleHeight', width), ('string', 'MeshName', ''),
        ('vector', 'Position', (0.0, 0.0, 0.0)),
        ('matrix', 'Orientation', ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))),
        ('real', 'RotateAboutForward', 0.0), ('real', 'RotateAboutUp', 0.0), ('real', 'RotateAboutCross', 0.0),
        ('real', 'StartTime', extra.get('start', 0.0)), ('boolean', 'HasInfiniteLifeTime', True),
        ('real', 'TotalLifeTime', 0.0), ('integer', 'BillboardAnchor', 0), ('integer', 'ParticleFacing', facing),
        ('string', 'PipelineEffectID', effect), ('boolean', 'AreParticlesAttached', extra.get('attached', False)),
        ('integer', 'numTextures', 2), ('string', 'textureName', texture), ('string', 'textureName', ''),
        ('string', 'textureAnimationName', ''), ('string', 'textureAnimationSpawnType', 'RandomFrames'),
        ('real', 'textureAnimationOnParticleFPS', 0.0), ('boolean', 'ParticlesRotate', 'spin' in extra),
        ('integer', 'MeshParticleRotationAxisType', 0), ('vector', 'MeshParticleRotationAxis', (0.0, 0.1, 0.0)),
        ('integer', 'RotationDirectionType', 2 if 'spin' in extra else 0),
    ]
    return kind, keys + (extra.get('kind_keys') or [])


def point(variance=PI):
    return [('real', 'AngleVariance', variance)]


def sphere(radius, polar=0.0):
    return [
        ('real', 'SphereRadiusXMax', radius), ('real', 'SphereRadiusXMin', radius * 0.5),
        ('real', 'SphereRadiusYMax', radius), ('real', 'SphereRadiusYMin', radius * 0.5),
        ('real', 'SphereRadiusZMax', radius), ('real', 'SphereRadiusZMin', radius * 0.5),
        ('real', 'ParticleMaxStartSpeedAzimuthalTangential', 0.0),
        ('real', 'ParticleMaxStartSpeedPolarTangential', polar), ('boolean', 'ScaleStartSpeedsByRadius', False),
        ('real', 'SpawnAngleLatitudinalStart', 0.0), ('real', 'SpawnAngleLatitudinalStop', PI),
        ('real', 'SpawnAngleLongitudinalStart', 0.0), ('real', 'SpawnAngleLongitudinalStop', TWO_PI),
    ]


def ring(radius):
    return [
        ('real', 'RingRadiusXMin', radius), ('real', 'RingRadiusXMax', radius),
        ('real', 'RingRadiusYMin', radius), ('real', 'RingRadiusYMax', radius),
        ('real', 'ParticleMaxStartSpeedTangential', 0.0), ('real', 'ParticleMaxStartSpeedRingNormal', 0.0),
        ('boolean', 'ScaleStartSpeedsByRadius', False), ('real', 'SpawnAngleStart', 0.0),
        ('real', 'SpawnAngleStop', TWO_PI), ('real', 'minSpawnHeight', 0.0), ('real', 'maxSpawnHeight', 0.0),
        ('boolean', 'spawnDirectionIsParallelToPlane', False), ('boolean', 'isSpawnAngleRandom', False),
        ('integer', 'nonRandomSpawnLoopEmittedParticleCount', 0),
    ]


def affector(kind, emitters, kind_keys, young=None):
    keys = [
        ('string', 'Name', ''), ('boolean', 'Enabled', True), ('real', 'StartTime', 0.0),
        ('boolean', 'HasInfiniteLifeTime', True), ('real', 'TotalLifeTime', 0.0),
        ('boolean', 'UseYoungParticleAffectThreshold', young is not None),
        ('real', 'YoungParticleAffectThreshold', young if young is not None else 0.0),
        ('boolean', 'UseOldParticleAffectThreshold', False), ('real', 'OldParticleAffectThreshold', 0.0),
        ('boolean', 'AffectAttachedParticles', False), ('integer', 'numAttachedEmitters', len(emitters)),
    ]
    keys += [('string', 'attachedEmitterName', name) for name in emitters]
    return kind, keys + kind_keys


def fade(emitters, out_time, in_time=None):
    return affector('Fade', emitters, [
        ('boolean', 'DoFadeOut', True), ('real', 'FadeOutTime', out_time),
        ('boolean', 'DoFadeIn', in_time is not None), ('real', 'FadeInTime', in_time if in_time else 1.0)])


def inflate(emitters, rate):
    return affector('LinearInflate', emitters, [('real', 'WidthInflateRate', rate), ('real', 'HeightInflateRate', rate)])


def drag(emitters, coefficient):
    return affector('Drag', emitters, [('real', 'DragCoefficient', coefficient)])


def recipe(kind, colour, size, speed, life, count):
    """The emitters and affectors of a recipe, and the effect's total life."""
    white = colour_text('FFFFFF')
    tint = colour_text(colour)
    if kind == 'burst':
        flash_life = life * 0.5
        emitters = [
            emitter('Flash', white, size * 0.6, flash_life, 100.0, 2, 0.0, 'ParticleFlash', kind='Point',
                    kind_keys=point(), turn=TWO_PI),
            emitter('Sparks', tint, size * 0.08, life, count * 10.0, count, speed, 'ParticleSpark', kind='Sphere',
                    kind_keys=sphere(size * 0.1)),
        ]
        affectors = [inflate(['Flash'], size * 2.4 / flash_life), fade(['Flash'], flash_life * 0.8),
                     drag(['Sparks'], 0.6 / speed), fade(['Sparks'], life * 0.5)]
    elif kind == 'debris':
        emitters = [emitter('Sparks', tint, size, life, count * 10.0, count, speed, 'ParticleSpark', kind='Sphere',
                            kind_keys=sphere(size))]
        affectors = [drag(['Sparks'], 0.5 / speed), fade(['Sparks'], life * 0.6)]
    elif kind == 'fire':
        emitters = [emitter('Fire', tint, size * 0.6, life, count * 4.0, count, speed, 'ParticleSmoke',
                            kind='Sphere', kind_keys=sphere(size * 0.5), spin=1.5, turn=TWO_PI)]
        affectors = [
            affector('ColorOscillator', ['Fire'], [
                ('real', 'TransitionPeriod', life), ('colour', 'StartColor', tint), ('real', 'StartAlpha', 1.0),
                ('colour', 'EndColor', colour_text('403830')), ('real', 'EndAlpha', 0.6)]),
            inflate(['Fire'], size * 0.8 / life), fade(['Fire'], life * 0.5, life * 0.15)]
    elif kind == 'shockwave':
        emitters = [emitter('Wave', tint, size * 0.1, life, 10.0, count, 0.0, 'ParticleRing', facing=2,
                            kind='Ring', kind_keys=ring(0.0))]
        affectors = [inflate(['Wave'], size * 0.9 / life), fade(['Wave'], life * 0.9)]
    elif kind == 'exhaust':
        # The effect runs until its ship stops it; the engine recolours the particles in its owner's colour.
        emitters = [
            emitter('Glow', white, size * 1.6, 0.2, 20.0, 1, 0.0, 'ParticleFlash', kind='Point',
                    kind_keys=point(0.0), endless=True, attached=True),
            emitter('Plume', tint, size, life, float(count), 1, speed, 'ParticleFlash', kind='Point',
                    kind_keys=point(0.08), endless=True),
        ]
        affectors = [fade(['Glow'], 0.2, 0.05), inflate(['Plume'], -size * 0.8 / life), fade(['Plume'], life)]
        return emitters, affectors, None
    elif kind in ('projectile', 'missile'):
        # A glowing head that flies with the shot and a tail left hanging where it passed; a missile's
        # tail is smoke.
        tail_texture, tail_effect, tail_colour = 'ParticleSpark', ADDITIVE, tint
        if kind == 'missile':
            tail_texture, tail_effect, tail_colour = 'ParticleSmoke', NOT_ADDITIVE, colour_text('A09890', 0.6)
        emitters = [
            emitter('Head', white, size, 0.15, 20.0, 1, 0.0, 'ParticleFlash', kind='Point',
                    kind_keys=point(0.0), endless=True, attached=True),
            emitter('Tail', tail_colour, size * 0.6, life, float(count), 1, speed, tail_texture,
                    effect=tail_effect, kind='Point', kind_keys=point(PI), endless=True, spin=1.0, turn=TWO_PI),
        ]
        affectors = [fade(['Head'], 0.15, 0.05), inflate(['Tail'], size * 0.6 / life), fade(['Tail'], life)]
        return emitters, affectors, None
    else:
        raise ValueError('unknown recipe %s' % kind)
    return emitters, affectors, life + 0.5


def write_keys(writer, keys):
    for form, key, value in keys:
        if form == 'colour':
            writer.value(key, value)
        else:
            getattr(writer, form)(key, value)


def build_particle(name, kind, colour, size_text, speed_text, life_text, count_text):
    try:
        size, speed, life = float(size_text), float(speed_text), float(life_text)
        count = int(count_text)
        int(colour, 16)
    except ValueError:
        raise ValueError('%s: size, speed and life are numbers, count an integer, colour RRGGBB' % name)
    if len(colour) != 6 or size <= 0 or life <= 0 or count <= 0 or speed < 0:
        raise ValueError('%s: a colour of six digits and a positive size, life and count' % name)
    emitters, affectors, total_life = recipe(kind, colour, size, speed, life, count)
    writer = Writer()

    def simulation(w):
        w.boolean('HasInfiniteLifeTime', total_life is None)
        w.real('TotalLifeTime', total_life or 0.0)
        w.integer('NumEmitters', len(emitters))
        for emitter_kind, keys in emitters:
            w.string('EmitterType', emitter_kind)
            w.block('EmitterContents', lambda inner, keys=keys: write_keys(inner, keys))
        w.integer('NumAffectors', len(affectors))
        for affector_kind, keys in affectors:
            w.string('AffectorType', affector_kind)
            w.block('AffectorContents', lambda inner, keys=keys: write_keys(inner, keys))
        w.real('length', 0.0)

    writer.block('ParticleSimulation', simulation)
    return writer.bytes()


def read_table(path):
    lines = []
    with open(path, encoding='utf-8') as table:
        for number_, text in enumerate(table, 1):
            fields = text.split('#', 1)[0].split()
            if not fields:
                continue
            if len(fields) != 7:
                sys.exit('%s:%d: expected name, recipe, colour, size, speed, life and count' % (path, number_))
            lines.append((number_, *fields))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--table', default=os.path.join(HERE, 'ParticleTable.txt'))
    parser.add_argument('--out', default=os.path.join(ROOT, 'DataSource', 'Particle'))
    parser.add_argument('--check', action='store_true')
    arguments = parser.parse_args()
    write_or_check(arguments, read_table(arguments.table), build_particle, '.particle',
                   ('particle effect', 'particle effects'), __file__)


if __name__ == '__main__':
    main()
