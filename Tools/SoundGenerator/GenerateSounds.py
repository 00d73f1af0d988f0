#!/usr/bin/env python3
"""Synthesises the game's sounds and music, encodes them as Ogg Vorbis and writes the sound data files
that name them.

Run from the repository root (Python 3, standard library, and Debian's vorbis-tools for oggenc):

    python3 Tools/SoundGenerator/GenerateSounds.py

Reads Tools/SoundGenerator/SoundTable.txt and writes DataSource/Sound/<file>.ogg for every line
(mono, 22050 Hz), then DataSource/GameInfo/SoundEffects.sounddata, SoundMusic.sounddata,
SoundDialogue.sounddata and Game.musicdata. Every sound name the game's definition files use (a
value of a key with "sound" in its name) gets an entry, mapped to one of the files by its name.
Tools/SoundGenerator/SoundManifest.txt records, per file, a digest of this script and its table line
and a digest of the encoded file. --check writes nothing and needs no encoder: it fails when a
manifest line does not match the table and this script, when a sound file differs from its digest,
is missing or has no line, or when a sound data file differs from what it would be written as.

Table lines (blank lines and text after '#' are ignored):

    <file> <recipe> <seconds> <pitch> [<second pitch>]

  click   a short filtered tick          chirp  two quick tones, rising
  sweep   a glide from pitch to pitch    growl  a rough buzz of two tones
  chime   two bell tones                 boom   a noise burst over a falling low tone
  shot    a thump with a noise crack     zap    a falling square-wave tone
  hiss    filtered noise, swelling       hum    a steady two-tone drone that loops seamlessly
  music   <seconds> <root Hz> <mood>: chords and a bass line; mood 0 calm, 1 tense, 2 battle
          (with drums), 3 fanfare
"""
import argparse
import hashlib
import math
import os
import re
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'Tools', 'DataGen'))
from ArchiveText import ArchiveText  # noqa: E402

RATE = 22050


