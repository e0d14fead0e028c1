#!/usr/bin/env python3
"""Draws the dress-up avatar as layered SVG, renders every layer to PNG with
rsvg-convert (Debian package librsvg2-bin) and writes the shop catalogue.

    python3 server/content/tools/make_dressup_art.py

Every worn picture is a full 600x1000 avatar frame on transparency, so any
stack of layers lines up: skin, eyes and hair first, then shoes, bottom, top,
outerwear and accessory. Thumbnails are 256x256 crops of the same drawing;
face items are shown on a plain face so they read at a glance. Category icons
are white glyphs (the client tints them). The PNGs and dressup.json are
committed, so the build needs neither Python nor librsvg."""

import json
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)
SVG_DIR = os.path.join(HERE, "svg", "dressup")
ART = os.path.join(CONTENT, "art", "dressup")
FW, FH = 600, 1000


def svg(body, view=(0, 0, FW, FH), size=None):
    x, y, w, h = view
    ow, oh = size or (w, h)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{ow}" height="{oh}" '
            f'viewBox="{x} {y} {w} {h}">{body}</svg>')


def render(text, rel_png):
    name = rel_png.replace("/", "_").replace(".png", ".svg")
    svg_path = os.path.join(SVG_DIR, name)
    with open(svg_path, "w") as f:
        f.write(text)
    out = os.path.join(ART, rel_png)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    subprocess.run(["rsvg-convert", "-o", out, svg_path], check=True)


def shade(hex_color, k):
    r, g, b = (int(hex_color[i:i + 2], 16) for i in (1, 3, 5))
    f = lambda v: max(0, min(255, int(v * k)))
    return f"#{f(r):02X}{f(g):02X}{f(b):02X}"


# --- body -------------------------------------------------------------------

def skin(tone):
    d = shade(tone, 0.86)
    return (
        # legs and feet
        f'<path d="M232 600 L300 600 L296 925 L246 925 Z" fill="{tone}"/>'
        f'<path d="M300 600 L368 600 L354 925 L304 925 Z" fill="{tone}"/>'
        f'<ellipse cx="268" cy="934" rx="34" ry="14" fill="{d}"/>'
        f'<ellipse cx="332" cy="934" rx="34" ry="14" fill="{d}"/>'
        # arms and hands
        f'<path d="M212 330 C186 340 178 380 174 430 L164 640 L196 642 L212 440 Z" fill="{tone}"/>'
        f'<path d="M388 330 C414 340 422 380 426 430 L436 640 L404 642 L388 440 Z" fill="{tone}"/>'
        f'<circle cx="180" cy="652" r="20" fill="{tone}"/><circle cx="420" cy="652" r="20" fill="{tone}"/>'
        # torso and neck
        f'<path d="M214 326 C240 312 270 308 300 308 C330 308 360 312 386 326 L378 560 L386 620 L214 620 L222 560 Z" fill="{tone}"/>'
        f'<rect x="276" y="250" width="48" height="70" rx="14" fill="{d}"/>'
        # head, ears, nose and mouth
        f'<ellipse cx="222" cy="196" rx="14" ry="22" fill="{d}"/><ellipse cx="378" cy="196" rx="14" ry="22" fill="{d}"/>'
        f'<ellipse cx="300" cy="184" rx="78" ry="94" fill="{tone}"/>'
        f'<path d="M296 200 Q300 222 308 214" stroke="{shade(tone, 0.72)}" stroke-width="4" fill="none" stroke-linecap="round"/>'
        f'<path d="M278 240 Q300 256 322 240" stroke="#B5555A" stroke-width="6" fill="none" stroke-linecap="round"/>'
        f'<ellipse cx="252" cy="222" rx="14" ry="8" fill="#F29C9C" opacity="0.35"/>'
        f'<ellipse cx="348" cy="222" rx="14" ry="8" fill="#F29C9C" opacity="0.35"/>'
        # plain underwear, so a figure without clothes still reads as dressed
        f'<path d="M226 540 L374 540 L380 640 L306 640 L300 610 L294 640 L220 640 Z" fill="#D9D4CC"/>'
        f'<path d="M232 360 L368 360 L372 460 L228 460 Z" fill="#E4DFD7"/>')


