#!/usr/bin/env python3
"""Draws the free-energy screen's pictures (chests, calendar, reward icons) as SVG and
renders them to PNG with rsvg-convert (Debian package librsvg2-bin).

    python3 assets/art/rewards/make_reward_art.py

The PNGs land in assets/Resources/Rewards/ and are committed, so the build needs neither."""

import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "Resources", "Rewards")


def svg(w, h, body, vw=None, vh=None):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {vw or w} {vh or h}">{body}</svg>')


CHEST_BODY = ('<rect x="14" y="62" width="100" height="52" rx="8" fill="#A8432F"/>'
              '<rect x="14" y="62" width="100" height="10" fill="#F2B84B"/>'
              '<rect x="56" y="62" width="16" height="52" fill="#F2B84B"/>'
              '<rect x="14" y="104" width="100" height="10" rx="4" fill="#7E2F22"/>')

PICTURES = {
    "chest_closed": svg(256, 256,
        '<ellipse cx="64" cy="118" rx="52" ry="6" fill="#000" opacity="0.18"/>'
        '<path d="M14 62 C 14 34, 34 22, 64 22 C 94 22, 114 34, 114 62Z" fill="#C8553D"/>'
        '<rect x="56" y="22" width="16" height="40" fill="#F2B84B"/>' + CHEST_BODY +
        '<rect x="54" y="56" width="20" height="20" rx="5" fill="#FFE08A" stroke="#8A5A1A" stroke-width="2"/>',
        128, 128),
    "chest_opened": svg(256, 256,
        '<ellipse cx="64" cy="118" rx="52" ry="6" fill="#000" opacity="0.18"/>'
        '<circle cx="64" cy="56" r="40" fill="#FFE08A" opacity="0.45"/>'
        '<path d="M18 40 L 30 6 L 110 6 L 110 40Z" fill="#C8553D"/>'
        '<rect x="60" y="6" width="16" height="34" fill="#F2B84B"/>'
        '<rect x="14" y="56" width="100" height="14" fill="#5A1F16"/>' + CHEST_BODY,
        128, 128),
    "calendar": svg(256, 256,
        '<rect x="10" y="18" width="108" height="100" rx="14" fill="#FFFFFF" stroke="#3E2A5E" stroke-width="4"/>'
        '<path d="M10 32 a14 14 0 0 1 14 -14 h80 a14 14 0 0 1 14 14 v14 h-108Z" fill="#C8553D"/>'
        '<rect x="32" y="8" width="10" height="22" rx="5" fill="#3E2A5E"/>'
        '<rect x="86" y="8" width="10" height="22" rx="5" fill="#3E2A5E"/>'
        + "".join(f'<rect x="{22 + (i % 4) * 22}" y="{56 + (i // 4) * 20}" width="16" height="14" rx="3" '
                  f'fill="{"#F2B84B" if i < 3 else "#E4DDF0"}"/>' for i in range(12)),
        128, 128),
    "energy": svg(128, 128,
        '<circle cx="32" cy="32" r="30" fill="#FEA005"/>'
        '<path d="M36 8 L 16 36 L 30 36 L 26 56 L 48 26 L 34 26Z" fill="#FFFFFF"/>', 64, 64),
    "coins": svg(128, 128,
        '<ellipse cx="30" cy="44" rx="22" ry="10" fill="#B7791F"/>'
        '<rect x="8" y="30" width="44" height="14" fill="#B7791F"/>'
        '<ellipse cx="30" cy="30" rx="22" ry="10" fill="#F6C445"/>'
        '<ellipse cx="38" cy="24" rx="20" ry="9" fill="#D69E2E"/>'
        '<ellipse cx="38" cy="20" rx="20" ry="9" fill="#FBD46D"/>'
        '<text x="38" y="25" font-family="DejaVu Sans" font-weight="bold" font-size="12" '
        'text-anchor="middle" fill="#B7791F">$</text>', 64, 64),
    "sparkle": svg(64, 64,
        '<path d="M32 2 L 38 26 L 62 32 L 38 38 L 32 62 L 26 38 L 2 32 L 26 26Z" fill="#FFE08A"/>'),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in PICTURES.items():
        path = os.path.join(OUT, name + ".png")
        subprocess.run(["rsvg-convert", "-o", path], input=text.encode(), check=True)
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
