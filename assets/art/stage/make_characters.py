#!/usr/bin/env python3
"""Draws the stage's characters as flat SVG parts, renders them with rsvg-convert and writes
the animated-character templates (assets/Resources/NpcAnimations/<name>_anim.json).

Parts are drawn on one 1000 x 2700 canvas (y down, the character's feet at the bottom edge);
each part is cut out by its own view box, so the template can place it by the centre of
that box. Run from anywhere: python3 assets/art/stage/make_characters.py"""
import json, os, subprocess, sys

ROOT = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(ROOT, '..', '..'))
W, H = 1000, 2700

def eyes(kind, iris):
    if kind == 'open':
        out = ''
        for cx in (430, 570):
            out += (f'<ellipse cx="{cx}" cy="495" rx="34" ry="40" fill="#FFFFFF"/>'
                    f'<circle cx="{cx}" cy="500" r="25" fill="{iris}"/><circle cx="{cx}" cy="502" r="12" fill="#1E1A24"/>'
                    f'<circle cx="{cx+9}" cy="490" r="7" fill="#FFFFFF"/>'
                    f'<path d="M{cx-38} 478 Q{cx} 448 {cx+38} 478" stroke="#2A2230" stroke-width="7" fill="none" stroke-linecap="round"/>')
        return out
    if kind == 'closed':
        return ''.join(f'<path d="M{cx-34} 500 Q{cx} 518 {cx+34} 500" stroke="#2A2230" stroke-width="7" fill="none" stroke-linecap="round"/>'
                       for cx in (430, 570))
    # happy: upturned arcs with a little shine
    return ''.join(f'<path d="M{cx-34} 506 Q{cx} 466 {cx+34} 506" stroke="#2A2230" stroke-width="8" fill="none" stroke-linecap="round"/>'
                   for cx in (430, 570))

def brows(kind, hair):
    if kind == 'neutral':
        d = ['M392 432 Q430 416 466 430', 'M534 430 Q570 416 608 432']
    elif kind == 'angry':
        d = ['M392 418 L468 442', 'M532 442 L608 418']
    else:  # raised
        d = ['M392 420 Q430 398 466 416', 'M534 416 Q570 398 608 420']
    return ''.join(f'<path d="{x}" stroke="{hair}" stroke-width="13" fill="none" stroke-linecap="round"/>' for x in d)

def mouth(kind, lips):
    dark = '#6E2F3A'
    return {
        'neutral': f'<path d="M468 582 Q500 596 532 582" stroke="{lips}" stroke-width="8" fill="none" stroke-linecap="round"/>',
        'open': f'<ellipse cx="500" cy="588" rx="24" ry="18" fill="{dark}"/><ellipse cx="500" cy="598" rx="14" ry="7" fill="#E8838E"/>',
        'smile': f'<path d="M456 574 Q500 614 544 574" stroke="{lips}" stroke-width="9" fill="none" stroke-linecap="round"/>',
        'smile_open': f'<path d="M454 574 Q500 632 546 574 Z" fill="{dark}"/><path d="M474 604 Q500 618 526 604 Q500 596 474 604Z" fill="#E8838E"/>',
        'angry': f'<path d="M466 596 Q500 576 534 596" stroke="{lips}" stroke-width="9" fill="none" stroke-linecap="round"/>',
        'angry_open': f'<path d="M462 600 Q500 566 538 600 Z" fill="{dark}"/>',
    }[kind]

CHARACTERS = {
    'mira': dict(skin='#F6D2B8', shade='#E9B79B', hair='#5B3A6E', hairLight='#7B5592', iris='#3D6B8C',
                 lips='#C9656B', coat='#2F8F8A', coatDark='#24706C', top='#F4EBD9', skirt='#3B4A6B', shoes='#5A2E3A', long=True),
    'theo': dict(skin='#D9A47E', shade='#C48B66', hair='#2B2A33', hairLight='#44424F', iris='#5A3B22',
                 lips='#A85A55', coat='#E0A33A', coatDark='#C0862A', top='#F2F2F2', skirt='#3A3F4F', shoes='#2A2424', long=False),
}