def eyes(iris, lash="#2B2222", shape="round"):
    out = ""
    for cx in (266, 334):
        if shape == "almond":
            out += (f'<path d="M{cx - 20} 182 Q{cx} 166 {cx + 20} 182 Q{cx} 196 {cx - 20} 182 Z" fill="#FFFFFF"/>'
                    f'<circle cx="{cx}" cy="182" r="9" fill="{iris}"/><circle cx="{cx}" cy="182" r="4" fill="#1A1414"/>'
                    f'<path d="M{cx - 22} 181 Q{cx} 163 {cx + 22} 180" stroke="{lash}" stroke-width="4" fill="none"/>')
        elif shape == "sleepy":
            out += (f'<ellipse cx="{cx}" cy="184" rx="17" ry="10" fill="#FFFFFF"/>'
                    f'<circle cx="{cx}" cy="186" r="8" fill="{iris}"/><circle cx="{cx}" cy="186" r="3.5" fill="#1A1414"/>'
                    f'<path d="M{cx - 19} 180 Q{cx} 172 {cx + 19} 180" stroke="{lash}" stroke-width="5" fill="none"/>')
        else:
            out += (f'<ellipse cx="{cx}" cy="182" rx="17" ry="15" fill="#FFFFFF"/>'
                    f'<circle cx="{cx}" cy="184" r="10" fill="{iris}"/><circle cx="{cx}" cy="184" r="4.5" fill="#1A1414"/>'
                    f'<circle cx="{cx + 4}" cy="179" r="3" fill="#FFFFFF"/>'
                    f'<path d="M{cx - 19} 172 Q{cx} 162 {cx + 19} 172" stroke="{lash}" stroke-width="3.5" fill="none"/>')
        out += f'<path d="M{cx - 20} 152 Q{cx} 142 {cx + 20} 150" stroke="{lash}" stroke-width="6" fill="none" stroke-linecap="round"/>'
    return out


def hair(style, c):
    hi = shade(c, 1.25)
    if style == "crop":
        return (f'<path d="M222 180 C214 100 262 80 300 82 C348 80 390 104 378 182 C370 146 350 126 300 124 C256 124 232 140 222 180 Z" fill="{c}"/>'
                f'<path d="M262 98 Q300 88 338 100" stroke="{hi}" stroke-width="6" fill="none" opacity="0.6"/>')
    if style == "bob":
        return (f'<path d="M214 250 C196 140 228 84 300 82 C372 84 404 140 386 250 L366 252 C372 180 356 140 300 132 '
                f'C250 136 222 170 232 252 Z" fill="{c}"/>'
                f'<path d="M236 120 Q300 150 370 124" stroke="{hi}" stroke-width="6" fill="none" opacity="0.5"/>')
    if style == "bun":
        return (f'<circle cx="300" cy="66" r="40" fill="{c}"/>'
                f'<path d="M222 186 C212 108 258 86 300 86 C344 86 392 110 378 186 C366 140 340 124 300 122 C262 124 236 140 222 186 Z" fill="{c}"/>'
                f'<path d="M276 56 Q300 44 324 58" stroke="{hi}" stroke-width="6" fill="none" opacity="0.6"/>')
    if style == "curls":
        out = ""
        for i, (x, y, r) in enumerate([(232, 140, 30), (260, 104, 32), (300, 92, 34), (340, 104, 32), (368, 140, 30),
                                        (222, 184, 24), (378, 184, 24), (214, 226, 22), (386, 226, 22)]):
            out += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/>'
            out += f'<circle cx="{x - r * 0.3:.0f}" cy="{y - r * 0.3:.0f}" r="{r * 0.3:.0f}" fill="{hi}" opacity="0.45"/>'
        return out
    # long: falls behind the shoulders on both sides
    return (f'<path d="M216 330 C190 230 206 90 300 82 C394 90 410 230 384 330 L360 330 C372 240 364 150 300 134 '
            f'C240 150 228 240 240 330 Z" fill="{c}"/>'
            f'<path d="M240 112 Q300 140 364 116" stroke="{hi}" stroke-width="6" fill="none" opacity="0.5"/>')


# --- clothes ----------------------------------------------------------------

