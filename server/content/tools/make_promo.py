#!/usr/bin/env python3
"""Draws the promoted game's pictures and its short looping video: SVG frames rendered
with rsvg-convert (librsvg2-bin), encoded with ffmpeg (H.264, 360x640, 30 fps, 4 s).

    python3 server/content/tools/make_promo.py

Writes art/promote/{icon.png, logo.png, back.jpg, promo.mp4}; the results are committed."""

import math
import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "art", "promote")
W, H, FPS, SECONDS = 360, 640, 30, 4


def svg(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>'


def render(text, path):
    subprocess.run(["rsvg-convert", "-o", path], input=text.encode(), check=True)


def harbour(t, w=W, h=H):
    """The harbour at night; t in [0, 1) loops seamlessly."""
    glow = 0.55 + 0.25 * math.sin(2 * math.pi * t)
    boat_x = w * (0.25 + 0.08 * math.sin(2 * math.pi * t))
    bob = 4 * math.sin(4 * math.pi * t)
    stars = "".join(
        f'<circle cx="{(i * 73) % w}" cy="{(i * 41) % int(h * 0.45)}" r="{1.2 + (i % 3) * 0.6}" fill="#FFF" '
        f'opacity="{0.35 + 0.5 * abs(math.sin(math.pi * (t * 2 + i * 0.13)))}"/>' for i in range(28))
    waves = "".join(
        f'<path d="M0 {h * 0.72 + k * 26 + 6 * math.sin(2 * math.pi * (t + k * 0.2))} '
        f'Q {w * 0.25} {h * 0.72 + k * 26 - 8} {w * 0.5} {h * 0.72 + k * 26} '
        f'T {w} {h * 0.72 + k * 26}" stroke="#5C7FB8" stroke-width="3" fill="none" opacity="0.5"/>' for k in range(5))
    return (
        '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#1B1440"/><stop offset="1" stop-color="#3E2A5E"/></linearGradient>'
        '<radialGradient id="glow"><stop offset="0" stop-color="#FFD27A"/>'
        '<stop offset="1" stop-color="#FFD27A" stop-opacity="0"/></radialGradient></defs>'
        f'<rect width="{w}" height="{h}" fill="url(#sky)"/>{stars}'
        f'<circle cx="{w * 0.78}" cy="{h * 0.14}" r="{w * 0.07}" fill="#F4EBD0"/>'
        f'<rect x="{w * 0.62}" y="{h * 0.36}" width="{w * 0.12}" height="{h * 0.34}" fill="#E9E2F2"/>'
        f'<rect x="{w * 0.6}" y="{h * 0.33}" width="{w * 0.16}" height="{h * 0.05}" fill="#C8553D"/>'
        f'<circle cx="{w * 0.68}" cy="{h * 0.35}" r="{w * 0.3}" fill="url(#glow)" opacity="{glow}"/>'
        f'<rect x="0" y="{h * 0.7}" width="{w}" height="{h * 0.3}" fill="#22306A"/>{waves}'
        f'<g transform="translate({boat_x} {h * 0.74 + bob})">'
        '<path d="M-40 0 L 40 0 L 28 18 L -28 18Z" fill="#A8432F"/>'
        '<rect x="-2" y="-50" width="4" height="50" fill="#E9E2F2"/>'
        '<path d="M2 -48 L 34 -6 L 2 -6Z" fill="#F4EBD0"/>'
        f'<circle cx="-20" cy="-8" r="6" fill="#FFD27A" opacity="{glow + 0.2}"/></g>')


def title(w, size):
    return (f'<text x="{w / 2}" y="{size * 1.6}" font-family="DejaVu Serif" font-weight="bold" font-size="{size}" '
            f'text-anchor="middle" fill="#FFE08A">Lanterns of Vey</text>')


def main():
    os.makedirs(OUT, exist_ok=True)
    render(svg(256, 256, f'<rect width="256" height="256" rx="48" fill="#3E2A5E"/>'
                         f'<g transform="scale(0.711 0.4) translate(0 0)">{harbour(0.1)}</g>'
                         '<circle cx="128" cy="150" r="46" fill="#FFD27A" opacity="0.35"/>'
                         '<rect x="110" y="100" width="36" height="70" rx="8" fill="#F2B84B"/>'
                         '<rect x="104" y="92" width="48" height="14" rx="4" fill="#C8553D"/>'
                         '<rect x="104" y="166" width="48" height="14" rx="4" fill="#C8553D"/>'),
           os.path.join(OUT, "icon.png"))
    render(svg(575, 160, title(575, 58)), os.path.join(OUT, "logo.png"))
    tmp = tempfile.mkdtemp()
    try:
        png = os.path.join(tmp, "back.png")
        render(svg(720, 1280, harbour(0.2, 720, 1280)), png)
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", png, "-q:v", "5", os.path.join(OUT, "back.jpg")],
                       check=True)
        frames = FPS * SECONDS
        for i in range(frames):
            render(svg(W, H, harbour(i / frames) + title(W, 30)), os.path.join(tmp, f"f{i:04d}.png"))
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-framerate", str(FPS), "-i", os.path.join(tmp, "f%04d.png"),
                        "-c:v", "libx264", "-profile:v", "main", "-pix_fmt", "yuv420p", "-crf", "30", "-preset", "slow",
                        "-movflags", "+faststart", "-an", os.path.join(OUT, "promo.mp4")], check=True)
    finally:
        shutil.rmtree(tmp)
    for name in sorted(os.listdir(OUT)):
        print(name, os.path.getsize(os.path.join(OUT, name)), "bytes")


if __name__ == "__main__":
    main()
