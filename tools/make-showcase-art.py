#!/usr/bin/env python3
"""Draws the showcase's images from code (no external art): an atlas of shapes
with its plist, a background tile and a button. Run from the repository root;
the outputs are committed under samples/showcase/images/."""
import math
import struct
import sys
import zlib
from pathlib import Path

OUT = Path(sys.argv[1] if len(sys.argv) > 1 else "samples/showcase/images")


def png(path, w, h, pixels):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(pixels[y * w + x])
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    path.write_bytes(data)


def clamp(v):
    return max(0, min(255, int(round(v))))


def blend(dst, src, a):
    return tuple(clamp(d * (1 - a) + s * a) for d, s in zip(dst, src))


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [fill] * (w * h)

    def shade(self, x0, y0, x1, y1, fn):
        """fn(x, y) -> (r, g, b, coverage 0..1) or None, painted over."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                r = fn(x + 0.5, y + 0.5)
                if not r:
                    continue
                rgb, cov = r[:3], r[3]
                if cov <= 0:
                    continue
                d = self.px[y * self.w + x]
                da = d[3] / 255.0
                oa = cov + da * (1 - cov)
                if oa <= 0:
                    continue
                col = tuple((s * cov + dc * da * (1 - cov)) / oa for s, dc in zip(rgb, d[:3]))
                self.px[y * self.w + x] = (clamp(col[0]), clamp(col[1]), clamp(col[2]), clamp(oa * 255))


def disc(cx, cy, r, inner, outer, light=(0.35, 0.3)):
    def fn(x, y):
        d = math.hypot(x - cx, y - cy)
        cov = max(0.0, min(1.0, r - d + 0.5))
        if cov <= 0:
            return None
        # light from the top left
        lx, ly = cx - r * light[0], cy - r * light[1]
        t = min(1.0, math.hypot(x - lx, y - ly) / (r * 1.6))
        c = tuple(i * (1 - t) + o * t for i, o in zip(inner, outer))
        return (*c, cov)
    return fn


def star(cx, cy, r, color, points=5):
    verts = []
    for i in range(points * 2):
        ang = -math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * 0.45
        verts.append((cx + rr * math.cos(ang), cy + rr * math.sin(ang)))

    def inside(x, y):
        c = False
        j = len(verts) - 1
        for i in range(len(verts)):
            xi, yi = verts[i]
            xj, yj = verts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c

    def fn(x, y):
        hits = sum(inside(x + dx, y + dy) for dx in (-0.25, 0.25) for dy in (-0.25, 0.25))
        if not hits:
            return None
        shade = 1.0 - 0.35 * (y - (cy - r)) / (2 * r)
        return (color[0] * shade, color[1] * shade, color[2] * shade, hits / 4)
    return fn


def rounded(x0, y0, x1, y1, rad, top, bottom, border=None, bw=2):
    def fn(x, y):
        qx = max(x0 + rad - x, 0, x - (x1 - rad))
        qy = max(y0 + rad - y, 0, y - (y1 - rad))
        d = math.hypot(qx, qy) - rad
        cov = max(0.0, min(1.0, 0.5 - d))
        if cov <= 0:
            return None
        t = (y - y0) / max(1, (y1 - y0))
        c = tuple(a * (1 - t) + b * t for a, b in zip(top, bottom))
        if border and d > -bw:
            c = border
        return (*c, cov)
    return fn


def containers_atlas(out):
    """Nine separate pictures of one framed panel (corners, edges, centre) in
    one atlas, for the nine-part node, which draws them in one batch."""
    c = Canvas(64, 64)
    frames = {}
    edge, fill = (120, 220, 160), (40, 90, 70)
    # corners: a quarter of a rounded frame each, 16 x 16
    def corner(x0, y0, cx, cy):
        def fn(x, y):
            d = math.hypot(x - cx, y - cy)
            cov = max(0.0, min(1.0, 14.5 - d))
            if cov <= 0:
                return None
            col = edge if d > 10.5 else fill
            return (*col, cov)
        c.shade(x0, y0, x0 + 16, y0 + 16, fn)
    corner(0, 0, 16, 16)
    frames["jframe_lt.png"] = (0, 0, 16, 16)
    corner(20, 0, 20, 16)
    frames["jframe_rt.png"] = (20, 0, 16, 16)
    corner(0, 20, 16, 20)
    frames["jframe_lb.png"] = (0, 20, 16, 16)
    corner(20, 20, 20, 20)
    frames["jframe_rb.png"] = (20, 20, 16, 16)
    # edges: 4-point strips with the frame's border on the outer side
    def strip(x0, y0, w, h, outer):
        def fn(x, y):
            t = {"top": y - y0, "bottom": y0 + h - y, "left": x - x0, "right": x0 + w - x}[outer]
            if t < 1.5:
                return None
            return (*(edge if t < 5.5 else fill), 1.0)
        c.shade(x0, y0, x0 + w, y0 + h, fn)
    strip(40, 0, 4, 16, "top")
    frames["jframe_mt.png"] = (40, 0, 4, 16)
    strip(48, 0, 4, 16, "bottom")
    frames["jframe_mb.png"] = (48, 0, 4, 16)
    strip(40, 20, 16, 4, "left")
    frames["jframe_lm.png"] = (40, 20, 16, 4)
    strip(40, 28, 16, 4, "right")
    frames["jframe_rm.png"] = (40, 28, 16, 4)
    c.shade(56, 0, 60, 4, lambda x, y: (*fill, 1.0))
    frames["jframe_mm.png"] = (56, 0, 4, 4)
    png(out / "containers.png", c.w, c.h, c.px)
    items = []
    for name, (x, y, w, h) in frames.items():
        items.append(
            f"<key>{name}</key><dict><key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>"
            f"<key>offset</key><string>{{0,0}}</string><key>rotated</key><false/>"
            f"<key>sourceSize</key><string>{{{w},{h}}}</string></dict>")
    plist = ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>\n<key>frames</key><dict>\n'
             + "\n".join(items)
             + '\n</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>'
               '<key>textureFileName</key><string>containers.png</string></dict>\n</dict></plist>\n')
    (out / "containers.plist").write_text(plist)


def gauge_images(out):
    """The three pieces of a bar: rounded caps and a middle strip that the bar
    shows a part of (gauges and the list's scroll bar)."""
    top, bottom = (255, 210, 90), (220, 120, 20)
    cap = Canvas(10, 20)
    cap.shade(0, 0, 10, 20, rounded(0, 0, 20, 20, 9, top, bottom))
    png(out / "gauge_cap_left.png", cap.w, cap.h, cap.px)
    cap = Canvas(10, 20)
    cap.shade(0, 0, 10, 20, rounded(-10, 0, 10, 20, 9, top, bottom))
    png(out / "gauge_cap_right.png", cap.w, cap.h, cap.px)
    mid = Canvas(200, 20)
    mid.shade(0, 0, 200, 20, lambda x, y: blend(bottom, top, 1 - y / 20) + (1.0,))
    png(out / "gauge_mid.png", mid.w, mid.h, mid.px)
    # the list's scroll bar: a thin vertical bar
    light, dark = (210, 215, 240), (150, 155, 190)
    for name, y0 in (("scroll_cap_top.png", 0), ("scroll_cap_bottom.png", -6)):
        c = Canvas(8, 6)
        c.shade(0, 0, 8, 6, rounded(0, y0, 8, y0 + 12, 4, light, dark))
        png(out / name, c.w, c.h, c.px)
    strip = Canvas(8, 300)
    strip.shade(0, 0, 8, 300, lambda x, y: blend(dark, light, 1 - abs(x - 4) / 4) + (1.0,))
    png(out / "scroll_mid.png", strip.w, strip.h, strip.px)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    # atlas: 256x256, frames listed with their rectangles
    atlas = Canvas(256, 256)
    frames = {}

    def put(name, x, y, w, h, fn):
        atlas.shade(x, y, x + w, y + h, fn)
        frames[name] = (x, y, w, h)

    put("ball_red.png", 0, 0, 64, 64, disc(32, 32, 30, (255, 140, 120), (190, 20, 30)))
    put("ball_green.png", 64, 0, 64, 64, disc(96, 32, 30, (170, 255, 160), (20, 140, 50)))
    put("ball_blue.png", 128, 0, 64, 64, disc(160, 32, 30, (160, 200, 255), (20, 60, 190)))
    put("star.png", 192, 0, 64, 64, star(224, 33, 30, (255, 215, 40)))
    put("button.png", 0, 64, 160, 48, rounded(1, 65, 159, 111, 12, (90, 150, 240), (30, 70, 170), (220, 235, 255)))
    put("button_pressed.png", 0, 112, 160, 48, rounded(1, 113, 159, 159, 12, (30, 70, 170), (20, 50, 130), (255, 240, 160)))
    put("panel.png", 160, 64, 96, 96, rounded(161, 65, 255, 159, 16, (60, 60, 80), (35, 35, 50), (140, 140, 170)))
    put("box.png", 0, 160, 48, 48, rounded(1, 161, 47, 207, 6, (250, 170, 60), (200, 100, 20)))
    put("dot.png", 48, 160, 16, 16, disc(56, 168, 7, (255, 255, 255), (200, 200, 220)))
    png(OUT / "showcase.png", atlas.w, atlas.h, atlas.px)

    items = []
    for name, (x, y, w, h) in frames.items():
        items.append(
            f"<key>{name}</key><dict><key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>"
            f"<key>offset</key><string>{{0,0}}</string><key>rotated</key><false/>"
            f"<key>sourceSize</key><string>{{{w},{h}}}</string></dict>")
    plist = ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>\n<key>frames</key><dict>\n'
             + "\n".join(items)
             + '\n</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>'
               '<key>textureFileName</key><string>showcase.png</string></dict>\n</dict></plist>\n')
    (OUT / "showcase.plist").write_text(plist)

    # background tile: soft diagonal stripes
    bg = Canvas(64, 64)
    bg.shade(0, 0, 64, 64, lambda x, y: ((28, 32, 48) if int((x + y) / 16) % 2 else (34, 38, 58)) + (1.0,))
    png(OUT / "background.png", bg.w, bg.h, bg.px)

    # a single large image used by itself (not in the atlas)
    logo = Canvas(128, 128)
    logo.shade(0, 0, 128, 128, disc(64, 64, 60, (255, 230, 150), (230, 110, 30)))
    logo.shade(0, 0, 128, 128, star(64, 67, 40, (255, 255, 255)))
    png(OUT / "logo.png", logo.w, logo.h, logo.px)
    # twelve small tiles as separate files, for the time-sliced loader's grid
    tiles = OUT / "tiles"
    tiles.mkdir(exist_ok=True)
    for i in range(12):
        hue = i / 12.0
        r, g, b = (int(127 + 120 * math.cos(2 * math.pi * (hue + k / 3.0))) for k in range(3))
        t = Canvas(48, 48)
        t.shade(0, 0, 48, 48, rounded(1, 1, 47, 47, 8, (min(255, r + 40), min(255, g + 40), min(255, b + 40)), (r, g, b)))
        t.shade(0, 0, 48, 48, disc(24, 24, 8 + i % 4 * 2, (255, 255, 255), (220, 220, 230)))
        png(tiles / f"tile_{i:02d}.png", t.w, t.h, t.px)
    # a soft white spark for particles
    spark = Canvas(32, 32)
    def glow(x, y):
        d = math.hypot(x - 16, y - 16) / 15.0
        return None if d >= 1 else (255, 255, 255, (1 - d) ** 2)
    spark.shade(0, 0, 32, 32, glow)
    png(OUT / "spark.png", spark.w, spark.h, spark.px)

    # particle descriptions: a fountain (gravity mode) and a swirl (radius mode)
    root = OUT.parent
    (root / "particles").mkdir(exist_ok=True)
    common = dict(angleVariance=20, duration=-1, blendFuncSource=770, blendFuncDestination=1,
                  startColorVarianceRed=0.1, startColorVarianceGreen=0.1, startColorVarianceBlue=0.1, startColorVarianceAlpha=0,
                  finishColorVarianceRed=0, finishColorVarianceGreen=0, finishColorVarianceBlue=0, finishColorVarianceAlpha=0,
                  startParticleSizeVariance=4, finishParticleSizeVariance=0, sourcePositionx=0, sourcePositiony=0,
                  rotationStart=0, rotationStartVariance=0, rotationEnd=0, rotationEndVariance=0,
                  particleLifespanVariance=0.3, textureFileName="../images/spark.png")
    fountain = dict(common, maxParticles=160, angle=90, startColorRed=1, startColorGreen=0.7, startColorBlue=0.2,
                    startColorAlpha=1, finishColorRed=1, finishColorGreen=0.1, finishColorBlue=0.1, finishColorAlpha=0,
                    startParticleSize=30, finishParticleSize=10, sourcePositionVariancex=6, sourcePositionVariancey=0,
                    emitterType=0, gravityx=0, gravityy=-260, speed=260, speedVariance=40, radialAcceleration=0,
                    radialAccelVariance=0, tangentialAcceleration=0, tangentialAccelVariance=0, particleLifespan=1.6)
    swirl = dict(common, maxParticles=120, angle=0, angleVariance=360, startColorRed=0.3, startColorGreen=0.6,
                 startColorBlue=1, startColorAlpha=1, finishColorRed=0.8, finishColorGreen=0.3, finishColorBlue=1,
                 finishColorAlpha=0, startParticleSize=26, finishParticleSize=8, sourcePositionVariancex=0,
                 sourcePositionVariancey=0, emitterType=1, maxRadius=90, maxRadiusVariance=10, minRadius=0,
                 rotatePerSecond=180, rotatePerSecondVariance=30, particleLifespan=2.0)
    def plist(d):
        rows = []
        for k, v in d.items():
            if isinstance(v, str):
                rows.append(f"\t<key>{k}</key>\n\t<string>{v}</string>")
            elif isinstance(v, int):
                rows.append(f"\t<key>{k}</key>\n\t<integer>{v}</integer>")
            else:
                rows.append(f"\t<key>{k}</key>\n\t<real>{v}</real>")
        return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n' + "\n".join(rows)
                + "\n</dict>\n</plist>\n")
    (root / "particles" / "fountain.plist").write_text(plist(fountain))
    (root / "particles" / "swirl.plist").write_text(plist(swirl))

    # a short two-tone blip, 16-bit mono WAV
    (root / "sounds").mkdir(exist_ok=True)
    rate, frames = 22050, 22050 // 6
    samples = bytearray()
    for i in range(frames):
        t = i / rate
        f = 660 if i < frames // 2 else 990
        env = min(1.0, i / 200) * (1 - i / frames)
        samples += struct.pack("<h", int(12000 * env * math.sin(2 * math.pi * f * t)))
    wav = (b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
           struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" + struct.pack("<I", len(samples)) + bytes(samples))
    (root / "sounds" / "blip.wav").write_bytes(wav)
    containers_atlas(OUT)
    gauge_images(OUT)
    print(f"wrote {OUT}/showcase.png, showcase.plist, background.png, logo.png, tiles/, spark.png, particles/, sounds/")


if __name__ == "__main__":
    main()