def top(style, c, c2=None):
    d = shade(c, 0.82)
    if style == "tee":
        return (f'<path d="M206 326 C240 306 270 306 300 312 C330 306 360 306 394 326 L430 420 L396 436 L382 400 '
                f'L378 580 L222 580 L218 400 L204 436 L170 420 Z" fill="{c}"/>'
                f'<path d="M270 312 Q300 336 330 312" stroke="{d}" stroke-width="8" fill="none"/>')
    if style == "stripes":
        body = (f'<path d="M206 326 C240 306 270 306 300 312 C330 306 360 306 394 326 L426 440 L438 630 L404 632 L384 440 '
                f'L378 584 L222 584 L216 440 L196 632 L162 630 L174 440 Z" fill="{c}"/>')
        for y in range(350, 584, 34):
            body += f'<rect x="222" y="{y}" width="156" height="14" fill="{c2}"/>'
        return body + f'<path d="M272 312 Q300 332 328 312" stroke="{d}" stroke-width="10" fill="none"/>'
    if style == "blouse":
        return (f'<path d="M206 326 C240 306 270 306 300 316 C330 306 360 306 394 326 L424 470 L392 480 L380 420 '
                f'L384 584 L216 584 L220 420 L208 480 L176 470 Z" fill="{c}"/>'
                f'<path d="M276 312 L300 350 L324 312" fill="{d}"/>'
                + "".join(f'<circle cx="300" cy="{y}" r="5" fill="{c2}"/>' for y in (380, 430, 480, 530)))
    if style == "hoodie":
        return (f'<path d="M252 300 C252 260 348 260 348 300 L340 322 L260 322 Z" fill="{d}"/>'
                f'<path d="M204 326 C240 304 270 304 300 310 C330 304 360 304 396 326 L428 440 L440 636 L404 638 L386 446 '
                f'L382 600 L218 600 L214 446 L196 638 L160 636 L172 440 Z" fill="{c}"/>'
                f'<rect x="250" y="500" width="100" height="56" rx="14" fill="{d}"/>'
                f'<path d="M286 322 L284 400 M314 322 L316 400" stroke="{c2}" stroke-width="5"/>')
    # tank top
    return (f'<path d="M236 320 L262 316 Q300 350 338 316 L364 320 L380 584 L220 584 Z" fill="{c}"/>'
            f'<rect x="220" y="560" width="160" height="24" fill="{d}"/>')


def bottom(style, c):
    d = shade(c, 0.8)
    if style == "jeans":
        return (f'<path d="M220 560 L380 560 L384 640 L362 920 L306 920 L300 650 L294 920 L238 920 L216 640 Z" fill="{c}"/>'
                f'<rect x="220" y="560" width="160" height="18" fill="{d}"/>'
                f'<path d="M300 578 L300 650" stroke="{d}" stroke-width="4"/>')
    if style == "skirt":
        return (f'<path d="M222 560 L378 560 L412 760 L188 760 Z" fill="{c}"/>'
                f'<rect x="222" y="560" width="156" height="16" fill="{d}"/>'
                + "".join(f'<path d="M{x} 580 L{x + (x - 300) * 0.35:.0f} 758" stroke="{d}" stroke-width="4"/>' for x in (250, 280, 320, 350)))
    if style == "shorts":
        return (f'<path d="M220 560 L380 560 L388 700 L308 706 L300 640 L292 706 L212 700 Z" fill="{c}"/>'
                f'<rect x="220" y="560" width="160" height="16" fill="{d}"/>')
    # wide trousers
    return (f'<path d="M220 560 L380 560 L398 920 L310 920 L300 650 L290 920 L202 920 Z" fill="{c}"/>'
            f'<rect x="220" y="560" width="160" height="16" fill="{d}"/>'
            f'<path d="M254 600 L246 910 M346 600 L354 910" stroke="{d}" stroke-width="3"/>')


def shoes(style, c):
    d = shade(c, 0.75)
    out = ""
    for cx, flip in ((268, -1), (332, 1)):
        if style == "sneakers":
            out += (f'<path d="M{cx - 34} 948 L{cx - 30} 914 L{cx + 24} 914 L{cx + 40 * 1} 948 Z" fill="{c}" transform="rotate(0)"/>'
                    f'<rect x="{cx - 36}" y="944" width="78" height="12" rx="6" fill="#F4F1EC"/>'
                    f'<path d="M{cx - 18} 922 L{cx + 10} 922 M{cx - 18} 932 L{cx + 14} 932" stroke="#F4F1EC" stroke-width="4"/>')
        elif style == "boots":
            out += (f'<path d="M{cx - 32} 840 L{cx + 30} 840 L{cx + 32} 940 L{cx + 40} 956 L{cx - 36} 956 Z" fill="{c}"/>'
                    f'<rect x="{cx - 36}" y="948" width="76" height="10" fill="{d}"/>')
        elif style == "sandals":
            out += (f'<rect x="{cx - 34}" y="946" width="70" height="10" rx="5" fill="{d}"/>'
                    f'<path d="M{cx - 26} 946 L{cx} 922 L{cx + 26} 946" stroke="{c}" stroke-width="7" fill="none"/>')
        else:  # heels
            out += (f'<path d="M{cx - 30} 930 Q{cx} 918 {cx + 36} 948 L{cx + 36} 956 L{cx - 20} 956 Z" fill="{c}"/>'
                    f'<rect x="{cx - 30}" y="940" width="8" height="22" fill="{d}"/>')
    return out


