#!/usr/bin/env python3
"""Draws the demo story's pictures as SVG and renders them to PNG with
rsvg-convert (Debian package librsvg2-bin).

    python3 server/content/tools/make_art.py

Flat style: a limited palette, soft bands of colour, no outlines. Backgrounds
are 1080x1920 (portrait phone), characters 700x1500 on transparency, event
pictures 900x900. The generated PNGs are committed, so the build needs
neither Python nor librsvg."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)
SVG_DIR = os.path.join(HERE, "svg")

W, H = 1080, 1920


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{body}</svg>')


def sky(top, bottom, gid="sky"):
    return (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient></defs><rect width="{W}" height="{H}" fill="url(#{gid})"/>')


def hills(y, color, amp=60, seed=0):
    pts = []
    for i in range(0, 13):
        x = i * 90
        dy = amp * (((i * 37 + seed * 11) % 7) / 6.0 - 0.5)
        pts.append(f"{x},{y + dy:.0f}")
    return f'<polygon points="0,{H} {" ".join(pts)} {W},{H}" fill="{color}"/>'


def sea(y, colors):
    out = ""
    band = (H - y) / len(colors)
    for i, c in enumerate(colors):
        out += f'<rect x="0" y="{y + i * band:.0f}" width="{W}" height="{band + 2:.0f}" fill="{c}"/>'
    return out


def lighthouse(x, y, scale=1.0, lit=True):
    s = scale
    body = (f'<polygon points="{x - 70 * s},{y + 620 * s} {x + 70 * s},{y + 620 * s} {x + 45 * s},{y} {x - 45 * s},{y}" fill="#F4EDE1"/>'
            f'<rect x="{x - 55 * s}" y="{y + 150 * s}" width="{110 * s}" height="{70 * s}" fill="#C8553D"/>'
            f'<rect x="{x - 62 * s}" y="{y + 380 * s}" width="{124 * s}" height="{70 * s}" fill="#C8553D"/>'
            f'<rect x="{x - 60 * s}" y="{y - 20 * s}" width="{120 * s}" height="{24 * s}" fill="#2E3A46"/>'
            f'<rect x="{x - 40 * s}" y="{y - 110 * s}" width="{80 * s}" height="{90 * s}" fill="{"#FFE9A8" if lit else "#8FA3B0"}"/>'
            f'<polygon points="{x - 55 * s},{y - 110 * s} {x + 55 * s},{y - 110 * s} {x},{y - 170 * s}" fill="#2E3A46"/>')
    if lit:
        body = (f'<polygon points="{x},{y - 65 * s} {x - 700 * s},{y - 220 * s} {x - 700 * s},{y + 80 * s}" fill="#FFF3C4" opacity="0.35"/>'
                f'<polygon points="{x},{y - 65 * s} {x + 700 * s},{y - 180 * s} {x + 700 * s},{y + 40 * s}" fill="#FFF3C4" opacity="0.25"/>') + body
    return body


def house(x, y, w, h, wall, roof, windows="#FFD98A"):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{wall}"/>'
            f'<polygon points="{x - 20},{y} {x + w + 20},{y} {x + w / 2},{y - h * 0.5}" fill="{roof}"/>'
            f'<rect x="{x + w * 0.18}" y="{y + h * 0.25}" width="{w * 0.22}" height="{h * 0.25}" fill="{windows}"/>'
            f'<rect x="{x + w * 0.6}" y="{y + h * 0.25}" width="{w * 0.22}" height="{h * 0.25}" fill="{windows}"/>'
            f'<rect x="{x + w * 0.4}" y="{y + h * 0.6}" width="{w * 0.2}" height="{h * 0.4}" fill="#3B2F2F"/>')


def stars(n, color="#FFFFFF"):
    out = ""
    for i in range(n):
        x = (i * 389) % W
        y = (i * 211) % 700
        r = 2 + (i % 3)
        out += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{color}" opacity="0.8"/>'
    return out


def backgrounds():
    bg = {}
    bg["harbor"] = svg(W, H, sky("#F6B38E", "#F9DDB1") +
                       '<circle cx="760" cy="640" r="120" fill="#FFF1C9"/>' +
                       hills(760, "#8C6F8F", 50, 1) +
                       house(90, 820, 220, 200, "#E9D8C4", "#B5543B") +
                       house(360, 860, 180, 160, "#D7E3E8", "#4F6D7A") +
                       house(600, 830, 240, 190, "#F2C6A0", "#7A4E3B") +
                       sea(1060, ["#3F6E8C", "#356281", "#2C5573", "#244966"]) +
                       '<rect x="0" y="1420" width="1080" height="500" fill="#6B5A4E"/>' +
                       ''.join(f'<rect x="{x}" y="1420" width="8" height="500" fill="#5A4B41"/>' for x in range(60, 1080, 120)) +
                       '<rect x="140" y="1250" width="70" height="180" fill="#4A3B33"/><rect x="860" y="1250" width="70" height="180" fill="#4A3B33"/>' +
                       '<path d="M250 1180 h420 l-60 90 h-300 z" fill="#C8553D"/><rect x="430" y="960" width="12" height="230" fill="#4A3B33"/>' +
                       '<polygon points="442,970 600,1140 442,1140" fill="#F4EDE1"/>')
    bg["lighthouse"] = svg(W, H, sky("#1E2A44", "#50698C") + stars(40) +
                           hills(1250, "#2D3B4F", 80, 3) +
                           lighthouse(560, 620, 1.25) +
                           sea(1500, ["#243B55", "#1F344C", "#1A2D42"]) +
                           '<polygon points="0,1920 0,1380 300,1300 520,1360 700,1420 700,1920" fill="#1B2433"/>')
    bg["lamproom"] = svg(W, H, '<rect width="1080" height="1920" fill="#2B2F3A"/>' +
                         ''.join(f'<rect x="{x}" y="300" width="190" height="900" fill="#3E5270"/><rect x="{x}" y="300" width="190" height="900" fill="#9CC3E6" opacity="0.15"/>'
                                 for x in (40, 300, 560, 820)) +
                         ''.join(f'<rect x="{x}" y="300" width="24" height="900" fill="#1C1F27"/>' for x in (20, 280, 540, 800, 1060)) +
                         '<circle cx="540" cy="860" r="250" fill="#FFE9A8" opacity="0.25"/><circle cx="540" cy="860" r="150" fill="#FFE9A8"/>' +
                         '<polygon points="390,1000 690,1000 760,1300 320,1300" fill="#B08D57"/>' +
                         '<rect x="0" y="1300" width="1080" height="620" fill="#3A3230"/>' +
                         '<rect x="0" y="1300" width="1080" height="30" fill="#2A2322"/>')
    bg["cafe"] = svg(W, H, '<rect width="1080" height="1920" fill="#F3E2C7"/>' +
                     '<rect x="0" y="0" width="1080" height="260" fill="#C8553D"/>' +
                     ''.join(f'<rect x="{x}" y="0" width="60" height="260" fill="#F4EDE1"/>' for x in range(0, 1080, 120)) +
                     '<rect x="120" y="420" width="360" height="460" fill="#9CC3E6"/><rect x="600" y="420" width="360" height="460" fill="#9CC3E6"/>' +
                     '<rect x="290" y="420" width="20" height="460" fill="#7A4E3B"/><rect x="770" y="420" width="20" height="460" fill="#7A4E3B"/>' +
                     '<rect x="0" y="1180" width="1080" height="740" fill="#A0522D"/>' +
                     '<rect x="0" y="1120" width="1080" height="80" fill="#7A4E3B"/>' +
                     ''.join(f'<circle cx="{x}" cy="1080" r="34" fill="#FFFFFF"/><rect x="{x - 22}" y="1060" width="44" height="50" fill="#FFFFFF"/>' for x in (200, 520, 860)) +
                     '<rect x="440" y="300" width="200" height="70" rx="10" fill="#2E3A46"/>')
    bg["cliffs"] = svg(W, H, sky("#A8C5DA", "#E4EEF2") +
                       '<ellipse cx="300" cy="420" rx="180" ry="60" fill="#FFFFFF" opacity="0.8"/><ellipse cx="780" cy="300" rx="220" ry="70" fill="#FFFFFF" opacity="0.7"/>' +
                       sea(900, ["#5B8DB8", "#4F80AA", "#43739B"]) +
                       '<polygon points="0,1920 0,760 220,720 420,820 560,1000 640,1300 760,1920" fill="#7C8B5B"/>' +
                       '<polygon points="0,1920 0,900 200,860 380,960 500,1160 560,1920" fill="#5E6E44"/>' +
                       '<path d="M180 1920 C 260 1600, 300 1300, 420 1000" stroke="#D9C7A1" stroke-width="60" fill="none"/>' +
                       lighthouse(900, 760, 0.45, lit=False))
    bg["archive"] = svg(W, H, '<rect width="1080" height="1920" fill="#3D2F2A"/>' +
                        ''.join(f'<rect x="{x}" y="200" width="300" height="1100" fill="#5A4034"/>' for x in (30, 390, 750)) +
                        ''.join(f'<rect x="{x + 10}" y="{y}" width="{18 + (x * y) % 22}" height="150" fill="{["#8C3B2F", "#3E5270", "#6B7F3A", "#B08D57", "#7A4E7A"][(x + y) % 5]}"/>'
                                for x in range(40, 1050, 30) for y in (240, 460, 680, 900, 1120) if (x // 30) % 10 != 9) +
                        ''.join(f'<rect x="0" y="{y}" width="1080" height="20" fill="#2A201C"/>' for y in (390, 610, 830, 1050, 1270)) +
                        '<rect x="0" y="1300" width="1080" height="620" fill="#4B3A31"/>' +
                        '<circle cx="540" cy="140" r="60" fill="#FFE9A8"/><circle cx="540" cy="140" r="160" fill="#FFE9A8" opacity="0.15"/>' +
                        '<rect x="260" y="1380" width="560" height="40" fill="#6E5242"/><rect x="300" y="1420" width="30" height="300" fill="#6E5242"/><rect x="750" y="1420" width="30" height="300" fill="#6E5242"/>')
    bg["boathouse"] = svg(W, H, sky("#0F1A2B", "#2C3E5A", "skyb") + stars(25) +
                          '<rect x="80" y="520" width="920" height="900" fill="#4A3B33"/>' +
                          '<polygon points="40,540 1040,540 540,240" fill="#2E2420"/>' +
                          '<rect x="300" y="820" width="480" height="600" fill="#1C1512"/>' +
                          '<path d="M330 1260 Q 540 1360 750 1260 L 700 1200 L 380 1200 Z" fill="#C8553D"/>' +
                          sea(1420, ["#1A2D42", "#162638", "#121F2E"]) +
                          '<rect x="470" y="620" width="140" height="120" fill="#FFD98A"/>')
    return bg


def character(skin, hair, coat, accent, face, hair_style, male):
    w, h = 700, 1500
    cx = 350
    parts = []
    # Body and coat.
    shoulders = 250 if male else 220
    parts.append(f'<path d="M{cx - shoulders} 1500 L{cx - shoulders + 30} 820 Q{cx} 700 {cx + shoulders - 30} 820 L{cx + shoulders} 1500 Z" fill="{coat}"/>')
    parts.append(f'<polygon points="{cx - 60},760 {cx + 60},760 {cx},900" fill="{accent}"/>')
    parts.append(f'<rect x="{cx - 45}" y="600" width="90" height="170" fill="{skin}"/>')
    # Hair behind the head.
    if hair_style == "long":
        parts.append(f'<path d="M{cx - 190} 420 Q{cx - 200} 900 {cx - 120} 940 L{cx + 120} 940 Q{cx + 200} 900 {cx + 190} 420 Z" fill="{hair}"/>')
    elif hair_style == "bun":
        parts.append(f'<circle cx="{cx}" cy="170" r="90" fill="{hair}"/>')
    # Head.
    parts.append(f'<ellipse cx="{cx}" cy="430" rx="170" ry="200" fill="{skin}"/>')
    parts.append(f'<ellipse cx="{cx - 172}" cy="450" rx="26" ry="44" fill="{skin}"/><ellipse cx="{cx + 172}" cy="450" rx="26" ry="44" fill="{skin}"/>')
    # Hair on top.
    if hair_style == "short":
        parts.append(f'<path d="M{cx - 178} 420 Q{cx - 170} 220 {cx} 215 Q{cx + 170} 220 {cx + 178} 420 Q{cx + 120} 300 {cx} 310 Q{cx - 120} 300 {cx - 178} 420 Z" fill="{hair}"/>')
    else:
        parts.append(f'<path d="M{cx - 182} 470 Q{cx - 190} 220 {cx} 220 Q{cx + 190} 220 {cx + 182} 470 Q{cx + 150} 320 {cx + 40} 300 Q{cx - 60} 360 {cx - 182} 470 Z" fill="{hair}"/>')
    if male:
        parts.append(f'<path d="M{cx - 150} 520 Q{cx} 700 {cx + 150} 520 Q{cx + 120} 650 {cx} 660 Q{cx - 120} 650 {cx - 150} 520 Z" fill="{hair}" opacity="0.55"/>')
    # Face.
    eye_y = 440
    brow = {"neutral": 0, "smile": -6, "worried": 10, "angry": 14, "surprised": -18}[face]
    tilt = {"worried": -12, "angry": 12}.get(face, 0)
    for side in (-1, 1):
        ex = cx + side * 68
        if face == "smile":
            parts.append(f'<path d="M{ex - 26} {eye_y + 6} Q{ex} {eye_y - 20} {ex + 26} {eye_y + 6}" stroke="#2B2B2B" stroke-width="10" fill="none" stroke-linecap="round"/>')
        else:
            r = 20 if face == "surprised" else 16
            parts.append(f'<circle cx="{ex}" cy="{eye_y}" r="{r}" fill="#2B2B2B"/><circle cx="{ex + 5}" cy="{eye_y - 6}" r="5" fill="#FFFFFF"/>')
        parts.append(f'<line x1="{ex - 30}" y1="{eye_y - 48 + brow + side * tilt}" x2="{ex + 30}" y2="{eye_y - 48 + brow - side * tilt}" '
                     f'stroke="{hair}" stroke-width="12" stroke-linecap="round"/>')
    parts.append(f'<ellipse cx="{cx - 110}" cy="{eye_y + 70}" rx="30" ry="16" fill="#E88A7A" opacity="0.45"/>'
                 f'<ellipse cx="{cx + 110}" cy="{eye_y + 70}" rx="30" ry="16" fill="#E88A7A" opacity="0.45"/>')
    my = 540
    mouth = {
        "neutral": f'<line x1="{cx - 35}" y1="{my}" x2="{cx + 35}" y2="{my}" stroke="#8A3B3B" stroke-width="10" stroke-linecap="round"/>',
        "smile": f'<path d="M{cx - 55} {my - 10} Q{cx} {my + 45} {cx + 55} {my - 10} Z" fill="#8A3B3B"/>',
        "worried": f'<path d="M{cx - 40} {my + 12} Q{cx} {my - 16} {cx + 40} {my + 12}" stroke="#8A3B3B" stroke-width="10" fill="none" stroke-linecap="round"/>',
        "angry": f'<path d="M{cx - 45} {my + 14} Q{cx} {my - 12} {cx + 45} {my + 14}" stroke="#8A3B3B" stroke-width="13" fill="none" stroke-linecap="round"/>',
        "surprised": f'<ellipse cx="{cx}" cy="{my + 5}" rx="24" ry="32" fill="#8A3B3B"/>',
    }[face]
    parts.append(mouth)
    return svg(w, h, "".join(parts))


CHARACTERS = {
    "mara": dict(skin="#F1C7A3", hair="#5B3A29", coat="#3E6E8E", accent="#F4EDE1", hair_style="long", male=False,
                 faces=["neutral", "smile", "worried", "surprised"]),
    "theo": dict(skin="#C98E63", hair="#2B2B2B", coat="#C8553D", accent="#2E3A46", hair_style="short", male=True,
                 faces=["neutral", "smile", "angry", "worried"]),
    "ines": dict(skin="#E8B99A", hair="#D9D4CC", coat="#6B7F3A", accent="#B08D57", hair_style="bun", male=False,
                 faces=["neutral", "smile", "worried"]),
}


def pictures():
    p = {}
    p["letter"] = svg(900, 900, '<rect width="900" height="900" fill="#2E3A46"/>'
                      '<rect x="150" y="170" width="600" height="560" fill="#F4EDE1" transform="rotate(-4 450 450)"/>'
                      + "".join(f'<rect x="210" y="{y}" width="{420 - (y % 3) * 60}" height="16" fill="#8C7B6B" transform="rotate(-4 450 450)"/>' for y in range(260, 640, 50))
                      + '<circle cx="640" cy="650" r="55" fill="#C8553D"/><circle cx="640" cy="650" r="30" fill="#A8402C"/>')
    p["photo"] = svg(900, 900, '<rect width="900" height="900" fill="#3D2F2A"/>'
                     '<rect x="170" y="150" width="560" height="620" fill="#F4EDE1" transform="rotate(5 450 450)"/>'
                     '<rect x="210" y="190" width="480" height="440" fill="#B7A58C" transform="rotate(5 450 450)"/>'
                     '<g transform="rotate(5 450 450)"><rect x="210" y="460" width="480" height="170" fill="#8C7B6B"/>'
                     '<polygon points="430,460 470,460 460,260 440,260" fill="#F4EDE1"/>'
                     '<circle cx="320" cy="440" r="30" fill="#5A4B41"/><rect x="295" y="470" width="50" height="110" fill="#5A4B41"/>'
                     '<circle cx="580" cy="430" r="30" fill="#5A4B41"/><rect x="555" y="460" width="50" height="120" fill="#5A4B41"/></g>')
    p["bell"] = svg(900, 900, '<rect width="900" height="900" fill="#1A2D42"/>'
                    '<circle cx="450" cy="450" r="330" fill="#243B55"/>'
                    '<path d="M300 620 Q300 330 450 300 Q600 330 600 620 L650 680 L250 680 Z" fill="#B08D57"/>'
                    '<rect x="430" y="250" width="40" height="60" fill="#8C6E3F"/><circle cx="450" cy="700" r="34" fill="#8C6E3F"/>'
                    + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#9CC3E6" opacity="0.5"/>' for x, y, r in ((250, 260, 16), (680, 220, 22), (620, 380, 10), (300, 420, 12))))
    p["fog"] = svg(900, 900, '<rect width="900" height="900" fill="#3B4654"/>'
                   '<rect y="520" width="900" height="380" fill="#2A3340"/>'
                   '<polygon points="420,520 480,520 470,250 430,250" fill="#1E2630"/><rect x="415" y="220" width="70" height="40" fill="#1E2630"/>'
                   + "".join(f'<rect x="{x}" y="{y}" width="{w}" height="46" rx="23" fill="#C9D1DE" opacity="0.35"/>' for x, y, w in ((60, 300, 420), (380, 380, 460), (120, 460, 520), (20, 560, 380), (450, 640, 400)))
                   + '<circle cx="450" cy="240" r="14" fill="#FFD98A" opacity="0.5"/>')
    p["tide"] = svg(900, 900, '<rect width="900" height="900" fill="#1C2A3A"/>'
                    '<rect y="560" width="900" height="340" fill="#C2A878"/><rect y="470" width="900" height="100" fill="#2F5573"/>'
                    + "".join(f'<polygon points="{x-40},700 {x+40},700 {x},{600 - (x % 3) * 30}" fill="#E07A3A"/><polygon points="{x-22},700 {x+22},700 {x},{640 - (x % 3) * 20}" fill="#FFD98A"/>' for x in (170, 450, 730))
                    + "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="#FFD98A" opacity="0.8"/>' for x, y in ((200, 420), (260, 360), (480, 330), (520, 400), (700, 380), (760, 300))))
    p["storm"] = svg(900, 900, '<rect width="900" height="900" fill="#141C26"/>'
                     '<polygon points="0,900 0,560 450,380 900,560 900,900" fill="#3D2F2A"/>'
                     '<rect x="380" y="600" width="140" height="300" fill="#22303D"/>'
                     '<polygon points="520,80 430,330 500,330 420,560 610,260 530,260 600,80" fill="#FFD98A"/>'
                     + "".join(f'<rect x="{x}" y="{y}" width="4" height="60" fill="#9CC3E6" opacity="0.5" transform="rotate(15 {x} {y})"/>' for x in range(40, 900, 90) for y in (120, 420, 700)))
    return p


def render(svg_text, out_path, keep_svg_as):
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    os.makedirs(SVG_DIR, exist_ok=True)
    svg_path = os.path.join(SVG_DIR, keep_svg_as)
    with open(svg_path, "w") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-o", out_path, svg_path], check=True)


def main():
    for name, text in backgrounds().items():
        render(text, os.path.join(CONTENT, "art", "places", name + ".png"), "place_" + name + ".svg")
    for name, c in CHARACTERS.items():
        for face in c["faces"]:
            text = character(c["skin"], c["hair"], c["coat"], c["accent"], face, c["hair_style"], c["male"])
            render(text, os.path.join(CONTENT, "art", "characters", f"{name}_{face}.png"), f"character_{name}_{face}.svg")
    for name, text in pictures().items():
        render(text, os.path.join(CONTENT, "art", "pictures", name + ".png"), "picture_" + name + ".svg")
    return 0


if __name__ == "__main__":
    sys.exit(main())