def parts(c):
    p = {}
    if c['long']:
        p['hair_back'] = ((300, 250, 400, 720), (f'<path d="M336 430 Q318 262 500 258 Q682 262 664 430 Q676 640 700 820 Q706 900 650 930 Q620 890 600 910 Q560 950 520 920 L480 920 Q440 950 400 910 Q380 890 350 930 Q294 900 300 820 Q324 640 336 430 Z" fill="{c["hair"]}"/>'
             f'<path d="M650 560 Q668 720 660 880" stroke="{c["hairLight"]}" stroke-width="10" fill="none" stroke-linecap="round" opacity="0.7"/>'))
    else:
        p['hair_back'] = ((340, 265, 320, 260), f'<path d="M352 440 Q340 280 500 272 Q660 280 648 440 L640 510 L360 510 Z" fill="{c["hair"]}"/>')
    if c['long']:
        p['legs'] = ((330, 1500, 340, 1170), (
            f'<rect x="420" y="1900" width="60" height="660" rx="24" fill="{c["skin"]}"/><rect x="520" y="1900" width="60" height="660" rx="24" fill="{c["skin"]}"/>'
            f'<path d="M352 1520 L648 1520 L668 1990 Q500 2030 332 1990 Z" fill="{c["skirt"]}"/>'
            f'<path d="M404 2560 Q410 2530 450 2530 L490 2540 L492 2640 L386 2640 Q380 2590 404 2560 Z" fill="{c["shoes"]}"/>'
            f'<path d="M596 2560 Q590 2530 550 2530 L510 2540 L508 2640 L614 2640 Q620 2590 596 2560 Z" fill="{c["shoes"]}"/>'))
    else:
        p['legs'] = ((330, 1500, 340, 1170), (
            f'<path d="M346 1520 L654 1520 L630 2570 L516 2570 L500 1760 L484 2570 L370 2570 Z" fill="{c["skirt"]}"/>'
            f'<path d="M360 2560 L488 2560 L492 2640 L344 2640 Q340 2590 360 2560 Z" fill="{c["shoes"]}"/>'
            f'<path d="M640 2560 L512 2560 L508 2640 L656 2640 Q660 2590 640 2560 Z" fill="{c["shoes"]}"/>'))
    p['body'] = ((300, 620, 400, 1020), (
        f'<rect x="462" y="620" width="76" height="140" rx="30" fill="{c["shade"]}"/>'
        f'<path d="M322 790 Q330 730 420 718 L580 718 Q670 730 678 790 L650 1640 Q500 1660 350 1640 Z" fill="{c["coat"]}"/>'
        f'<path d="M440 718 L500 860 L560 718 Z" fill="{c["top"]}"/>'
        f'<path d="M440 718 L500 860 L470 1630 L420 1625 L430 800 Z" fill="{c["coatDark"]}" opacity="0.55"/>'
        f'<path d="M560 718 L500 860 L530 1630 L580 1625 L570 800 Z" fill="{c["coatDark"]}" opacity="0.55"/>'
        f'<circle cx="500" cy="980" r="9" fill="{c["coatDark"]}"/><circle cx="500" cy="1080" r="9" fill="{c["coatDark"]}"/>'))
    for side, sx in (('arm_l', -1), ('arm_r', 1)):
        x0 = 500 + sx * 168
        x1 = 500 + sx * 200
        bx = min(x0, x1) - 60
        p[side] = ((bx, 740, 140, 700), (
            f'<path d="M{x0-46} 790 Q{x0} 740 {x0+46} 790 L{x1+40} 1330 Q{x1} 1360 {x1-40} 1330 Z" fill="{c["coat"]}"/>'
            f'<path d="M{x0 + sx*30} 800 L{x1 + sx*36} 1320" stroke="{c["coatDark"]}" stroke-width="10" opacity="0.5"/>'
            f'<ellipse cx="{x1}" cy="1372" rx="34" ry="44" fill="{c["skin"]}"/>'))
    p['head'] = ((330, 280, 340, 400), (
        f'<ellipse cx="352" cy="500" rx="26" ry="40" fill="{c["skin"]}"/><ellipse cx="648" cy="500" rx="26" ry="40" fill="{c["skin"]}"/>'
        f'<path d="M350 430 Q350 290 500 290 Q650 290 650 430 Q650 600 500 668 Q350 600 350 430 Z" fill="{c["skin"]}"/>'
        f'<path d="M494 520 Q488 548 506 552" stroke="{c["shade"]}" stroke-width="7" fill="none" stroke-linecap="round"/>'))
    p['blush'] = ((360, 520, 280, 60), f'<ellipse cx="410" cy="550" rx="36" ry="18" fill="#F08A94" opacity="0.55"/><ellipse cx="590" cy="550" rx="36" ry="18" fill="#F08A94" opacity="0.55"/>')
    for k in ('open', 'closed', 'happy'):
        p['eyes_' + k] = ((380, 440, 240, 100), eyes(k, c['iris']))
    for k in ('neutral', 'angry', 'raised'):
        p['brows_' + k] = ((376, 390, 248, 70), brows(k, c['hair']))
    for k in ('neutral', 'open', 'smile', 'smile_open', 'angry', 'angry_open'):
        p['mouth_' + k] = ((440, 550, 120, 90), mouth(k, c['lips']))
    if c['long']:
        p['hair_front'] = ((330, 250, 340, 260), (
            f'<path d="M340 480 Q326 256 500 254 Q674 256 662 480 Q640 400 580 360 Q540 420 440 410 Q470 390 480 360 Q420 400 340 480 Z" fill="{c["hair"]}"/>'
            f'<path d="M420 300 Q500 276 590 300" stroke="{c["hairLight"]}" stroke-width="14" fill="none" stroke-linecap="round"/>'))
    else:
        p['hair_front'] = ((330, 255, 340, 210), (
            f'<path d="M344 440 Q336 262 500 262 Q664 262 656 440 Q640 372 600 360 Q560 392 500 370 Q440 396 400 364 Q360 380 344 440 Z" fill="{c["hair"]}"/>'
            f'<path d="M430 296 Q500 278 580 300" stroke="{c["hairLight"]}" stroke-width="12" fill="none" stroke-linecap="round"/>'))
    return p