def outer(style, c):
    d = shade(c, 0.8)
    sleeves = (f'<path d="M208 324 C186 336 176 380 172 430 L160 636 L198 640 L214 440 Z" fill="{c}"/>'
               f'<path d="M392 324 C414 336 424 380 428 430 L440 636 L402 640 L386 440 Z" fill="{c}"/>')
    if style == "denim":
        return (sleeves +
                f'<path d="M206 324 C230 312 258 308 276 312 L288 600 L214 600 Z" fill="{c}"/>'
                f'<path d="M394 324 C370 312 342 308 324 312 L312 600 L386 600 Z" fill="{c}"/>'
                f'<path d="M276 312 L256 380 L236 330 Z M324 312 L344 380 L364 330 Z" fill="{d}"/>'
                f'<rect x="232" y="420" width="36" height="30" fill="{d}"/><rect x="332" y="420" width="36" height="30" fill="{d}"/>')
    if style == "coat":
        return (sleeves +
                f'<path d="M204 324 C230 312 258 308 276 312 L292 790 L196 790 L214 560 Z" fill="{c}"/>'
                f'<path d="M396 324 C370 312 342 308 324 312 L308 790 L404 790 L386 560 Z" fill="{c}"/>'
                f'<path d="M276 312 L250 400 L228 330 Z M324 312 L350 400 L372 330 Z" fill="{d}"/>'
                f'<rect x="206" y="560" width="86" height="14" fill="{d}"/><rect x="308" y="560" width="86" height="14" fill="{d}"/>')
    if style == "rain":
        return (sleeves +
                f'<path d="M204 324 C230 312 258 308 276 312 L292 720 L200 720 Z" fill="{c}"/>'
                f'<path d="M396 324 C370 312 342 308 324 312 L308 720 L400 720 Z" fill="{c}"/>'
                + "".join(f'<circle cx="282" cy="{y}" r="6" fill="{d}"/><circle cx="318" cy="{y}" r="6" fill="{d}"/>' for y in (400, 480, 560, 640)))
    # cardigan
    return (sleeves +
            f'<path d="M206 324 C230 312 258 308 280 312 L290 610 L214 610 Z" fill="{c}"/>'
            f'<path d="M394 324 C370 312 342 308 320 312 L310 610 L386 610 Z" fill="{c}"/>'
            f'<rect x="214" y="590" width="76" height="20" fill="{d}"/><rect x="310" y="590" width="76" height="20" fill="{d}"/>'
            + "".join(f'<circle cx="284" cy="{y}" r="5" fill="{d}"/>' for y in (400, 460, 520)))


def accessory(style, c):
    d = shade(c, 0.75)
    if style == "glasses":
        return (f'<circle cx="266" cy="184" r="26" fill="#FFFFFF" fill-opacity="0.15" stroke="{c}" stroke-width="6"/>'
                f'<circle cx="334" cy="184" r="26" fill="#FFFFFF" fill-opacity="0.15" stroke="{c}" stroke-width="6"/>'
                f'<path d="M292 182 Q300 174 308 182" stroke="{c}" stroke-width="5" fill="none"/>'
                f'<path d="M240 180 L224 176 M360 180 L376 176" stroke="{c}" stroke-width="5"/>')
    if style == "scarf":
        return (f'<path d="M250 288 Q300 320 350 288 L362 330 Q300 366 238 330 Z" fill="{c}"/>'
                f'<path d="M318 330 L342 470 L310 474 L298 338 Z" fill="{d}"/>'
                f'<path d="M312 466 L344 462 M314 452 L344 448" stroke="{c}" stroke-width="4"/>')
    if style == "beret":
        return (f'<ellipse cx="292" cy="100" rx="96" ry="34" fill="{c}" transform="rotate(-8 292 100)"/>'
                f'<rect x="286" y="56" width="10" height="16" rx="4" fill="{d}"/>')
    # necklace
    return (f'<path d="M262 300 Q300 360 338 300" stroke="{c}" stroke-width="4" fill="none"/>'
            f'<circle cx="300" cy="346" r="11" fill="{d}"/><circle cx="300" cy="346" r="5" fill="#FFFFFF" opacity="0.6"/>')


