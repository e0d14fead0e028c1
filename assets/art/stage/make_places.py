#!/usr/bin/env python3
"""Draws the demo places used by previews and tests (tests/stage/fixtures/place-*.png) and the
stage's blood overlay (assets/Resources/Stage/blood.png), flat SVG rendered by rsvg-convert.
Places are 2200 x 1035: the stage shows them 1035 pixels tall and sways across their width."""
import os, random, subprocess

ROOT = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(ROOT, '..', '..'))
FIXTURES = os.path.normpath(os.path.join(ASSETS, '..', 'tests', 'stage', 'fixtures'))
W, H = 2200, 1035

def write(name, body, w, h, out):
    src = os.path.join(ROOT, 'places', name + '.svg')
    os.makedirs(os.path.dirname(src), exist_ok=True)
    open(src, 'w').write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n')
    subprocess.run(['rsvg-convert', src, '-o', out], check=True)

def park():
    r = random.Random(7)
    b = ('<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3B2C5E"/>'
         '<stop offset="0.55" stop-color="#C8658A"/><stop offset="1" stop-color="#F6B37A"/></linearGradient></defs>'
         f'<rect width="{W}" height="{H}" fill="url(#sky)"/>'
         '<circle cx="1500" cy="520" r="120" fill="#FFD9A0" opacity="0.9"/>')
    b += '<path d="M0 640 Q300 540 620 610 T1240 590 T1800 600 T2200 580 L2200 1035 L0 1035 Z" fill="#6B4C7A"/>'
    b += '<path d="M0 700 Q400 630 800 690 T1600 670 T2200 690 L2200 1035 L0 1035 Z" fill="#4E3A63"/>'
    for x in range(-40, W + 80, 150):
        h = r.randint(160, 260)
        y = 720 - r.randint(0, 30)
        b += f'<rect x="{x+40}" y="{y}" width="22" height="{h}" fill="#2E2238"/>'
        b += f'<circle cx="{x+51}" cy="{y-20}" r="{r.randint(70,100)}" fill="#3A5A4A"/>'
        b += f'<circle cx="{x+20}" cy="{y+20}" r="{r.randint(50,70)}" fill="#2F4C3E"/>'
        b += f'<circle cx="{x+90}" cy="{y+10}" r="{r.randint(50,70)}" fill="#365746"/>'
    b += '<rect x="0" y="840" width="2200" height="195" fill="#4C7A52"/>'
    b += '<path d="M0 1035 Q800 880 1100 860 Q1400 880 2200 1035 Z" fill="#D8B48A"/>'
    for x in (420, 1100, 1780):
        b += (f'<rect x="{x}" y="560" width="14" height="330" fill="#22202A"/><rect x="{x-16}" y="540" width="46" height="34" rx="6" fill="#22202A"/>'
              f'<circle cx="{x+7}" cy="557" r="60" fill="#FFE3A8" opacity="0.25"/><rect x="{x-8}" y="546" width="30" height="22" rx="4" fill="#FFE7B0"/>')
    b += ('<rect x="640" y="800" width="260" height="20" rx="6" fill="#7A4A32"/><rect x="640" y="770" width="260" height="16" rx="6" fill="#7A4A32"/>'
          '<rect x="660" y="820" width="14" height="60" fill="#3A2A26"/><rect x="866" y="820" width="14" height="60" fill="#3A2A26"/>')
    return b

def cafe():
    b = (f'<rect width="{W}" height="{H}" fill="#E9C9A0"/><rect y="0" width="{W}" height="90" fill="#8C5A3C"/>'
         '<rect y="760" width="2200" height="275" fill="#7A4B32"/>')
    for i in range(0, W, 110):
        b += f'<rect x="{i}" y="760" width="108" height="275" fill="{"#83543A" if (i//110)%2 else "#744630"}"/>'
    for x in (200, 900, 1600):
        b += (f'<rect x="{x}" y="170" width="420" height="360" rx="14" fill="#6A4A3A"/>'
              f'<rect x="{x+18}" y="188" width="384" height="324" rx="8" fill="#9FC7D9"/>'
              f'<circle cx="{x+300}" cy="300" r="60" fill="#F7F1D6" opacity="0.8"/>'
              f'<rect x="{x+205}" y="188" width="12" height="324" fill="#6A4A3A"/><rect x="{x+18}" y="345" width="384" height="12" fill="#6A4A3A"/>'
              f'<path d="M{x+18} 512 L{x+150} 430 L{x+260} 470 L{x+402} 400 L{x+402} 512 Z" fill="#7FA8B8"/>')
    for x in (560, 1260, 1960):
        b += (f'<line x1="{x}" y1="90" x2="{x}" y2="250" stroke="#3A2A26" stroke-width="6"/>'
              f'<path d="M{x-70} 300 Q{x} 220 {x+70} 300 Z" fill="#2F6B5E"/><circle cx="{x}" cy="310" r="22" fill="#FFE7A8"/>'
              f'<circle cx="{x}" cy="330" r="110" fill="#FFE7A8" opacity="0.15"/>')
    b += '<rect x="0" y="600" width="2200" height="40" fill="#5A3A2A"/><rect x="0" y="640" width="2200" height="140" fill="#A0674A"/>'
    for x in range(120, W, 260):
        b += (f'<rect x="{x}" y="556" width="60" height="44" rx="8" fill="#F2EDE4"/><rect x="{x+56}" y="566" width="18" height="20" rx="8" fill="none" stroke="#F2EDE4" stroke-width="6"/>'
              f'<rect x="{x+110}" y="520" width="34" height="80" rx="6" fill="#3F7A6A"/>')
    return b

def blood():
    w, h = 720, 1280
    r = random.Random(3)
    b = ('<defs><radialGradient id="v" cx="0.5" cy="0.45" r="0.75"><stop offset="0.45" stop-color="#7A0010" stop-opacity="0"/>'
         '<stop offset="0.8" stop-color="#8A0A14" stop-opacity="0.55"/><stop offset="1" stop-color="#4A0008" stop-opacity="0.92"/></radialGradient></defs>'
         f'<rect width="{w}" height="{h}" fill="url(#v)"/>')
    x = 0
    while x < w:
        dw = r.randint(24, 60)
        dl = r.randint(30, 180)
        b += f'<path d="M{x} 0 L{x+dw} 0 L{x+dw*0.7} {dl} Q{x+dw/2} {dl+26} {x+dw*0.3} {dl} Z" fill="#8E0B17" opacity="0.85"/>'
        x += dw + r.randint(10, 70)
    return b, w, h

def main():
    os.makedirs(FIXTURES, exist_ok=True)
    write('place-park', park(), W, H, os.path.join(FIXTURES, 'place-park.png'))
    write('place-cafe', cafe(), W, H, os.path.join(FIXTURES, 'place-cafe.png'))
    body, w, h = blood()
    os.makedirs(os.path.join(ASSETS, 'Resources', 'Stage'), exist_ok=True)
    write('blood', body, w, h, os.path.join(ASSETS, 'Resources', 'Stage', 'blood.png'))

if __name__ == '__main__':
    main()