def svg(box, body):
    x, y, w, h = box
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x} {y} {w} {h}">'
            f'{body}</svg>\n')

def render(svg_path, png_path, width=None, height=None):
    args = ['rsvg-convert', svg_path, '-o', png_path]
    if width: args += ['-w', str(width)]
    if height: args += ['-h', str(height)]
    subprocess.run(args, check=True)

# Skeleton space: pixels, y up, x = 0 on the middle line, y = 0 at the bottom edge of the canvas (the feet).
# The root is drawn at 0.6 so that a whole figure fits the stage at the animated-character scale.
ROOT_SCALE = 0.6
BONES = [
    {'name': 'root', 'scaleX': ROOT_SCALE, 'scaleY': ROOT_SCALE},
    {'name': 'body', 'parent': 'root', 'x': 0, 'y': 1100},
    {'name': 'head', 'parent': 'body', 'x': 0, 'y': 870},
    {'name': 'arm_l', 'parent': 'body', 'x': -168, 'y': 840},
    {'name': 'arm_r', 'parent': 'body', 'x': 168, 'y': 840},
]
# Setup positions of the bones in skeleton space, before the root's scale.
BONE_AT = {'root': (0, 0), 'body': (0, 1100), 'head': (0, 1970), 'arm_l': (-168, 1940), 'arm_r': (168, 1940)}
SLOTS = [  # slot, bone, setup part
    ('legs', 'root', 'legs'), ('hair_back', 'head', 'hair_back'), ('arm_l', 'arm_l', 'arm_l'), ('arm_r', 'arm_r', 'arm_r'),
    ('body', 'body', 'body'), ('head', 'head', 'head'), ('blush', 'head', None), ('eyes', 'head', 'eyes_open'),
    ('brows', 'head', 'brows_neutral'), ('mouth', 'head', 'mouth_neutral'), ('hair_front', 'head', 'hair_front'),
]
FACE_SLOT = {'blush': 'blush', 'eyes': 'eyes', 'brows': 'brows', 'mouth': 'mouth'}

def idle(duration=4.0, tilt=0.0):
    return {
        'body': {'scale': [{'time': 0, 'x': 1, 'y': 1}, {'time': duration / 2, 'x': 1.004, 'y': 1.014}, {'time': duration, 'x': 1, 'y': 1}]},
        'head': {'rotate': [{'time': 0, 'angle': tilt}, {'time': duration * 0.3, 'angle': tilt + 1.6}, {'time': duration * 0.7, 'angle': tilt - 1.2},
                            {'time': duration, 'angle': tilt}],
                 'translate': [{'time': 0, 'x': 0, 'y': 0}, {'time': duration / 2, 'x': 0, 'y': 6}, {'time': duration, 'x': 0, 'y': 0}]},
        'arm_l': {'rotate': [{'time': 0, 'angle': 0}, {'time': duration / 2, 'angle': -1.8}, {'time': duration, 'angle': 0}]},
        'arm_r': {'rotate': [{'time': 0, 'angle': 0}, {'time': duration / 2, 'angle': 1.8}, {'time': duration, 'angle': 0}]},
    }

def talk(a, b, duration=4.0, step=0.16):
    keys, t, i = [], 0.0, 0
    pattern = [a, b, a, b, b, a, b, a, a, b]
    while t < duration - 1e-6:
        keys.append({'time': round(t, 3), 'name': pattern[i % len(pattern)]})
        t += step * (1.0 + 0.35 * ((i * 7) % 3 - 1))
        i += 1
    return keys