# --- catalogue --------------------------------------------------------------

CATEGORIES = [
    # id, kind, key, name, icon, required, layer, thumbnail view
    (1, "body", "BODIES_BODY", "DRESSUP_CAT_SKIN", "skin", True, 1, (150, 60, 300, 300)),
    (2, "body", "BODIES_EYES", "DRESSUP_CAT_EYES", "eyes", True, 2, (220, 130, 160, 160)),
    (3, "body", "BODIES_HAIR", "DRESSUP_CAT_HAIR", "hair", False, 3, (160, 30, 280, 280)),
    (10, "cloth", "CLOTHES_TOP", "DRESSUP_CAT_TOP", "top", False, 12, (140, 290, 320, 320)),
    (11, "cloth", "CLOTHES_BOTTOM", "DRESSUP_CAT_BOTTOM", "bottom", False, 11, (110, 550, 380, 380)),
    (12, "cloth", "CLOTHES_SHOES", "DRESSUP_CAT_SHOES", "shoes", False, 10, (200, 830, 200, 140)),
    (13, "cloth", "CLOTHES_OUTERWEAR", "DRESSUP_CAT_OUTERWEAR", "outerwear", False, 13, (110, 290, 380, 520)),
    (14, "cloth", "CLOTHES_ACCESSORY", "DRESSUP_CAT_ACCESSORY", "accessory", False, 14, None),
]

TONES = ["#F6D7C3", "#E8B894", "#C68B62", "#8D5A3B"]
ITEMS = [
    # id, category, name, price, currency, starter, drawing, thumbnail view (None: category's)
    (101, 1, "Porcelain", 0, "coins", True, skin(TONES[0]), None),
    (102, 1, "Sand", 0, "coins", False, skin(TONES[1]), None),
    (103, 1, "Honey", 0, "coins", False, skin(TONES[2]), None),
    (104, 1, "Cocoa", 0, "coins", False, skin(TONES[3]), None),
    (201, 2, "Hazel", 0, "coins", True, eyes("#7A5230"), None),
    (202, 2, "Sea blue", 0, "coins", False, eyes("#3A7CA5"), None),
    (203, 2, "Green almond", 15, "coins", False, eyes("#4E8A4A", shape="almond"), None),
    (204, 2, "Sleepy grey", 2, "energy", False, eyes("#6F7C85", shape="sleepy"), None),
    (301, 3, "Short crop", 0, "coins", True, hair("crop", "#3B2A20"), None),
    (302, 3, "Copper bob", 10, "coins", False, hair("bob", "#B5562B"), None),
    (303, 3, "Golden bun", 20, "coins", False, hair("bun", "#D9A441"), None),
    (304, 3, "Dark curls", 3, "energy", False, hair("curls", "#241A17"), None),
    (305, 3, "Long silver", 30, "coins", False, hair("long", "#BFC4CC"), None),
    (401, 10, "White tee", 0, "coins", True, top("tee", "#F4F1EC"), None),
    (402, 10, "Sailor stripes", 12, "coins", False, top("stripes", "#F4F1EC", "#2E4A7A"), None),
    (403, 10, "Rose blouse", 18, "coins", False, top("blouse", "#E7A3B5", "#FFFFFF"), None),
    (404, 10, "Moss hoodie", 2, "energy", False, top("hoodie", "#6E8B5A", "#F4F1EC"), None),
    (405, 10, "Mustard tank", 0, "coins", False, top("tank", "#E0B23E"), None),
    (501, 11, "Blue jeans", 0, "coins", True, bottom("jeans", "#3F5F8F"), None),
    (502, 11, "Pleated skirt", 14, "coins", False, bottom("skirt", "#7A2E3B"), None),
    (503, 11, "Canvas shorts", 8, "coins", False, bottom("shorts", "#C9B28A"), None),
    (504, 11, "Wide trousers", 2, "energy", False, bottom("wide", "#2F3640"), None),
    (601, 12, "Sneakers", 0, "coins", True, shoes("sneakers", "#C8553D"), None),
    (602, 12, "Ankle boots", 16, "coins", False, shoes("boots", "#5A3B2B"), None),
    (603, 12, "Sandals", 6, "coins", False, shoes("sandals", "#B08A5A"), None),
    (604, 12, "Red heels", 3, "energy", False, shoes("heels", "#B3202A"), None),
    (701, 13, "Denim jacket", 20, "coins", False, outer("denim", "#5B7DB1"), None),
    (702, 13, "Camel coat", 35, "coins", False, outer("coat", "#B8864B"), None),
    (703, 13, "Yellow raincoat", 4, "energy", False, outer("rain", "#F2C230"), None),
    (704, 13, "Grey cardigan", 0, "coins", False, outer("cardigan", "#9AA0A6"), None),
    (801, 14, "Round glasses", 0, "coins", False, accessory("glasses", "#2B2B2B"), (200, 110, 200, 150)),
    (802, 14, "Wool scarf", 10, "coins", False, accessory("scarf", "#C8553D"), (200, 260, 200, 230)),
    (803, 14, "Beret", 2, "energy", False, accessory("beret", "#2E3A46"), (180, 40, 240, 130)),
    (804, 14, "Pearl necklace", 25, "coins", False, accessory("necklace", "#E8E2D0"), (230, 270, 140, 110)),
]

