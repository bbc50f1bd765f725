#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The game's sounds: spoken lines, short effects and the background music, all as MP3.

The English voices are spoken by flite (espeak-ng speaks the other languages, languages.py),
effects and music are synthesised by sox, and lame encodes everything as mono 64 kbit/s MP3 at
44.1 kHz. Every file has a length limit (the time the game gives it before it moves on or cuts it
off, see LIMITS); a spoken line that would be longer is spoken faster, up to MAX_PACE, with less
silence around it where it needs the room (speak_line); an effect is trimmed to fit.

    generate(out_dir, manifest)      called by generate.py
    sounds.py --out DIR              writes the sounds alone
    sounds.py --check DIR            checks the written files: present, within limits, audible,
                                     not clipped, music loop starting and ending silent, voices
                                     spoken at most at MAX_PACE (as DIR's manifest records)

The output is byte-for-byte the same on every run and every build: every tool runs through
external.run, in one fixed environment and with one fixed sequence of the C library's random
numbers (espeak-ng draws its voices' breath noise from it), sox runs in repeatable mode (-R, fixed
random seed for its own noise and plucks) without dither, no tag holds a date, and each file is put
in place whole (two generators writing one folder at once cannot mix their bytes). The manifest
records every command that made each file.
"""
import argparse
import json
import os
import random
import re
import shutil
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor
from dataclasses import dataclass
from typing import Optional

import external

RATE = 44100
BITRATE = 64
# An MP3 read back is a little longer than the audio put in (encoder delay and frame padding);
# every file is made this much shorter than its limit so that the measured length still fits.
MP3_SLACK = 0.1
# Silence around a spoken line.
LEAD_IN = 0.02
LEAD_OUT = 0.04

# --------------------------------------------------------------------------------------------
# Length limits in seconds. Where the game plays a file through a timed sound action, or waits a
# fixed time for a voice before it takes input again, that time is the limit. Other files get the
# room their scene leaves them before the next sound or event.
# --------------------------------------------------------------------------------------------

LIMITS = {
    # Title screen.
    "ZUMBALO .mp3": 2.5,  # the title blinks for 2.53 s while it is spoken
    "PH2_EYE ROTATE.mp3": 1.5,  # sound action of the girl's (and Phase 2's) eye roll
    "PH2_EYE ROTATE 01.mp3": 1.0,  # sound action of the boy's eye roll
    "Ph2_GIRL LAUGH.mp3": 1.0,  # sound action of the girl's smile
    "Ph2_BOY LAUGH.mp3": 1.3,  # sound action of Phase 2's boy
    "Other button.mp3": 0.5,  # click of every button; the scene often changes right after
    "BG.mp3": 12.0,  # the template scene's quiet background loop
    # Celebrations and curtain.
    "PARTICLE.mp3": 2.0,  # big burst of a progress step
    "PARTICLE 1.mp3": 1.2,  # small burst of a success
    "Curtain UP.mp3": 3.0,  # the curtain moves for 3 s
    "Curtain Down.mp3": 3.0,
    "MUSIC.mp3": 30.0,  # looping background music
    # Phase 1.
    "Ph1_INSTRUCTION VOCAL BEFORE PLAYING .mp3": 12.5,  # the throw comes 13 s later
    "LET'S PLAY AGAIN .mp3": 3.5,  # the throw comes 4 s later
    "Ph1_finger sound.mp3": 3.39,
    "Ph1_ball fall on hand.mp3": 0.5,
    "Ph1_ball throw.mp3": 0.36,
    "Ph1_dog.mp3": 0.36,
    "Ph1_kid hooray.mp3": 1.38,
    "Ph1_TIME TO COUNT.mp3": 1.38,
    "Ph1_objects fall down.mp3": 2.0,  # "time to count" follows 2 s later
    "Ph1_EYE ROTATE.mp3": 1.5,  # the boy glances every 3 s
    "Ph1_EYE ROTATE 01.mp3": 1.0,
    "Ph1_yay.mp3": 1.2,
    "Ph1_yes.mp3": 1.2,
    "Ph1_yipeee.mp3": 1.2,
    "Ph1_HINT 1.mp3": 5.0,  # a new hint may be asked for 5.5 s later
    "Ph1_HINT 2.mp3": 5.0,
    "Ph1_put sound.mp3": 0.5,  # a counted pin hops; its number is spoken at once
    "Ph1_CLICK ON THE RIGHT NUMBER .mp3": 3.0,
    "Ph1_wrong tap.mp3": 0.5,  # the encouragement may start 0.5 s later
    # Praise and encouragement, shared by the three phases: the shortest time any phase waits.
    "Ph1_WOW YOU CORRECT .mp3": 3.31,
    "Ph1_YOU GOT THE SCORE THAT'S WONDERFUL.mp3": 2.95,
    "Ph1_GOOD JOB .mp3": 3.02,
    "Ph1_VERY CLEVER .mp3": 1.2,
    "Ph1_EXCELLENT .mp3": 1.02,
    "Ph1_SUPERB .mp3": 1.2,
    "Ph1_INTELLIGENT .mp3": 1.36,
    "Ph1_ROCKING .mp3": 1.17,
    "Ph1_YOU KNOW IT .mp3": 1.28,
    "Ph1_A AW THAT'S WRONG .mp3": 2.08,
    "Ph1_NO.mp3": 1.12,
    "Ph1_IT'S WRONG .mp3": 1.22,
    "Ph1_TRY AGAIN .mp3": 1.09,
    "Ph1_THAT'S INCORRECT .mp3": 1.38,
    "Ph1_THAT IS NOT CORRECT .mp3": 1.43,
    # Phase 2.
    "Ph02_IT'S TIME TO PLAY WITH MIKE'S BUILDING BLOCKS .mp3": 2.9,
    "PH2_LET'S START THE GAME NOW.mp3": 2.95,
    "Ph02_COUNT THE NUMBER OF BLOCKS AND CLICK ON CORRECT NUMBER .mp3": 3.31,
    "Ph02_COUNT AND TELL HOW MANY BLOCKS ARE ALL TOGETHER.mp3": 2.95,
    "Ph02_ADD ALL THE BLOCKS AND CLICK ON THE CORRECT NUMBER .mp3": 3.02,
    "Ph02_CAN YOU TELL HOW MANY BLOCKS ARE ALL TOGETHER.mp3": 3.12,
    "Ph2_BLOCK.mp3": 0.5,
    "tap button.mp3": 0.5,
    "Blocks pop up.mp3": 1.0,
    "wrong tap.mp3": 0.8,
    # Phase 3.
    "YOU NEED TO FIND OUT SANDY'S TOY IT IS UNDER THE RUG .mp3": 5.0,  # the bubble comes 5 s later
    "YOU NEED TO PUT ALL THE TOYS OF MIKE AWAY TO FIND OUT SANDY'S TOY .mp3": 5.0,
    "EYE ROTATE.mp3": 1.5,  # idle glances come every 2 s
    "EYE ROTATE 01.mp3": 1.0,
    "ph3_yipeee.mp3": 1.1,  # praise follows 1.1 s after the jump
    "ph3_yay.mp3": 1.1,
    "ph3_MIKE NEEDS ALL THE TOYS CLICK ON THE TOY WHICH MIKE NEEDS .mp3": 4.22,
    "ph3_CLICK ON ALL THE MATCHING TOYS TO TAKE THEM AWAY  FROM THE RUG .mp3": 3.88,
    "ph3_COUNT THE NUMBERS OF TOY YOU PUTTING THEM AWAY .mp3": 2.66,
    "LET'S TRY AGAIN .mp3": 2.0,  # the next bubble comes 2 s later
    "LET'S COUNT THE OBJECTS.mp3": 2.5,
    "TIME TO COUNT NOW .mp3": 2.5,
    "TIME TO COUNT THE OBJECTS.mp3": 2.5,
    "COUNT THE OBJECTS.mp3": 2.5,
    "PLUS.mp3": 1.0,
    "EQUALS.mp3": 1.0,
    "object mix.mp3": 3.0,
    "object put sparkle.mp3": 2.0,
    "window pop up open.mp3": 1.0,
    "window pop up close.mp3": 1.0,
    "box open.mp3": 1.5,
    "box close.mp3": 0.8,  # the tongue sound follows 0.8 s later
    "tongue sound.mp3": 0.5,
}
# Counting in Phase 1: "1.mp3" .. "6.mp3", one per tapped pin.
for _n in range(1, 7):
    LIMITS["%d.mp3" % _n] = 1.0
# Numbers of Phases 2 and 3: "sound_1.mp3" .. "sound_15.mp3"; the spoken sum gives each operand 1 s.
for _n in range(1, 16):
    LIMITS["sound_%d.mp3" % _n] = 1.0
# What Mike wants in Phase 3: "random_sound1.mp3" .. "random_sound5.mp3" (touch comes 1.5 s later,
# and the first group taken speaks its size).
for _n in range(1, 6):
    LIMITS["random_sound%d.mp3" % _n] = 2.5

NUMBER_WORDS = [
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
    "eleven", "twelve", "thirteen", "fourteen", "fifteen",
]

# --------------------------------------------------------------------------------------------
# Voices: (file name, words, speaker).
# --------------------------------------------------------------------------------------------

# Words a minute of an unhurried line, and the fastest pace a line may be spoken at to fit its
# limit (this times the unhurried rate): past it a small child no longer makes out the words.
BASE_WPM = 150
MAX_PACE = 1.35


@dataclass(frozen=True)
class Speaker:
    """One voice: a speech engine's voice, its unhurried rate, its pitch, and a shift of the
    whole voice (sox pitch moves the formants too, so an adult's voice sounds like a child's)."""
    engine: str  # "flite" or "espeak-ng"
    voice: str
    wpm: int  # in espeak-ng's words a minute; flite's rate is converted (FLITE_WPM)
    pitch: Optional[int] = None  # espeak-ng's 0..99 (50 when None); flite's voices keep their own
    shift: int = 0  # cents


# flite's voices at their own rate (duration stretch 1), in espeak-ng's words a minute: the
# game's narrator lines, silence cut, last as long as espeak-ng's en-us takes at these rates.
FLITE_WPM = {"rms": 162, "slt": 183, "awb": 180}

# The English speakers: three different flite voices, the speech recogniser's clearest (rms)
# for the narrator; the children faster and shifted up into a child's range; the title in the
# narrator's voice raised, as an announcement.
SPEAKERS = {
    "narrator": Speaker("flite", "rms", 150),
    "boy": Speaker("flite", "awb", 165, shift=500),
    "girl": Speaker("flite", "slt", 165, shift=400),
    "title": Speaker("flite", "rms", 150, shift=300),
}

VOICES = [
    ("ZUMBALO .mp3", "Zumbalo!", "title"),
    ("Ph1_INSTRUCTION VOCAL BEFORE PLAYING .mp3",
     "Hello! The dog and the boy will throw their balls at the pins. "
     "Then tap each pin that falls down, and count them with me!", "narrator"),
    ("LET'S PLAY AGAIN .mp3", "Let's play again!", "narrator"),
    ("Ph1_TIME TO COUNT.mp3", "Time to count!", "narrator"),
    ("Ph1_HINT 1.mp3", "Tap each pin that fell down, to count it.", "narrator"),
    ("Ph1_HINT 2.mp3", "Touch the fallen pins, one by one.", "narrator"),
    ("Ph1_CLICK ON THE RIGHT NUMBER .mp3", "Click on the right number!", "narrator"),
    ("Ph1_WOW YOU CORRECT .mp3", "Wow! You are correct!", "narrator"),
    ("Ph1_YOU GOT THE SCORE THAT'S WONDERFUL.mp3", "You got the score! That's wonderful!", "narrator"),
    ("Ph1_GOOD JOB .mp3", "Good job!", "narrator"),
    ("Ph1_VERY CLEVER .mp3", "Very clever!", "narrator"),
    ("Ph1_EXCELLENT .mp3", "Excellent!", "narrator"),
    ("Ph1_SUPERB .mp3", "Superb!", "narrator"),
    ("Ph1_INTELLIGENT .mp3", "Intelligent!", "narrator"),
    ("Ph1_ROCKING .mp3", "Rocking!", "narrator"),
    ("Ph1_YOU KNOW IT .mp3", "You know it!", "narrator"),
    ("Ph1_A AW THAT'S WRONG .mp3", "Ah, aw. That's wrong.", "narrator"),
    ("Ph1_NO.mp3", "No.", "narrator"),
    ("Ph1_IT'S WRONG .mp3", "It's wrong.", "narrator"),
    ("Ph1_TRY AGAIN .mp3", "Try again!", "narrator"),
    ("Ph1_THAT'S INCORRECT .mp3", "That's incorrect.", "narrator"),
    ("Ph1_THAT IS NOT CORRECT .mp3", "That is not correct.", "narrator"),
    ("Ph1_kid hooray.mp3", "Hooray!", "boy"),
    ("Ph1_yay.mp3", "Yay!", "boy"),
    ("Ph1_yes.mp3", "Yes!", "boy"),
    ("Ph1_yipeee.mp3", "Yippee!", "boy"),
    ("Ph2_BOY LAUGH.mp3", "Ha ha ha!", "boy"),
    ("Ph2_GIRL LAUGH.mp3", "Hee hee hee!", "girl"),
    ("Ph02_IT'S TIME TO PLAY WITH MIKE'S BUILDING BLOCKS .mp3",
     "It's time to play with Mike's building blocks!", "narrator"),
    ("PH2_LET'S START THE GAME NOW.mp3", "Let's start the game now!", "narrator"),
    ("Ph02_COUNT THE NUMBER OF BLOCKS AND CLICK ON CORRECT NUMBER .mp3",
     "Count the blocks, and click on the correct number!", "narrator"),
    ("Ph02_COUNT AND TELL HOW MANY BLOCKS ARE ALL TOGETHER.mp3",
     "Count, and tell how many blocks are all together!", "narrator"),
    ("Ph02_ADD ALL THE BLOCKS AND CLICK ON THE CORRECT NUMBER .mp3",
     "Add all the blocks, and click on the correct number!", "narrator"),
    ("Ph02_CAN YOU TELL HOW MANY BLOCKS ARE ALL TOGETHER.mp3",
     "Can you tell how many blocks are all together?", "narrator"),
    ("YOU NEED TO FIND OUT SANDY'S TOY IT IS UNDER THE RUG .mp3",
     "You need to find Sandy's toy. It is under the rug!", "narrator"),
    ("YOU NEED TO PUT ALL THE TOYS OF MIKE AWAY TO FIND OUT SANDY'S TOY .mp3",
     "Put all of Mike's toys away, to find Sandy's toy!", "narrator"),
    ("ph3_yipeee.mp3", "Yippee!", "boy"),
    ("ph3_yay.mp3", "Yay!", "boy"),
    ("ph3_MIKE NEEDS ALL THE TOYS CLICK ON THE TOY WHICH MIKE NEEDS .mp3",
     "Mike needs all the toys. Click on the toy which Mike needs!", "narrator"),
    ("ph3_CLICK ON ALL THE MATCHING TOYS TO TAKE THEM AWAY  FROM THE RUG .mp3",
     "Click on all the matching toys, to take them away from the rug!", "narrator"),
    ("ph3_COUNT THE NUMBERS OF TOY YOU PUTTING THEM AWAY .mp3",
     "Count the toys as you put them away!", "narrator"),
    ("LET'S TRY AGAIN .mp3", "Let's try again!", "narrator"),
    ("LET'S COUNT THE OBJECTS.mp3", "Let's count the objects!", "narrator"),
    ("TIME TO COUNT NOW .mp3", "Time to count now!", "narrator"),
    ("TIME TO COUNT THE OBJECTS.mp3", "Time to count the objects!", "narrator"),
    ("COUNT THE OBJECTS.mp3", "Count the objects!", "narrator"),
    ("PLUS.mp3", "plus", "narrator"),
    ("EQUALS.mp3", "equals", "narrator"),
    # What Mike wants: the two toy pictures, the pencils, the blocks and the balls.
    ("random_sound1.mp3", "Mike wants toys like this one!", "narrator"),
    ("random_sound2.mp3", "Find the toys like this one!", "narrator"),
    ("random_sound3.mp3", "Mike wants the pencils!", "narrator"),
    ("random_sound4.mp3", "Mike wants the blocks!", "narrator"),
    ("random_sound5.mp3", "Mike wants the balls!", "narrator"),
]
VOICES += [("%d.mp3" % n, NUMBER_WORDS[n].capitalize() + "!", "narrator") for n in range(1, 7)]
VOICES += [("sound_%d.mp3" % n, NUMBER_WORDS[n].capitalize() + "!", "narrator")
           for n in range(1, 16)]

# Descriptions for the manifest of the effects (the voices describe themselves by their words).
EFFECT_DESCRIPTIONS = {
    "Other button.mp3": "soft click of a button",
    "tap button.mp3": "bright two-note blip of a tap",
    "wrong tap.mp3": "gentle low two-note 'uh-oh' of a wrong tap",
    "Ph1_wrong tap.mp3": "soft low bonk of a wrong number",
    "Ph1_put sound.mp3": "rising bloop of a counted pin",
    "Ph2_BLOCK.mp3": "wooden knock of a block",
    "Blocks pop up.mp3": "four rising pops",
    "window pop up open.mp3": "upward swoop of a bubble opening",
    "window pop up close.mp3": "downward swoop of a bubble closing",
    "box open.mp3": "creak and pop of the toy box opening",
    "box close.mp3": "soft thud of the toy box closing",
    "tongue sound.mp3": "rolling 'blep' of a tongue",
    "object mix.mp3": "rattling shuffle of things mixed together",
    "object put sparkle.mp3": "falling chime sparkle",
    "PARTICLE.mp3": "big sparkling burst",
    "PARTICLE 1.mp3": "small sparkling burst",
    "Curtain UP.mp3": "rising whoosh of the curtain",
    "Curtain Down.mp3": "falling whoosh of the curtain",
    "Ph1_ball throw.mp3": "short whoosh of a thrown ball",
    "Ph1_ball fall on hand.mp3": "soft thump of a ball caught",
    "Ph1_objects fall down.mp3": "clatter of falling bowling pins",
    "Ph1_finger sound.mp3": "rising magic twinkle",
    "Ph1_dog.mp3": "a short bark",
    "Ph1_EYE ROTATE.mp3": "up-down-up glide of rolling eyes",
    "Ph1_EYE ROTATE 01.mp3": "up-down glide of a quick glance",
    "PH2_EYE ROTATE.mp3": "up-down-up glide of rolling eyes",
    "PH2_EYE ROTATE 01.mp3": "up-down glide of a quick glance",
    "EYE ROTATE.mp3": "up-down-up glide of rolling eyes",
    "EYE ROTATE 01.mp3": "up-down glide of a quick glance",
    "MUSIC.mp3": "gentle looping tune, 24 s",
    "BG.mp3": "quiet looping chord pad, 8 s",
}


# --------------------------------------------------------------------------------------------
# Running the tools.
# --------------------------------------------------------------------------------------------

TOOLS = ("espeak-ng", "flite", "sox", "soxi", "lame")


def sox(*args):
    """Runs sox in repeatable mode, without dither, quiet unless it fails."""
    return external.run(["sox", "-R", "-D", "-V1"] + list(args)).stdout


def duration(path):
    return float(external.run(["soxi", "-D", path], record=False).stdout.strip())


def encode(wav, mp3):
    """Encodes a mono WAV as a constant-rate MP3 with no ID3 tag."""
    external.run(["lame", "--quiet", "-m", "m", "-b", BITRATE, "--cbr", "-q", "2", "--noreplaygain",
                  wav, mp3])


def stats(path):
    """Maximum amplitude and RMS of a sound file, as measured by sox."""
    text = external.run(["sox", path, "-n", "stat"], record=False).stderr
    values = {}
    for line in text.splitlines():
        key, _, value = line.partition(":")
        try:
            values[key.strip()] = float(value.strip())
        except ValueError:
            pass
    return values.get("Maximum amplitude", 0.0), values.get("RMS     amplitude", 0.0)


def finish(wav, out_path, peak_db, tmp):
    """Normalises to the given peak, resamples to the output rate and writes the MP3."""
    final = os.path.join(tmp, "final.wav")
    sox(wav, "-r", RATE, "-b", 16, "-c", 1, final, "gain", "-n", peak_db)
    encoded = os.path.join(tmp, "final.mp3")
    encode(final, encoded)
    # The MP3 is copied under a name of its own and then put in place in one step, so that two
    # generators writing the same folder at once (two builds started together) never write into
    # one file: each puts a whole file in place, and both files have the same bytes.
    fd, part = tempfile.mkstemp(prefix=".", suffix=".part", dir=os.path.dirname(out_path) or ".")
    os.close(fd)
    try:
        shutil.copyfile(encoded, part)
        os.replace(part, out_path)
    except BaseException:
        if os.path.exists(part):
            os.remove(part)
        raise


# --------------------------------------------------------------------------------------------
# Voices.
# --------------------------------------------------------------------------------------------

class TooLong(Exception):
    """A line that does not fit its limit at the fastest pace: its words must be shortened."""


def speak(text, speaker, wpm, path):
    """Speaks text into a WAV file at the given rate (espeak-ng's words a minute)."""
    if speaker.engine == "flite":
        stretch = "duration_stretch=%.4f" % (FLITE_WPM[speaker.voice] / wpm)
        external.run(["flite", "-voice", speaker.voice, "--setf", stretch, "-t", text, "-o", path])
    else:
        pitch = 50 if speaker.pitch is None else speaker.pitch
        external.run(["espeak-ng", "-v", speaker.voice, "-s", wpm, "-p", pitch, "-a", 120, "-w", path, text])


def trimmed(src, dst):
    """Cuts the silence before and after speech."""
    sox(src, dst, "silence", 1, 0.01, "0.5%", "reverse", "silence", 1, 0.01, "0.5%", "reverse")
    return duration(dst)


def speak_line(name, text, speaker, out_path, tmp):
    """Speaks one line and writes its MP3 within the line's limit: at the speaker's rate, faster
    where the limit asks (up to MAX_PACE), and with less silence around the speech where even
    that is too long. Speech is never cut: a line that does not fit raises TooLong.
    Returns (words a minute, seconds of speech)."""
    room = LIMITS[name] - MP3_SLACK
    fastest = int(MAX_PACE * BASE_WPM)
    raw = os.path.join(tmp, "raw.wav")
    cut = os.path.join(tmp, "cut.wav")
    wpm = speaker.wpm
    speak(text, speaker, wpm, raw)
    length = trimmed(raw, cut)
    while length > room - LEAD_IN - LEAD_OUT and wpm < fastest:
        wpm = min(fastest, int(wpm * length / (room - LEAD_IN - LEAD_OUT) * 1.02) + 1)
        speak(text, speaker, wpm, raw)
        length = trimmed(raw, cut)
    if length > room:
        raise TooLong("%s: %.2f s of speech at %d words a minute for a limit of %.2f s"
                      % (name, length, wpm, LIMITS[name]))
    # The silence around the speech gives way to speech that needs its room.
    lead = min(1.0, (room - length) / (LEAD_IN + LEAD_OUT))
    effects = ["highpass", 70] + (["pitch", speaker.shift] if speaker.shift else [])
    effects += ["trim", 0, "%.4f" % length, "fade", "q", 0.005, "%.4f" % length, 0.02,
                "pad", "%.4f" % (LEAD_IN * lead), "%.4f" % (LEAD_OUT * lead)]
    shaped = os.path.join(tmp, "shaped.wav")
    sox(cut, shaped, *effects)
    finish(shaped, out_path, -3, tmp)
    return wpm, length


# --------------------------------------------------------------------------------------------
# Effects: each is a list of tones mixed together, then shaped as a whole.
# A tone is (start s, length s, synth arguments, volume, extra sox effects on the tone).
# --------------------------------------------------------------------------------------------

def tone(start, length, kind, freq, vol=1.0, attack=0.004, release=None, fx=()):
    if release is None:
        release = length * 0.6
    synth = ["synth", length, kind] + ([freq] if freq is not None else [])
    fade = ["fade", "q", attack, length, release]
    return (start, synth + fade + list(fx), vol)


def pings(seed, count, start, spread, low, high, length, vol):
    """Short high bell notes at repeatable pseudo-random times and pitches."""
    rng = random.Random(seed)
    return [tone(start + rng.uniform(0, spread), length, "sine", rng.uniform(low, high),
                 vol * rng.uniform(0.6, 1.0), release=length * 0.9) for _ in range(count)]


def knocks(seed, count, spread, vol):
    """Woody knocks of falling pins at repeatable pseudo-random times."""
    rng = random.Random(seed)
    out = []
    for _ in range(count):
        t = rng.uniform(0, spread)
        f = rng.uniform(650, 1100)
        v = vol * rng.uniform(0.6, 1.0)
        out.append(tone(t, 0.09, "sine", "%d-%d" % (f, f * 0.8), v, attack=0.001, release=0.08))
        out.append(tone(t, 0.025, "pinknoise", None, v * 0.5, attack=0.001, release=0.02))
    return out


def glide(steps, kind, vol):
    """A pitch glide through the (start Hz, end Hz, seconds) steps, one after another."""
    out = []
    t = 0.0
    for lo, hi, length in steps:
        out.append(tone(t, length, kind, "%d-%d" % (lo, hi), vol, attack=0.02, release=0.04))
        t += length
    return out


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


def eye_roll(base, long):
    if long:
        steps = [(base, base * 1.6, 0.3), (base * 1.6, base * 0.9, 0.3), (base * 0.9, base * 1.3, 0.3)]
    else:
        steps = [(base, base * 1.5, 0.25), (base * 1.5, base, 0.3)]
    return glide(steps, "triangle", 1.0), ["lowpass", 2500]


def chime(notes, gap, length, vol=1.0):
    return [tone(i * gap, length, "sine", midi(n), vol, release=length * 0.9) for i, n in enumerate(notes)]


EFFECTS = {
    # name: (tones, sox effects on the mix, peak dB)
    "Other button.mp3": (
        [tone(0, 0.06, "sine", "1500-900", 1.0, release=0.05),
         tone(0, 0.05, "triangle", "750-450", 0.4, release=0.04)], [], -9),
    "tap button.mp3": (
        [tone(0, 0.07, "sine", "880-1200", 1.0), tone(0.06, 0.1, "sine", "1320-1760", 0.8)], [], -9),
    "wrong tap.mp3": (
        [tone(0, 0.16, "triangle", "330-290", 1.0, release=0.06),
         tone(0.17, 0.28, "triangle", "260-190", 1.0, release=0.2)], ["lowpass", 1500], -8),
    "Ph1_wrong tap.mp3": (
        [tone(0, 0.3, "square", "220-150", 1.0, attack=0.002, release=0.25)],
        ["lowpass", 900], -9),
    "Ph1_put sound.mp3": (
        [tone(0, 0.15, "sine", "300-900", 1.0, release=0.08),
         tone(0, 0.15, "sine", "600-1800", 0.2, release=0.08)], [], -8),
    "Ph2_BLOCK.mp3": (
        [tone(0, 0.1, "sine", "520-430", 1.0, attack=0.001, release=0.09),
         tone(0, 0.06, "sine", "1300-1100", 0.4, attack=0.001, release=0.05),
         tone(0, 0.02, "whitenoise", None, 0.3, attack=0.001, release=0.015)],
        ["lowpass", 3000], -8),
    "Blocks pop up.mp3": (
        [tone(i * 0.1, 0.08, "sine", "%d-%d" % (400 + 120 * i, 800 + 240 * i), 1.0, release=0.05)
         for i in range(4)], [], -9),
    "window pop up open.mp3": (
        [tone(0, 0.28, "sine", "300-1200", 1.0, release=0.12),
         tone(0, 0.28, "sine", "600-2400", 0.15, release=0.12)], ["reverb", 20], -9),
    "window pop up close.mp3": (
        [tone(0, 0.28, "sine", "1200-300", 1.0, release=0.12),
         tone(0, 0.28, "sine", "2400-600", 0.15, release=0.12)], ["reverb", 20], -9),
    "box open.mp3": (
        [tone(0, 0.45, "sawtooth", "170-250", 0.5, attack=0.05, release=0.1,
              fx=["lowpass", 700, "tremolo", 18, 80]),
         tone(0.42, 0.14, "sine", "500-1000", 1.0, release=0.08)], [], -9),
    "box close.mp3": (
        [tone(0, 0.28, "sine", "140-60", 1.0, attack=0.002, release=0.25),
         tone(0, 0.05, "brownnoise", None, 0.6, attack=0.001, release=0.04)],
        ["lowpass", 900], -7),
    "tongue sound.mp3": (
        [tone(0, 0.3, "sine", "260-420", 1.0, attack=0.01, release=0.1, fx=["tremolo", 25, 100])],
        [], -9),
    "object mix.mp3": (
        [tone(0, 2.5, "pinknoise", None, 0.35, attack=0.3, release=0.8,
              fx=["bandpass", 2500, "1.5q", "tremolo", 9, 80])] + knocks("mix", 18, 2.2, 0.7),
        ["lowpass", 5000], -10),
    "object put sparkle.mp3": (
        chime([96, 91, 88, 84, 79], 0.09, 0.5, 0.8) + pings("put", 6, 0.05, 0.5, 2500, 5000, 0.15, 0.4),
        ["reverb", 40], -10),
    "PARTICLE.mp3": (
        [tone(0, 0.35, "pinknoise", None, 0.5, attack=0.005, release=0.3, fx=["highpass", 2500])]
        + pings("particle", 14, 0.02, 0.9, 1800, 4500, 0.2, 1.0),
        ["reverb", 45], -9),
    "PARTICLE 1.mp3": (
        [tone(0, 0.2, "pinknoise", None, 0.4, attack=0.005, release=0.18, fx=["highpass", 3000])]
        + pings("particle 1", 6, 0.02, 0.35, 2000, 4500, 0.16, 1.0),
        ["reverb", 35], -10),
    "Curtain UP.mp3": (
        [tone(0, 2.6, "pinknoise", None, 0.6, attack=0.4, release=1.2, fx=["lowpass", 1200]),
         tone(0, 2.6, "sine", "150-600", 0.3, attack=0.4, release=1.2)], [], -12),
    "Curtain Down.mp3": (
        [tone(0, 2.6, "pinknoise", None, 0.6, attack=0.4, release=1.2, fx=["lowpass", 1200]),
         tone(0, 2.6, "sine", "600-150", 0.3, attack=0.4, release=1.2)], [], -12),
    "Ph1_ball throw.mp3": (
        [tone(0, 0.24, "pinknoise", None, 0.8, attack=0.08, release=0.14,
              fx=["highpass", 500, "lowpass", 3000]),
         tone(0, 0.24, "sine", "300-700", 0.2, attack=0.08, release=0.14)], [], -10),
    "Ph1_ball fall on hand.mp3": (
        [tone(0, 0.18, "sine", "180-80", 1.0, attack=0.002, release=0.15),
         tone(0, 0.03, "pinknoise", None, 0.5, attack=0.001, release=0.025)],
        ["lowpass", 1500], -8),
    "Ph1_objects fall down.mp3": (knocks("pins", 9, 0.9, 1.0), ["reverb", 20], -9),
    "Ph1_finger sound.mp3": (
        chime([84, 88, 91, 96, 100, 103], 0.15, 0.6, 0.8) + pings("finger", 5, 0.3, 1.0, 3000, 5000, 0.15, 0.4),
        ["reverb", 50], -10),
    "Ph1_dog.mp3": (
        [tone(0, 0.18, "sawtooth", "420-260", 1.0, attack=0.005, release=0.1),
         tone(0, 0.06, "pinknoise", None, 0.4, attack=0.002, release=0.05)],
        ["highpass", 200, "lowpass", 1800], -8),
    "Ph1_EYE ROTATE.mp3": eye_roll(520, True) + (-12,),
    "Ph1_EYE ROTATE 01.mp3": eye_roll(560, False) + (-12,),
    "PH2_EYE ROTATE.mp3": eye_roll(600, True) + (-12,),
    "PH2_EYE ROTATE 01.mp3": eye_roll(480, False) + (-12,),
    "EYE ROTATE.mp3": eye_roll(460, True) + (-12,),
    "EYE ROTATE 01.mp3": eye_roll(500, False) + (-12,),
}


def make_effect(name, out_path, tmp):
    tones, post, peak = EFFECTS[name]
    parts = []
    for i, (start, synth, vol) in enumerate(tones):
        part = os.path.join(tmp, "t%d.wav" % i)
        sox("-n", "-r", RATE, "-b", 16, "-c", 1, part, *synth, "pad", "%.4f" % start)
        parts.append((part, vol))
    mixed = os.path.join(tmp, "mix.wav")
    if len(parts) == 1:
        sox("-v", parts[0][1], parts[0][0], mixed)
    else:
        args = ["-m"]
        for part, vol in parts:
            args += ["-v", "%.3f" % vol, part]
        sox(*args, mixed)
    if post:
        treated = os.path.join(tmp, "treated.wav")
        # Room for the tail of a reverb.
        tail = ["pad", 0, 0.4] if "reverb" in post else []
        sox(mixed, treated, *tail, *post)
        mixed = treated
    # Effects such as reverb add a tail; the end is faded and cut within the limit.
    length = min(duration(mixed), LIMITS[name] - MP3_SLACK)
    shaped = os.path.join(tmp, "shaped.wav")
    sox(mixed, shaped, "trim", 0, "%.3f" % length, "fade", "q", 0, "%.3f" % length, 0.05)
    finish(shaped, out_path, peak, tmp)


# --------------------------------------------------------------------------------------------
# Music: notes are rendered one by one and joined, so each line is an exact number of samples and
# every note starts and ends at zero; the tune therefore loops without a click.
# --------------------------------------------------------------------------------------------

BEAT = 0.5  # seconds; every note length is a multiple of a quarter beat (a whole sample count)
CHORDS = [(48, 55, 64), (43, 50, 59), (45, 52, 60), (41, 48, 57)]  # C, G, Am, F (MIDI)
MELODY = [  # (MIDI note, beats), twelve bars of four beats
    (76, 1), (79, 1), (76, 1), (72, 1),
    (74, 1), (79, 1), (71, 2),
    (72, 1), (76, 1), (81, 1), (79, 1),
    (77, 1), (76, 1), (74, 2),
    (76, 0.5), (77, 0.5), (79, 1), (79, 1), (76, 1),
    (74, 0.5), (76, 0.5), (74, 1), (71, 1), (67, 1),
    (69, 1), (72, 1), (76, 1), (72, 1),
    (77, 1.5), (76, 0.5), (74, 2),
    (79, 1), (76, 1), (72, 1), (76, 1),
    (74, 1), (71, 1), (74, 1), (79, 1),
    (72, 1), (71, 1), (69, 1), (72, 1),
    (69, 1), (67, 1), (72, 2),
]
BARS = 12


def render_line(notes, kind, release, tmp, prefix):
    """Joins notes (MIDI or None for a rest, beats) into one WAV."""
    cache = {}
    files = []
    for note, beats in notes:
        key = (note, beats)
        if key not in cache:
            path = os.path.join(tmp, "%s_%s_%s.wav" % (prefix, note, beats))
            length = beats * BEAT
            if note is None:
                sox("-n", "-r", RATE, "-b", 16, "-c", 1, path, "trim", 0, length)
            else:
                sox("-n", "-r", RATE, "-b", 16, "-c", 1, path, "synth", length, kind, "%.3f" % midi(note),
                    "fade", "q", 0.01, length, min(release, length * 0.8))
            cache[key] = path
        files.append(cache[key])
    line = os.path.join(tmp, prefix + ".wav")
    sox(*files, line)
    return line


def make_music(name, out_path, tmp):
    if name == "MUSIC.mp3":
        melody = render_line(MELODY, "pluck", 0.12, tmp, "melody")
        arpeggio = []
        bass = []
        for bar in range(BARS):
            root, fifth, third = CHORDS[bar % 4]
            arpeggio += [(root + 12, 1), (fifth + 12, 1), (third + 12, 1), (fifth + 12, 1)]
            bass += [(root - 12, 2), (fifth - 12, 2)]
        lines = [(melody, 0.55),
                 (render_line(arpeggio, "pluck", 0.15, tmp, "arp"), 0.25),
                 (render_line(bass, "sine", 0.4, tmp, "bass"), 0.45)]
        total = BARS * 4 * BEAT
        peak = -8
    else:
        # A slow pad of two chords for the template scene.
        pads = []
        for voice in range(3):
            pads.append([(CHORDS[0][voice] + 12, 8), (CHORDS[3][voice] + 12, 8)])
        lines = [(render_line(p, "sine", 1.5, tmp, "pad%d" % i), 0.3) for i, p in enumerate(pads)]
        total = 16 * BEAT
        peak = -14
    mixed = os.path.join(tmp, "mix.wav")
    args = ["-m"]
    for path, vol in lines:
        args += ["-v", vol, path]
    # A gentle top end: the plucks' highest harmonics are softened.
    sox(*args, mixed, "lowpass", 5000, "trim", 0, total)
    finish(mixed, out_path, peak, tmp)


# --------------------------------------------------------------------------------------------
# Driver.
# --------------------------------------------------------------------------------------------

def jobs():
    """Every sound to make: (file name, kind, description)."""
    out = []
    for name, text, speaker in VOICES:
        out.append((name, "voice", 'spoken: "%s"' % text))
    for name in EFFECTS:
        out.append((name, "effect", EFFECT_DESCRIPTIONS[name]))
    for name in ("MUSIC.mp3", "BG.mp3"):
        out.append((name, "music", EFFECT_DESCRIPTIONS[name]))
    return out


def build(job, out_dir):
    """Makes one sound; returns the commands that made it (for the manifest)."""
    name, kind, _ = job
    with tempfile.TemporaryDirectory(prefix="zb-sound-") as tmp, external.recording({tmp: ""}) as steps:
        out_path = os.path.join(out_dir, name)
        if kind == "voice":
            entry = next(v for v in VOICES if v[0] == name)
            wpm, length = speak_line(name, entry[1], SPEAKERS[entry[2]], out_path, tmp)
            if os.environ.get("ZB_SOUNDS_VERBOSE"):
                print("%s: %d words a minute (pace %.2f), %.2f s of speech"
                      % (name, wpm, wpm / BASE_WPM, length), file=sys.stderr)
        elif kind == "effect":
            make_effect(name, out_path, tmp)
        else:
            make_music(name, out_path, tmp)
    return steps


def require_tools():
    external.require(TOOLS)


def generate(out_dir, manifest):
    require_tools()
    from generate import add

    todo = jobs()
    names = [j[0] for j in todo]
    assert sorted(names) == sorted(LIMITS), "every sound needs a limit and every limit a sound"
    with ProcessPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        made = list(pool.map(build, todo, [out_dir] * len(todo)))
    for (name, _, description), steps in zip(todo, made):
        add(manifest, name, description, steps)


# --------------------------------------------------------------------------------------------
# Check of written files.
# --------------------------------------------------------------------------------------------

def check_one(name, folder):
    """Returns a list of problems of one file."""
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return ["missing"]
    problems = []
    length = duration(path)
    if length > LIMITS[name]:
        problems.append("lasts %.3f s, allowed %.3f s" % (length, LIMITS[name]))
    peak, rms = stats(path)
    if rms < 0.005 or peak < 0.05:
        problems.append("nearly silent (peak %.3f, rms %.4f)" % (peak, rms))
    if peak > 0.99:
        problems.append("clips (peak %.3f)" % peak)
    if name in ("MUSIC.mp3", "BG.mp3"):
        # The loop point: the first and last 20 ms must be quiet.
        for where, args in (("start", ["trim", 0, 0.02]), ("end", ["reverse", "trim", 0, 0.02])):
            text = external.run(["sox", path, "-n"] + args + ["stat"], record=False).stderr
            edge = max(abs(float(line.split(":")[1])) for line in text.splitlines()
                       if line.startswith(("Maximum amplitude", "Minimum amplitude")))
            if edge > 0.05:
                problems.append("loop %s not silent (peak %.3f)" % (where, edge))
    return problems


SPEECH_COMMAND = re.compile(r"^(?:flite \S+ -voice (?P<voice>\S+) --setf duration_stretch=(?P<stretch>[\d.]+)"
                            r"|espeak-ng \S+ -v \S+ -s (?P<wpm>\d+)) ")
TEMPO = re.compile(r" tempo(?: -s)? (?P<factor>[\d.]+)")


def recorded_paces(folder):
    """{file: pace} of every spoken file of a data folder, from the commands its MANIFEST.json
    records for the file: the rate of the last speech command over BASE_WPM, times any sox tempo.
    None when the folder has no manifest (sounds.py --out writes none)."""
    path = os.path.join(folder, "MANIFEST.json")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        entries = json.load(f)
    paces = {}
    for entry in entries:
        pace = None
        for command in entry.get("made", []):
            speech = SPEECH_COMMAND.match(command)
            if speech and speech["wpm"]:
                pace = int(speech["wpm"]) / BASE_WPM
            elif speech:
                pace = FLITE_WPM[speech["voice"]] / float(speech["stretch"]) / BASE_WPM
            tempo = TEMPO.search(command)
            if tempo and pace is not None:
                pace *= float(tempo["factor"])
        if pace is not None:
            paces[entry["file"]] = pace
    return paces


def pace_problems(paces, path):
    """The problems of one spoken file's recorded pace (none when no manifest was found)."""
    if paces is None:
        return []
    if path not in paces:
        return ["the manifest records no speech command"]
    if paces[path] > MAX_PACE:
        return ["spoken at a pace of %.2f, allowed %.2f" % (paces[path], MAX_PACE)]
    return []


def check(folder):
    require_tools()
    names = sorted(LIMITS)
    with ProcessPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(check_one, names, [folder] * len(names)))
    paces = recorded_paces(folder)
    if paces is None:
        print("sounds: no MANIFEST.json in %s, so the voices' paces are not checked" % folder)
    spoken = {name for name, _, _ in VOICES}
    for name, problems in zip(names, results):
        if name in spoken:
            problems += pace_problems(paces, name)
    failed = 0
    for name, problems in zip(names, results):
        if problems:
            failed += 1
            print('FAIL "%s": %s' % (name, "; ".join(problems)))
    total = sum(os.path.getsize(os.path.join(folder, n)) for n in names
                if os.path.exists(os.path.join(folder, n)))
    print("sounds: %d files, %.2f MB" % (len(names), total / 1e6))
    print("%d passed, %d failed" % (len(names) - failed, failed))
    return failed == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--out", help="write the sounds into this folder")
    group.add_argument("--check", metavar="DIR", help="check the sounds written into DIR")
    args = parser.parse_args()
    if args.check:
        sys.exit(0 if check(args.check) else 1)
    os.makedirs(args.out, exist_ok=True)
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    manifest = {}
    generate(args.out, manifest)
    print("sounds: %d files written to %s" % (len(manifest), args.out))


if __name__ == "__main__":
    main()