def face_anim(name, face):
    eyes_k, brows_k, mouth_k, mouth_open_k, blush, tilt = face
    blink = [{'time': 0, 'name': f'{name}/eyes_{eyes_k}'}]
    if eyes_k == 'open':
        blink += [{'time': 3.55, 'name': f'{name}/eyes_closed'}, {'time': 3.7, 'name': f'{name}/eyes_open'}]
    slots = {'eyes': {'attachment': blink},
             'brows': {'attachment': [{'time': 0, 'name': f'{name}/brows_{brows_k}'}]},
             'mouth': {'attachment': [{'time': 0, 'name': f'{name}/mouth_{mouth_k}'}]},
             'blush': {'attachment': [{'time': 0, 'name': f'{name}/blush' if blush else ''}]}}
    quiet = {'duration': 4.0, 'bones': idle(tilt=tilt), 'slots': slots}
    speak_slots = dict(slots)
    speak_slots['mouth'] = {'attachment': talk(f'{name}/mouth_{mouth_k}', f'{name}/mouth_{mouth_open_k}')}
    speak = {'duration': 4.0, 'bones': idle(tilt=tilt), 'slots': speak_slots}
    return quiet, speak

FACES = {  # eyes, brows, mouth, open mouth, blush, head tilt
    'stay': ('open', 'neutral', 'neutral', 'open', False, 0.0),
    'love': ('happy', 'raised', 'smile', 'smile_open', True, 3.0),
    'angry': ('open', 'angry', 'angry', 'angry_open', False, -2.0),
}

def build_character(name, c):
    src = os.path.join(ROOT, 'characters', name)
    out = os.path.join(ASSETS, 'Resources', 'NpcAnimations', name)
    os.makedirs(src, exist_ok=True)
    os.makedirs(out, exist_ok=True)
    ps = parts(c)
    centres = {}
    for part, (box, body) in ps.items():
        sp = os.path.join(src, part + '.svg')
        open(sp, 'w').write(svg(box, body))
        render(sp, os.path.join(out, part + '.png'))
        x, y, w, h = box
        centres[part] = (x + w / 2 - W / 2, H - (y + h / 2))
    slots = []
    for slot, bone, setup in SLOTS:
        ref = setup or {'blush': 'blush'}.get(slot)
        cx, cy = centres[ref]
        bx, by = BONE_AT[bone]
        slots.append({'name': slot, 'bone': bone, 'attachment': f'{name}/{setup}' if setup else '',
                      'x': round(cx - bx, 1), 'y': round(cy - by, 1)})
    anims = {}
    for face, spec in FACES.items():
        quiet, speak = face_anim(name, spec)
        anims[face] = quiet
        anims[face + '_speak'] = speak
    doc = {'pixelsPerUnit': 100, 'placement': {'y': -4.95, 'z': 0}, 'bones': BONES, 'slots': slots, 'animations': anims}
    with open(os.path.join(ASSETS, 'Resources', 'NpcAnimations', name + '_anim.json'), 'w') as f:
        json.dump(doc, f, indent=1)
    return ps

def composite(ps, face, extra=''):
    eyes_k, brows_k, mouth_k = face
    order = ['legs', 'hair_back', 'arm_l', 'arm_r', 'body', 'head', 'eyes_' + eyes_k, 'brows_' + brows_k, 'mouth_' + mouth_k, 'hair_front']
    return extra + ''.join(ps[k][1] for k in order)

def main():
    made = {n: build_character(n, c) for n, c in CHARACTERS.items()}
    # Still pictures for previews and tests: the same drawings, flattened, 1500 px tall.
    fixtures = os.path.normpath(os.path.join(ASSETS, '..', 'tests', 'stage', 'fixtures'))
    stills = os.path.join(ROOT, 'stills')
    os.makedirs(stills, exist_ok=True)
    ava = dict(CHARACTERS['mira'], hair='#A8552F', hairLight='#C8744A', coat='#7A4FA0', coatDark='#5F3B80', iris='#4D7A3A')
    ava_parts = parts(ava)
    jun = dict(CHARACTERS['theo'], coat='#3F6FB5', coatDark='#2F5590', hair='#1C1B22')
    jun_parts = parts(jun)
    for fname, ps, face in (('char-ava', ava_parts, ('open', 'neutral', 'neutral')),
                            ('char-ava-smile', ava_parts, ('happy', 'raised', 'smile_open')),
                            ('char-jun', jun_parts, ('open', 'neutral', 'smile'))):
        sp = os.path.join(stills, fname + '.svg')
        open(sp, 'w').write(svg((0, 60, W, 2640), composite(ps, face)))
        render(sp, os.path.join(fixtures, fname + '.png'), height=1500)

if __name__ == '__main__':
    main()