class Noise:
    """A fixed linear congruential generator: the same noise on every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def envelope(i, count, attack, release):
    t = i / RATE
    left = (count - i) / RATE
    gain = 1.0
    if attack > 0 and t < attack:
        gain = t / attack
    if release > 0 and left < release:
        gain = min(gain, left / release)
    return gain


def seed_of(name):
    return int(hashlib.sha256(name.encode()).hexdigest()[:8], 16)


def synth(name, recipe, seconds, pitch, pitch2):
    count = int(seconds * RATE)
    noise = Noise(seed_of(name))
    out = [0.0] * count
    two_pi = 2.0 * math.pi
    phase = 0.0
    low = 0.0
    if recipe == 'click':
        for i in range(count):
            out[i] = math.sin(two_pi * pitch * i / RATE) * math.exp(-i / (RATE * 0.012)) * 0.8
    elif recipe in ('chirp', 'chime'):
        half = count // 2
        for i in range(count):
            f = pitch if i < half else pitch2
            decay = 0.08 if recipe == 'chirp' else 0.18
            start = 0 if i < half else half
            k = i - start
            tone = math.sin(two_pi * f * i / RATE) + 0.3 * math.sin(two_pi * 2 * f * i / RATE)
            out[i] = 0.55 * tone * math.exp(-k / (RATE * decay)) * envelope(k, count - start, 0.004, 0.02)
    elif recipe == 'sweep':
        for i in range(count):
            f = pitch + (pitch2 - pitch) * i / count
            phase += two_pi * f / RATE
            out[i] = 0.6 * math.sin(phase) * envelope(i, count, 0.02, 0.08)
    elif recipe == 'growl':
        for i in range(count):
            f = pitch if i < count // 2 else pitch2
            phase += two_pi * f / RATE
            square = 1.0 if math.sin(phase) > 0 else -1.0
            out[i] = 0.35 * (square + 0.5 * math.sin(2 * phase)) * envelope(i, count, 0.01, 0.06)
    elif recipe in ('boom', 'shot', 'impact'):
        for i in range(count):
            low += 0.08 * (noise.next() - low)
            f = pitch * (1.0 - 0.5 * i / count)
            phase += two_pi * f / RATE
            body = math.sin(phase) * math.exp(-i / (RATE * seconds * 0.35))
            crack = low * 3.0 * math.exp(-i / (RATE * (0.03 if recipe == 'shot' else seconds * 0.25)))
            out[i] = 0.9 * (0.6 * body + 0.6 * crack) * envelope(i, count, 0.002, 0.05)
    elif recipe == 'zap':
        for i in range(count):
            f = pitch + (pitch2 - pitch) * i / count
            phase += two_pi * f / RATE
            square = 1.0 if math.sin(phase) > 0 else -1.0
            out[i] = 0.3 * square * math.exp(-i / (RATE * seconds * 0.4)) * envelope(i, count, 0.002, 0.03)
    elif recipe == 'hiss':
        for i in range(count):
            low += 0.25 * (noise.next() - low)
            out[i] = 0.8 * low * envelope(i, count, seconds * 0.3, seconds * 0.4)
    elif recipe == 'hum':
        # Whole cycles of both tones in the length, so that the loop has no seam.
        cycles = max(1, round(pitch * seconds))
        cycles2 = max(1, round(pitch2 * seconds))
        for i in range(count):
            t = i / count
            out[i] = 0.35 * math.sin(two_pi * cycles * t) + 0.2 * math.sin(two_pi * cycles2 * t)
    elif recipe == 'music':
        out = music(name, seconds, pitch, int(pitch2), noise)
    else:
        raise ValueError('unknown recipe %s' % recipe)
    return out


# Chords as semitone steps above the root, four bars each.
PROGRESSIONS = {
    0: [(0, 4, 7), (5, 9, 12), (7, 11, 14), (0, 4, 7)],
    1: [(0, 3, 7), (8, 12, 15), (5, 8, 12), (7, 10, 14)],
    2: [(0, 3, 7), (0, 3, 7), (10, 14, 17), (8, 12, 15)],
    3: [(0, 4, 7), (7, 11, 14)],
}


def music(name, seconds, root, mood, noise):
    count = int(seconds * RATE)
    out = [0.0] * count
    chords = PROGRESSIONS[mood]
    beat = 0.5 if mood != 2 else 0.3
    chord_length = seconds / len(chords) if mood == 3 else beat * 8
    two_pi = 2.0 * math.pi
    low = 0.0
    for i in range(count):
        t = i / RATE
        chord = chords[int(t / chord_length) % len(chords)]
        value = 0.0
        for step in chord:
            f = root * 2 * 2 ** (step / 12.0)
            value += 0.12 * math.sin(two_pi * f * t) + 0.03 * math.sin(two_pi * 2 * f * t)
        beat_time = t % beat
        bass_f = root * 2 ** (chord[0] / 12.0)
        value += 0.25 * math.sin(two_pi * bass_f * t) * math.exp(-beat_time / (beat * 0.8))
        if mood == 2:
            low += 0.3 * (noise.next() - low)
            value += 0.5 * low * math.exp(-beat_time / 0.04)
            if int(t / beat) % 2 == 0:
                value += 0.4 * math.sin(two_pi * 55 * t) * math.exp(-beat_time / 0.08)
        elif mood == 1:
            value *= 0.8 + 0.2 * math.sin(two_pi * 0.25 * t)
        out[i] = value * envelope(i, count, 0.5, 1.0)
    return out


def read_table(path):
    lines = []
    with open(path, encoding='utf-8') as table:
        for number, text in enumerate(table, 1):
            text = text.split('#', 1)[0].strip()
            if not text:
                continue
            fields = text.split()
            if len(fields) not in (4, 5):
                sys.exit('%s:%d: expected <file> <recipe> <seconds> <pitch> [<pitch>]' % (path, number))
            lines.append((number, fields[0], fields[1], float(fields[2]), float(fields[3]),
                          float(fields[4]) if len(fields) == 5 else 0.0, ' '.join(fields)))
    return lines


def write_wav(path, samples):
    with wave.open(path, 'wb') as output:
        output.setnchannels(1)
        output.setsampwidth(2)
        output.setframerate(RATE)
        frames = bytearray()
        for value in samples:
            level = max(-32767, min(32767, int(round(value * 32767))))
            frames += level.to_bytes(2, 'little', signed=True)
        output.writeframes(bytes(frames))


def line_digest(script_bytes, line_text):
    return hashlib.sha256(script_bytes + b'\n' + line_text.encode()).hexdigest()[:16]


def file_digest(path):
    with open(path, 'rb') as file:
        return hashlib.sha256(file.read()).hexdigest()[:16]


# Every name the definition files use, and the file and the settings of its entry.
VOICE_MOMENTS = {'Onattackorderissued': 'attack', 'Oncreation': 'created', 'Ongeneralorderissued': 'order',
                 'Onselected': 'selected', 'Onstartphasejump': 'jump'}


def used_sound_names():
    names = set()
    folder = os.path.join(ROOT, 'DataSource', 'GameInfo')
    pattern = re.compile(r'^\s*([A-Za-z:]*[Ss]ound[A-Za-z:]*)\s+"([^"]+)"')
    for file_name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, file_name), encoding='utf-8-sig', errors='replace') as data:
            for line in data:
                match = pattern.match(line)
                if match:
                    names.add(match.group(2))
    return sorted(names)


def effect_for(name):
    """(file, type, is3D, looping, maxPlaying, respawn, fadeIn, fadeOut, priority) of a used name."""
    parts = name.split('_')
    if name.endswith(tuple('_' + moment for moment in VOICE_MOMENTS)):
        race = parts[1].lower()
        return ('voice_%s_%s' % (race, VOICE_MOMENTS[parts[-1]]), 'Dialogue', False, False, 1, 0.1, 0, 0, 200)
    rules = [
        ('Explosion_Small', 'explosion_small', 6), ('Explosion_Medium', 'explosion_medium', 6),
        ('Explosion_Large', 'explosion_large', 4), ('Sound_HitHull', 'hit_hull', 6),
        ('Sound_HitShield', 'hit_shield', 6), ('Sound_Impact', 'impact', 4), ('Sound_CriticalHit', 'critical', 2),
        ('Sound_CapitalShipLevelUp', 'level_up', 1), ('Sound_AtmosphereEntry', 'atmosphere_entry', 2),
        ('Sound_SurfaceImpact', 'surface_impact', 2), ('Sound_EntryVehicleLaunch', 'entry_launch', 2),
    ]
    for prefix, file, most in rules:
        if name.startswith(prefix):
            return (file, 'Effect', True, False, most, 0.05, 0, 0.3, 128)
    if name.startswith('Sound_Muzzle'):
        weapon = parts[-1]
        file = {'Lasertech': 'muzzle_laser', 'Ion': 'muzzle_laser', 'Plasma': 'muzzle_laser',
                'Missile': 'muzzle_missile'}.get(weapon, 'muzzle_cannon')
        return (file, 'Effect', True, False, 6, 0.05, 0, 0.1, 100)
    loops = [('Sound_Beam', 'beam_loop'), ('FighterEngine', 'fighter_loop'), ('Engine', 'engine_loop'),
             ('HyperspaceTravel', 'hyperspace_travel'), ('Ambience_Planet', 'ambience_loop'),
             ('Sound_EntryVehicleTravel', 'entry_travel')]
    for key, file in loops:
        if key in name:
            return (file, 'Effect', True, True, 8, 0, 0.5, 1.0, 90)
    if name.endswith('HyperspaceCharge'):
        return ('hyperspace_charge', 'Effect', True, False, 4, 0.1, 0, 0.3, 110)
    if name.endswith('HyperspaceExit'):
        return ('hyperspace_exit', 'Effect', True, False, 4, 0.1, 0, 0.3, 110)
    if len(parts) == 3 and parts[0] == 'Sound' and parts[1] in ('Halden', 'Sorr', 'Marauder'):
        # A race's notice of a game event.
        return ('ui_notice', 'UI', False, False, 1, 0.5, 0, 0, 200)
    raise ValueError('no sound file for %s' % name)


UI_ENTRIES = [('BUTTONPRESS', 'ui_click'), ('BUTTONHOVER', 'ui_hover'), ('WINDOWOPEN', 'ui_open'),
              ('WINDOWCLOSE', 'ui_close'), ('UI_COMMON_DEFAULTNOTICE', 'ui_notice'),
              ('UI_COMMON_SETRALLY', 'ui_rally'), ('UI_COMMON_SHOWRALLY', 'ui_rally')]

# name, file, looping, action level and range, emotion level and range
MUSIC_ENTRIES = [('MUSIC_FRONTEND', 'music_frontend', True, 0.5, 0.5, 0.0, 1.0)]
for race, calm, tense in (('Halden', 'a', 'b'), ('Sorr', 'c', 'b'), ('Marauder', 'b', 'a')):
    MUSIC_ENTRIES += [
        ('Music_%s_Ambient0' % race, 'music_ambient_' + calm, False, 0.1, 0.3, 0.1, 0.6),
        ('Music_%s_Ambient1' % race, 'music_ambient_' + tense, False, 0.3, 0.35, -0.2, 0.6),
        ('Music_%s_Battle0' % race, 'music_battle_' + ('a' if race != 'Sorr' else 'b'), False, 0.7, 0.4, -0.4,
         0.7),
        ('Music_%s_Announce0' % race, 'music_announce', False, 0.5, 0.5, 0.0, 1.0),
    ]
GENERIC_THEMES = [('Music_Generic_Calm', 'music_ambient_c', False, 0.0, 0.3, 0.0, 1.0),
                  ('Music_Generic_Tense', 'music_ambient_b', False, 0.4, 0.4, -0.3, 0.8),
                  ('Music_Generic_Battle', 'music_battle_b', False, 0.75, 0.35, -0.5, 0.6)]
MUSIC_ENTRIES += GENERIC_THEMES


def data_files():
    """The four data files as (relative path, bytes)."""
    files = []
    effects = ArchiveText()
    used = used_sound_names()
    effects.int('numEffects', len(UI_ENTRIES) + len(used))

    def effect(name, file, kind, is3d, looping, most, respawn, fade_in, fade_out, priority):
        with effects.block('effect'):
            effects.string('name', name)
            effects.string('fileName', file + '.ogg')
            effects.string('type', kind)
            effects.bool('is3D', is3d)
            effects.int('priority', priority)
            effects.float('threshold', 60000.0 if is3d else 0.0)
            effects.float('minAttenuationDist', 3000.0 if is3d else 0.0)
            effects.int('maxNumPlayingSimultaneously', most)
            effects.bool('isLooping', looping)
            effects.bool('isResident', kind == 'UI')
            effects.float('minRespawnTime', respawn)
            effects.float('fadeInTime', fade_in)
            effects.float('fadeOutTime', fade_out)
            effects.string('alternateGroup', '')

    for name, file in UI_ENTRIES:
        effect(name, file, 'UI', False, False, 2, 0.05, 0, 0, 255)
    for name in used:
        effect(name, *effect_for(name))
    files.append(('DataSource/GameInfo/SoundEffects.sounddata', effects))

    music_data = ArchiveText()
    music_data.int('numMusic', len(MUSIC_ENTRIES))
    for name, file, looping, action, action_range, emotion, emotion_range in MUSIC_ENTRIES:
        with music_data.block('music'):
            music_data.string('name', name)
            music_data.string('fileName', file + '.ogg')
            music_data.bool('isLooping', looping)
            music_data.float('actionLevel', action)
            music_data.float('actionRange', action_range)
            music_data.float('emotionLevel', emotion)
            music_data.float('emotionRange', emotion_range)
    files.append(('DataSource/GameInfo/SoundMusic.sounddata', music_data))

    dialogue = ArchiveText()
    dialogue.int('numEffects', 0)
    files.append(('DataSource/GameInfo/SoundDialogue.sounddata', dialogue))

    themes = ArchiveText()
    themes.int('musicThemeCount', len(GENERIC_THEMES))
    for entry in GENERIC_THEMES:
        themes.string('musicTheme', entry[0])
    files.append(('DataSource/GameInfo/Game.musicdata', themes))

    result = []
    for path, archive in files:
        result.append((path, b'\xef\xbb\xbf' + ''.join(line + '\r\n' for line in archive.lines).encode('utf-8')))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--table', default=os.path.join(HERE, 'SoundTable.txt'))
    parser.add_argument('--out', default=os.path.join(ROOT, 'DataSource', 'Sound'))
    parser.add_argument('--manifest', default=os.path.join(HERE, 'SoundManifest.txt'))
    parser.add_argument('--check', action='store_true')
    arguments = parser.parse_args()
    with open(os.path.abspath(__file__), 'rb') as script:
        script_bytes = script.read()
    table = read_table(arguments.table)
    faults = []
    if arguments.check:
        manifest = {}
        if os.path.isfile(arguments.manifest):
            with open(arguments.manifest, encoding='utf-8') as lines:
                for line in lines:
                    fields = line.split()
                    if len(fields) == 3:
                        manifest[fields[0]] = (fields[1], fields[2])
        names = set()
        for _, file, _, _, _, _, text in table:
            names.add(file + '.ogg')
            path = os.path.join(arguments.out, file + '.ogg')
            entry = manifest.get(file + '.ogg')
            if entry is None or entry[0] != line_digest(script_bytes, text):
                faults.append('made from another table line or generator: ' + path)
            elif not os.path.isfile(path):
                faults.append('missing: ' + path)
            elif file_digest(path) != entry[1]:
                faults.append('differs from what was made: ' + path)
        for file_name in sorted(os.listdir(arguments.out)):
            if file_name.endswith('.ogg') and file_name not in names:
                faults.append('no table line: ' + os.path.join(arguments.out, file_name))
        for path, data in data_files():
            full = os.path.join(ROOT, path)
            if not os.path.isfile(full) or open(full, 'rb').read() != data:
                faults.append('differs from what the generator writes: ' + full)
        for fault in faults:
            print(fault)
        if faults:
            sys.exit('run %s to write the sounds again' % os.path.relpath(os.path.abspath(__file__), ROOT))
        print('%d sounds and 4 sound data files match %s' % (len(table), arguments.table))
        return
    os.makedirs(arguments.out, exist_ok=True)
    manifest_lines = []
    with tempfile.TemporaryDirectory() as scratch:
        for _, file, recipe, seconds, pitch, pitch2, text in table:
            wav = os.path.join(scratch, file + '.wav')
            write_wav(wav, synth(file, recipe, seconds, pitch, pitch2))
            path = os.path.join(arguments.out, file + '.ogg')
            quality = '-1' if recipe == 'music' else '0'
            subprocess.run(['oggenc', '-Q', '-q', quality, '--serial', '1', '-o', path, wav], check=True)
            manifest_lines.append('%s.ogg %s %s' % (file, line_digest(script_bytes, text), file_digest(path)))
    with open(arguments.manifest, 'w', encoding='utf-8') as manifest:
        manifest.write('\n'.join(manifest_lines) + '\n')
    for path, data in data_files():
        with open(os.path.join(ROOT, path), 'wb') as output:
            output.write(data)
    print('%d sounds written to %s' % (len(table), arguments.out))


if __name__ == '__main__':
    main()
