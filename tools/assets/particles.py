# SPDX-License-Identifier: Apache-2.0
"""Particle descriptions (XML property lists) and their textures.

Three short celebration bursts and one endless sparkle:
- "ToolCompleteParticle.plist": the small burst of a right tap, 0.3 s of stars falling away.
- "PhaseCompleteParticle.plist": the big burst, 0.8 s of confetti stars.
- "Germs2.plist": the progress step's burst. The progress layer builds it once and restarts it at
  every step, so it must not remove itself when it finishes.
- "Vorpa_logo2.plist": twinkles over the title, for ever.
The textures are white, so the colours of the description tint them.
"""
import os
import plistlib

from draw import Picture
from generate import add


def star_texture():
    p = Picture(64, 64)
    for k, alpha in ((1.0, 0.35), (0.8, 1.0)):
        p.star(32, 33, 30 * k, 13 * k)
        p.fill("#FFFFFF", None, alpha=alpha)
    return p


def spark_texture():
    p = Picture(32, 32)
    for i in range(8):
        p.circle(16, 16, 15 - i * 1.8)
        p.fill("#FFFFFF", None, alpha=0.16 + i * 0.06)
    p.star(16, 16, 15, 2.5, points=4, rot=0)
    p.fill("#FFFFFF", None)
    return p


BASE = {
    "emitterType": 0, "angle": 90.0, "angleVariance": 180.0, "gravityx": 0.0, "gravityy": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0, "tangentialAcceleration": 0.0,
    "tangentialAccelVariance": 0.0, "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 180.0, "rotationEnd": 360.0,
    "rotationEndVariance": 180.0, "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0,
    "minRadiusVariance": 0.0, "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "startParticleSizeVariance": 0.0, "finishParticleSizeVariance": 0.0,
    "particleLifespanVariance": 0.0, "speedVariance": 0.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0, "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0,
    "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 771,
}


def colour(prefix, r, g, b, a):
    return {prefix + "Red": r, prefix + "Green": g, prefix + "Blue": b, prefix + "Alpha": a}


SYSTEMS = {
    "ToolCompleteParticle.plist": ("a small burst of yellow and orange stars, 0.3 s", dict(
        maxParticles=36, duration=0.3, emissionRate=120.0, speed=190.0, speedVariance=70.0,
        gravityy=-320.0, particleLifespan=0.7, particleLifespanVariance=0.2,
        startParticleSize=30.0, startParticleSizeVariance=8.0, finishParticleSize=12.0,
        textureFileName="Particle_Star.png", autoRemoveOnFinish=True,
        **colour("startColor", 1.0, 0.85, 0.2, 1.0), **colour("startColorVariance", 0.0, 0.15, 0.2, 0.0),
        **colour("finishColor", 1.0, 0.55, 0.1, 0.0))),
    "PhaseCompleteParticle.plist": ("a big confetti burst of many-coloured stars, 0.8 s", dict(
        maxParticles=120, duration=0.8, emissionRate=150.0, speed=300.0, speedVariance=90.0,
        gravityy=-380.0, particleLifespan=1.2, particleLifespanVariance=0.3,
        startParticleSize=44.0, startParticleSizeVariance=10.0, finishParticleSize=16.0,
        sourcePositionVariancex=40.0, sourcePositionVariancey=20.0,
        textureFileName="Particle_Star.png", autoRemoveOnFinish=True,
        **colour("startColor", 0.6, 0.6, 0.6, 1.0), **colour("startColorVariance", 0.4, 0.4, 0.4, 0.0),
        **colour("finishColor", 0.8, 0.8, 0.8, 0.0), **colour("finishColorVariance", 0.2, 0.2, 0.2, 0.0))),
    "Germs2.plist": ("the progress step's burst of green and yellow stars, 0.5 s (restarted, "
                     "so it stays when finished)", dict(
        maxParticles=60, duration=0.5, emissionRate=120.0, speed=220.0, speedVariance=60.0,
        gravityy=-260.0, particleLifespan=0.9, particleLifespanVariance=0.2,
        startParticleSize=34.0, startParticleSizeVariance=8.0, finishParticleSize=10.0,
        textureFileName="Particle_Star.png", autoRemoveOnFinish=False,
        **colour("startColor", 0.5, 0.9, 0.3, 1.0), **colour("startColorVariance", 0.5, 0.1, 0.2, 0.0),
        **colour("finishColor", 1.0, 0.9, 0.2, 0.0))),
    "Vorpa_logo2.plist": ("white and yellow twinkles over the title, for ever", dict(
        maxParticles=30, duration=-1.0, emissionRate=14.0, speed=12.0, speedVariance=8.0,
        particleLifespan=1.4, particleLifespanVariance=0.4, startParticleSize=26.0,
        startParticleSizeVariance=10.0, finishParticleSize=2.0, sourcePositionVariancex=150.0,
        sourcePositionVariancey=60.0, rotationEnd=90.0, blendFuncSource=770, blendFuncDestination=1,
        textureFileName="Particle_Spark.png", autoRemoveOnFinish=False,
        **colour("startColor", 1.0, 1.0, 0.8, 1.0), **colour("startColorVariance", 0.0, 0.0, 0.2, 0.0),
        **colour("finishColor", 1.0, 0.9, 0.4, 0.0))),
}


def generate(out_dir, manifest):
    star_texture().save(out_dir, "Particle_Star.png", manifest, "white star particle texture")
    spark_texture().save(out_dir, "Particle_Spark.png", manifest, "white soft spark texture")
    for name, (shows, values) in sorted(SYSTEMS.items()):
        d = dict(BASE)
        d.update(values)
        with open(os.path.join(out_dir, name), "wb") as f:
            plistlib.dump(d, f, fmt=plistlib.FMT_XML, sort_keys=True)
        add(manifest, name, "particles: " + shows)