ICONS = {
    "skin": '<circle cx="64" cy="36" r="22"/><path d="M22 118 C22 78 42 64 64 64 C86 64 106 78 106 118 Z"/>',
    "eyes": '<path d="M8 64 Q64 8 120 64 Q64 120 8 64 Z M64 40 A24 24 0 1 0 64.1 40 Z" fill-rule="evenodd"/>',
    "hair": '<path d="M20 90 C10 30 40 12 64 12 C96 12 122 36 106 96 C100 60 86 44 64 44 C44 44 26 60 20 90 Z"/>',
    "top": '<path d="M40 14 L16 26 L4 58 L26 66 L30 54 L30 118 L98 118 L98 54 L102 66 L124 58 L112 26 L88 14 Q64 34 40 14 Z"/>',
    "bottom": '<path d="M30 10 L98 10 L106 120 L74 120 L64 50 L54 120 L22 120 Z"/>',
    "shoes": '<path d="M10 60 L40 60 L56 82 L112 92 Q122 96 120 112 L10 112 Z"/>',
    "outerwear": '<path d="M40 10 L8 28 L14 120 L58 120 L58 40 Z M88 10 L120 28 L114 120 L70 120 L70 40 Z"/>',
    "accessory": '<path d="M4 56 L124 56 L124 64 L114 64 A26 26 0 0 1 70 70 Q64 60 58 70 A26 26 0 0 1 14 64 L4 64 Z"/>',
}


def main():
    os.makedirs(SVG_DIR, exist_ok=True)
    cats = {c[0]: c for c in CATEGORIES}
    face_base = skin(TONES[0])
    doc = {"ratio": 1.0, "bottom": 0, "video_discount_percent": 50, "grant_lifetime_seconds": 3600,
           "categories": [], "items": []}
    for cid, kind, key, name, icon, required, layer, _ in CATEGORIES:
        render(svg(f'<g fill="#FFFFFF">{ICONS[icon]}</g>', (0, 0, 128, 128)), f"icons/cat_{icon}.png")
        doc["categories"].append({"id": cid, "kind": kind, "key": key, "name": name,
                                  "icon": f"art/dressup/icons/cat_{icon}.png", "required": required, "layer": layer})
    for iid, cid, name, price, currency, starter, drawing, view in ITEMS:
        render(svg(drawing), f"worn/item_{iid}.png")
        view = view or cats[cid][7]
        # Face items are shown on a plain face; everything else on its own.
        base = face_base if cid == 2 or (cid == 14 and iid in (801, 803)) else ""
        if cid == 3:
            base = face_base + eyes("#7A5230")
        render(svg(base + drawing, view, (256, 256)), f"thumbs/item_{iid}.png")
        item = {"id": iid, "category": cid, "name": name, "price": price, "currency": currency,
                "image": f"art/dressup/worn/item_{iid}.png", "icon": f"art/dressup/thumbs/item_{iid}.png"}
        if starter:
            item["starter"] = True
        doc["items"].append(item)
    with open(os.path.join(CONTENT, "dressup.json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
