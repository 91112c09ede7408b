#!/usr/bin/env python3
"""Generates the shipped profile-series and material databases.

    python3 tools/generate_profiles.py            # writes Perfiles/*.PER and Materiales/*.BDM
    python3 tools/generate_profiles.py --check    # compares with published values, writes nothing

The section properties are computed from the nominal dimensions of each
profile, the way the published section tables are: the exact outline with
its root and toe radii (and the flange slope of IPN and UPN) is integrated
as a polygon whose arcs are cut into many short chords, which gives the area,
centroid and second moments to far better than the tables' rounding.  The
torsion constant of open rolled sections comes from the usual closed-form
expressions for rolled shapes, walls with their end corrections plus what
each web-flange junction adds with its root fillet (El Darwish and Johnston
for I sections, Roark for the corners of channels and angles); closed
sections follow Bredt.  The shear areas are those of EN 1993-1-1 (6.2.6)
for rolled and hollow sections, the leg along the load for angles, and
Cowper's for solid bars.

Where the dimensions come from: IPE, HE A, HE B and HE M from EN 10365; IPN
from DIN 1025-1; UPN from DIN 1026-1; equal (L) and unequal (L_NEW) angles
from EN 10056-1; hot-finished circular, rectangular and square hollow
sections (SHC, SHR, SHRC) from EN 10210-2; the round tubes TUBV from the
cold-formed ones of EN 10219-2; round bars (CIRC) from EN 10060; flat bars
(RECT) from EN 10058.  MIPE and MIPN are halves of IPE and IPN; IPNC, IPND,
UPNC, UPNP, UPNS and LC are the program's own pairs of profiles, and I4A2 a
fictitious series of the continuous design (see their tables below).

File layout (read by LEEPER): a names line with the keyword PERF marking the
label column and a trailing "&", its units line, a second names/units pair,
RELA lines for the names the program asks that a series answers through
another column or as zero ("0"), then one row per profile over two or three
lines.
Column units: dimensions in mm, areas cm2, moduli cm3, second moments cm4,
radii cm, weight per length kp/m (equal in number to the mass in kg/m).

Property names: h depth, b width, e web (leg, wall) thickness, e1 flange
thickness (mean thickness of a sloping flange), e2 flange thickness at the
tip, r root radius, h1 depth of the straight part of the web, A area, Iy Iz
second moments about the axes parallel to the flanges (y) and to the web
(z), Wy Wz elastic moduli (the smaller one where the axis is not one of
symmetry), ry rz radii of gyration, It torsion constant, Ay Az shear areas
for a load along y and along z, p weight per length, ez distance of the
centroid from the back of the web (channels), of the leg h (angles) or from
the flange's outer face (halves), Im In rm rn second moments and radii about
the principal axes of angles (m the major, n the minor), De et outside
diameter and wall of round sections.
"""

import math
import os
import sys

STEEL_DENSITY = 7850.0  # kg/m3
ARC_CHORDS = 400        # chords per quarter circle

# ---------------------------------------------------------------------------
# Nominal dimensions (mm).

# IPE: h, b, tw, tf, r                       (EN 10365)
IPE = {
    80: (80, 46, 3.8, 5.2, 5), 100: (100, 55, 4.1, 5.7, 7), 120: (120, 64, 4.4, 6.3, 7),
    140: (140, 73, 4.7, 6.9, 7), 160: (160, 82, 5.0, 7.4, 9), 180: (180, 91, 5.3, 8.0, 9),
    200: (200, 100, 5.6, 8.5, 12), 220: (220, 110, 5.9, 9.2, 12), 240: (240, 120, 6.2, 9.8, 15),
    270: (270, 135, 6.6, 10.2, 15), 300: (300, 150, 7.1, 10.7, 15), 330: (330, 160, 7.5, 11.5, 18),
    360: (360, 170, 8.0, 12.7, 18), 400: (400, 180, 8.6, 13.5, 21), 450: (450, 190, 9.4, 14.6, 21),
    500: (500, 200, 10.2, 16.0, 21), 550: (550, 210, 11.1, 17.2, 24), 600: (600, 220, 12.0, 19.0, 24),
}

# HE A, HE B, HE M: h, b, tw, tf, r          (EN 10365)
HEA = {
    100: (96, 100, 5.0, 8.0, 12), 120: (114, 120, 5.0, 8.0, 12), 140: (133, 140, 5.5, 8.5, 12),
    160: (152, 160, 6.0, 9.0, 15), 180: (171, 180, 6.0, 9.5, 15), 200: (190, 200, 6.5, 10.0, 18),
    220: (210, 220, 7.0, 11.0, 18), 240: (230, 240, 7.5, 12.0, 21), 260: (250, 260, 7.5, 12.5, 24),
    280: (270, 280, 8.0, 13.0, 24), 300: (290, 300, 8.5, 14.0, 27), 320: (310, 300, 9.0, 15.5, 27),
    340: (330, 300, 9.5, 16.5, 27), 360: (350, 300, 10.0, 17.5, 27), 400: (390, 300, 11.0, 19.0, 27),
    450: (440, 300, 11.5, 21.0, 27), 500: (490, 300, 12.0, 23.0, 27), 550: (540, 300, 12.5, 24.0, 27),
    600: (590, 300, 13.0, 25.0, 27), 650: (640, 300, 13.5, 26.0, 27), 700: (690, 300, 14.5, 27.0, 27),
    800: (790, 300, 15.0, 28.0, 30), 900: (890, 300, 16.0, 30.0, 30), 1000: (990, 300, 16.5, 31.0, 30),
}
HEB = {
    100: (100, 100, 6.0, 10.0, 12), 120: (120, 120, 6.5, 11.0, 12), 140: (140, 140, 7.0, 12.0, 12),
    160: (160, 160, 8.0, 13.0, 15), 180: (180, 180, 8.5, 14.0, 15), 200: (200, 200, 9.0, 15.0, 18),
    220: (220, 220, 9.5, 16.0, 18), 240: (240, 240, 10.0, 17.0, 21), 260: (260, 260, 10.0, 17.5, 24),
    280: (280, 280, 10.5, 18.0, 24), 300: (300, 300, 11.0, 19.0, 27), 320: (320, 300, 11.5, 20.5, 27),
    340: (340, 300, 12.0, 21.5, 27), 360: (360, 300, 12.5, 22.5, 27), 400: (400, 300, 13.5, 24.0, 27),
    450: (450, 300, 14.0, 26.0, 27), 500: (500, 300, 14.5, 28.0, 27), 550: (550, 300, 15.0, 29.0, 27),
    600: (600, 300, 15.5, 30.0, 27), 650: (650, 300, 16.0, 31.0, 27), 700: (700, 300, 17.0, 32.0, 27),
    800: (800, 300, 17.5, 33.0, 30), 900: (900, 300, 18.5, 35.0, 30), 1000: (1000, 300, 19.0, 36.0, 30),
}
HEM = {
    100: (120, 106, 12.0, 20.0, 12), 120: (140, 126, 12.5, 21.0, 12), 140: (160, 146, 13.0, 22.0, 12),
    160: (180, 166, 14.0, 23.0, 15), 180: (200, 186, 14.5, 24.0, 15), 200: (220, 206, 15.0, 25.0, 18),
    220: (240, 226, 15.5, 26.0, 18), 240: (270, 248, 18.0, 32.0, 21), 260: (290, 268, 18.0, 32.5, 24),
    280: (310, 288, 18.5, 33.0, 24), 300: (340, 310, 21.0, 39.0, 27), 320: (359, 309, 21.0, 40.0, 27),
    340: (377, 309, 21.0, 40.0, 27), 360: (395, 308, 21.0, 40.0, 27), 400: (432, 307, 21.0, 40.0, 27),
    450: (478, 307, 21.0, 40.0, 27), 500: (524, 306, 21.0, 40.0, 27), 550: (572, 306, 21.0, 40.0, 27),
    600: (620, 305, 21.0, 40.0, 27), 650: (668, 305, 21.0, 40.0, 27), 700: (716, 304, 21.0, 40.0, 27),
    800: (814, 303, 21.0, 40.0, 30), 900: (910, 302, 21.0, 40.0, 30), 1000: (1008, 302, 21.0, 40.0, 30),
}

# IPN: h, b, tw, tf (mean), r1 root, r2 toe; inner flange faces slope 14 %   (DIN 1025-1)
IPN = {
    80: (80, 42, 3.9, 5.9, 3.9, 2.3), 100: (100, 50, 4.5, 6.8, 4.5, 2.7),
    120: (120, 58, 5.1, 7.7, 5.1, 3.1), 140: (140, 66, 5.7, 8.6, 5.7, 3.4),
    160: (160, 74, 6.3, 9.5, 6.3, 3.8), 180: (180, 82, 6.9, 10.4, 6.9, 4.1),
    200: (200, 90, 7.5, 11.3, 7.5, 4.5), 220: (220, 98, 8.1, 12.2, 8.1, 4.9),
    240: (240, 106, 8.7, 13.1, 8.7, 5.2), 260: (260, 113, 9.4, 14.1, 9.4, 5.6),
    280: (280, 119, 10.1, 15.2, 10.1, 6.1), 300: (300, 125, 10.8, 16.2, 10.8, 6.5),
    320: (320, 131, 11.5, 17.3, 11.5, 6.9), 340: (340, 137, 12.2, 18.3, 12.2, 7.3),
    360: (360, 143, 13.0, 19.5, 13.0, 7.8), 380: (380, 149, 13.7, 20.5, 13.7, 8.2),
    400: (400, 155, 14.4, 21.6, 14.4, 8.6), 450: (450, 170, 16.2, 24.3, 16.2, 9.7),
    500: (500, 185, 18.0, 27.0, 18.0, 10.8), 550: (550, 200, 19.0, 30.0, 19.0, 11.9),
    600: (600, 215, 21.6, 32.4, 21.6, 13.0),
}

# UPN: h, b, tw, tf (mean), r1 root, r2 toe; flange slope 8 % (5 % above 300)   (DIN 1026-1)
UPN = {
    50: (50, 38, 5.0, 7.0, 7.0, 3.5), 65: (65, 42, 5.5, 7.5, 7.5, 4.0),
    80: (80, 45, 6.0, 8.0, 8.0, 4.0), 100: (100, 50, 6.0, 8.5, 8.5, 4.5),
    120: (120, 55, 7.0, 9.0, 9.0, 4.5), 140: (140, 60, 7.0, 10.0, 10.0, 5.0),
    160: (160, 65, 7.5, 10.5, 10.5, 5.5), 180: (180, 70, 8.0, 11.0, 11.0, 5.5),
    200: (200, 75, 8.5, 11.5, 11.5, 6.0), 220: (220, 80, 9.0, 12.5, 12.5, 6.5),
    240: (240, 85, 9.5, 13.0, 13.0, 6.5), 260: (260, 90, 10.0, 14.0, 14.0, 7.0),
    280: (280, 95, 10.0, 15.0, 15.0, 7.5), 300: (300, 100, 10.0, 16.0, 16.0, 8.0),
    320: (320, 100, 14.0, 17.5, 17.5, 8.75), 350: (350, 100, 14.0, 16.0, 16.0, 8.0),
    380: (380, 102, 13.5, 16.0, 16.0, 8.0), 400: (400, 110, 14.0, 18.0, 18.0, 9.0),
}

# Equal angles: leg a, thickness t, root radius r1 (toe radius r1 / 2)   (EN 10056-1)
L = [
    (20, 3, 3.5), (25, 3, 3.5), (25, 4, 3.5), (30, 3, 5), (30, 4, 5), (35, 4, 5), (40, 4, 6),
    (40, 5, 6), (45, 5, 7), (50, 4, 7), (50, 5, 7), (50, 6, 7), (60, 5, 8), (60, 6, 8), (60, 8, 8),
    (65, 7, 9), (70, 6, 9), (70, 7, 9), (75, 6, 9), (75, 8, 9), (80, 8, 10), (80, 10, 10),
    (90, 7, 11), (90, 8, 11), (90, 9, 11), (90, 10, 11), (100, 8, 12), (100, 10, 12), (100, 12, 12),
    (120, 10, 13), (120, 12, 13), (130, 12, 14), (150, 10, 16), (150, 12, 16), (150, 15, 16),
    (160, 15, 17), (180, 16, 18), (180, 18, 18), (200, 16, 18), (200, 18, 18), (200, 20, 18),
    (200, 24, 18), (250, 25, 18), (250, 28, 18),
]

# Hot-finished circular hollow sections: outside diameter D, wall t   (EN 10210-2)
SHC = [
    (21.3, 2.6), (26.9, 2.6), (33.7, 3.2), (42.4, 3.2), (48.3, 3.2), (48.3, 4), (60.3, 3.2),
    (60.3, 4), (76.1, 3.2), (76.1, 4), (88.9, 3.2), (88.9, 4), (88.9, 5), (114.3, 3.6), (114.3, 4),
    (114.3, 5), (114.3, 6.3), (139.7, 4), (139.7, 5), (139.7, 6.3), (168.3, 4), (168.3, 5),
    (168.3, 6.3), (168.3, 8), (193.7, 5), (193.7, 6.3), (193.7, 8), (219.1, 5), (219.1, 6.3),
    (219.1, 8), (219.1, 10), (244.5, 6.3), (244.5, 8), (244.5, 10), (273, 6.3), (273, 8), (273, 10),
    (323.9, 8), (323.9, 10), (323.9, 12.5), (355.6, 8), (355.6, 10), (355.6, 12.5), (406.4, 10),
    (406.4, 12.5), (457, 10), (457, 12.5), (508, 12.5),
]

# Hot-finished rectangular hollow sections: h, b, wall t; outside corner
# radius 1.5 t, inside t   (EN 10210-2)
SHR = [
    (50, 30, 3.2), (50, 30, 4), (60, 40, 3.2), (60, 40, 4), (80, 40, 4), (80, 40, 5), (90, 50, 4),
    (90, 50, 5), (100, 50, 4), (100, 50, 5), (100, 50, 6.3), (100, 60, 5), (100, 60, 6.3),
    (120, 60, 5), (120, 60, 6.3), (120, 80, 5), (120, 80, 6.3), (140, 80, 5), (140, 80, 6.3),
    (150, 100, 5), (150, 100, 6.3), (150, 100, 8), (160, 80, 5), (160, 80, 6.3), (160, 80, 8),
    (180, 100, 6.3), (180, 100, 8), (200, 100, 6.3), (200, 100, 8), (200, 100, 10), (200, 120, 8),
    (200, 120, 10), (250, 150, 8), (250, 150, 10), (260, 180, 10), (300, 200, 10), (300, 200, 12.5),
    (400, 200, 10), (400, 200, 12.5), (450, 250, 12.5), (500, 300, 12.5),
]

# Hot-finished square hollow sections: side b, wall t; corner radii as for
# the rectangular ones   (EN 10210-2)
SHRC = [
    (40, 3.2), (40, 4), (50, 3.2), (50, 4), (50, 5), (60, 3.2), (60, 4), (60, 5), (70, 4), (70, 5),
    (80, 4), (80, 5), (80, 6.3), (90, 4), (90, 5), (90, 6.3), (100, 4), (100, 5), (100, 6.3),
    (100, 8), (100, 10), (120, 5), (120, 6.3), (120, 8), (120, 10), (140, 5), (140, 6.3), (140, 8),
    (140, 10), (150, 5), (150, 6.3), (150, 8), (150, 10), (160, 6.3), (160, 8), (160, 10),
    (180, 6.3), (180, 8), (180, 10), (200, 6.3), (200, 8), (200, 10), (200, 12.5), (250, 8),
    (250, 10), (250, 12.5), (300, 10), (300, 12.5), (350, 12.5), (400, 12.5),
]

# Round tubes whose wall grows with the diameter, one wall per diameter: 2 mm
# up to an area of 4.9 cm2, then 3, 4, 5, 6 and 8 mm past 9.14, 14.9, 36.6
# and 48.3 cm2, the walls that the continuous design of the tube family
# assumes for those areas.  Outside diameter D and wall t of the cold-formed
# circular hollow sections   (EN 10219-2)
TUBV = [
    (21.3, 2), (26.9, 2), (33.7, 2), (42.4, 2), (48.3, 2), (60.3, 2), (76.1, 2), (88.9, 3),
    (101.6, 4), (114.3, 4), (139.7, 5), (168.3, 5), (193.7, 5), (219.1, 5), (244.5, 6), (273, 8),
    (323.9, 8), (355.6, 8), (406.4, 8), (457, 8), (508, 8),
]
TUBV_WALLS = ((4.9001, 2), (9.1401, 3), (14.9001, 4), (36.6001, 5), (48.3001, 6), (math.inf, 8))

# Hot-rolled round bars: diameter d   (EN 10060)
CIRC = [10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 90, 100,
        110, 120, 130, 140, 150]

# Hot-rolled flat bars: width (the depth h of the section) and thickness
# (its width b)   (EN 10058)
RECT = [
    (20, 5), (20, 10), (25, 5), (25, 10), (30, 5), (30, 10), (30, 15), (40, 5), (40, 10), (40, 15),
    (40, 20), (50, 5), (50, 10), (50, 15), (50, 20), (50, 25), (60, 10), (60, 15), (60, 20),
    (60, 30), (70, 10), (70, 20), (80, 10), (80, 15), (80, 20), (80, 30), (80, 40), (90, 10),
    (90, 20), (100, 10), (100, 15), (100, 20), (100, 30), (100, 40), (100, 50), (120, 10),
    (120, 15), (120, 20), (120, 30), (120, 40), (150, 10), (150, 15), (150, 20), (150, 30),
    (150, 40), (150, 50),
]

# Unequal angles: long leg h, short leg b, thickness t, root radius r1 (toe
# radius r1 / 2)   (EN 10056-1)
L_NEW = [
    (30, 20, 3, 4), (30, 20, 4, 4), (40, 20, 4, 4), (40, 25, 4, 4), (45, 30, 4, 4.5), (50, 30, 5, 5),
    (60, 30, 5, 5), (60, 40, 5, 6), (60, 40, 6, 6), (65, 50, 5, 6), (70, 50, 6, 7), (75, 50, 6, 7),
    (75, 50, 8, 7), (80, 40, 6, 7), (80, 40, 8, 7), (80, 60, 7, 8), (100, 50, 6, 8), (100, 50, 8, 8),
    (100, 65, 7, 10), (100, 65, 8, 10), (100, 65, 10, 10), (100, 75, 8, 10), (100, 75, 10, 10),
    (100, 75, 12, 10), (120, 80, 8, 11), (120, 80, 10, 11), (120, 80, 12, 11), (125, 75, 8, 11),
    (125, 75, 10, 11), (125, 75, 12, 11), (135, 65, 8, 11), (135, 65, 10, 11), (150, 75, 9, 11),
    (150, 75, 10, 11), (150, 75, 12, 11), (150, 75, 15, 11), (150, 90, 10, 12), (150, 90, 12, 12),
    (150, 90, 15, 12), (150, 100, 10, 12), (150, 100, 12, 12), (200, 100, 10, 15),
    (200, 100, 12, 15), (200, 100, 15, 15), (200, 150, 12, 15), (200, 150, 15, 15),
]

# The program's own series of two profiles, from the profiles above:
# IPNC  two IPN side by side, flange tips touching, welded into a box
# IPND  the same two IPN joined at intervals only: an open section
# UPNC  two UPN, flange tips touching, welded into a box
# UPNP  two UPN back to back, UPNP_GAP apart for the gusset plates
# UPNS  two UPN back to back, webs welded together
# LC    two equal angles welded into a square box, the toe of each against
#       the leg of the other (side a + t), in the thicknesses of the
#       continuous design of the family
# Each row carries the dimensions of one of its two profiles but the width b,
# which is that of the pair (the lever of the bending stresses about z and
# the box the drawing shows), save for IPNC: its drawing places two IPN of
# the row's width side by side.  LC gives the side of its box as h and b.
UPNP_GAP = 10.0
LC_THICKNESSES = (4, 5, 6, 8, 10, 12, 15, 16, 18)

# I4A2: the continuous design's law Iy = Iz = 4 A^2 and Wy = Wz = A (cm),
# tabulated by area (cm2).  What the law leaves open (the torsion constant,
# the shear areas, the diameter and wall that the stresses and the drawing
# need) is that of the round tube with this area and second moment: a thin
# tube, D / t about 100.
I4A2 = [1, 1.5, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50, 60, 80, 100, 120, 150, 200,
        250, 300, 400, 500]

# Published values (section tables) used by --check: A Ay Az cm2, Iy Iz Im In
# It cm4, Wy Wz cm3.  The pairs of profiles are checked against the values
# that the published ones of their profile give by the parallel-axis rule
# (IPN 200: A 33.4, Iy 2140, Iz 117, b 9.0; UPN 200: A 32.2, Iy 1910, Iz 148,
# ez 2.01, b 7.5; L 100.10: A 19.2, Iy 177, Im 280, ez 2.82).
PUBLISHED = {
    ("IPE", 80): dict(A=7.64, Iy=80.1, Wy=20.0, Iz=8.49, It=0.70, Az=3.58),
    ("IPE", 200): dict(A=28.5, Iy=1943, Wy=194, Iz=142, It=6.98, Az=14.0),
    ("IPE", 300): dict(A=53.8, Iy=8356, Wy=557, Iz=604, It=20.1, Az=25.7),
    ("IPE", 400): dict(A=84.5, Iy=23130, Wy=1156, Iz=1318, It=51.1),
    ("IPE", 600): dict(A=156, Iy=92080, Wy=3069, Iz=3387, It=165),
    ("HEA", 100): dict(A=21.2, Iy=349, Wy=72.8, Iz=134, It=5.24),
    ("HEA", 200): dict(A=53.8, Iy=3692, Wy=389, Iz=1336, It=21.0, Az=18.1),
    ("HEA", 300): dict(A=112.5, Iy=18260, Wy=1260, Iz=6310, It=85.2),
    ("HEA", 500): dict(A=197.5, Iy=86970, Wy=3550, Iz=10370, It=309),
    ("HEA", 1000): dict(A=346.8, Iy=553800, Wy=11190, Iz=14000, It=822),
    ("HEB", 100): dict(A=26.0, Iy=450, Wy=89.9, Iz=167, It=9.25),
    ("HEB", 200): dict(A=78.1, Iy=5696, Wy=570, Iz=2003, It=59.3, Az=24.8),
    ("HEB", 300): dict(A=149.1, Iy=25170, Wy=1678, Iz=8563, It=185),
    ("HEB", 500): dict(A=238.6, Iy=107200, Wy=4287, Iz=12620, It=538),
    ("HEB", 1000): dict(A=400.0, Iy=644700, Wy=12890, Iz=16280, It=1254),
    ("HEM", 100): dict(A=53.2, Iy=1143, Wy=190, Iz=399, It=68.2),
    ("HEM", 200): dict(A=131.3, Iy=10640, Wy=967, Iz=3651, It=259),
    ("HEM", 300): dict(A=303.1, Iy=59200, Wy=3482, Iz=19400, It=1408),
    ("HEM", 500): dict(A=344.3, Iy=161900, Wy=6180, Iz=19150, It=1539),
    ("IPN", 100): dict(A=10.6, Iy=171, Wy=34.2, Iz=12.2, It=1.60),
    ("IPN", 200): dict(A=33.4, Iy=2140, Wy=214, Iz=117, It=13.5),
    ("IPN", 300): dict(A=69.0, Iy=9800, Wy=653, Iz=451, It=56.8),
    ("IPN", 400): dict(A=118, Iy=29210, Wy=1460, Iz=1160, It=170),
    ("UPN", 50): dict(A=7.12, Iy=26.4, Iz=9.12, It=1.12),
    ("UPN", 65): dict(A=9.03, Iy=57.5, Iz=14.1, It=1.61),
    ("UPN", 80): dict(A=11.0, Iy=106, Wy=26.5, Iz=19.4, It=2.16),
    ("UPN", 120): dict(A=17.0, Iy=364, Iz=43.2, It=4.15),
    ("UPN", 160): dict(A=24.0, Iy=925, Iz=85.3, It=7.39),
    ("UPN", 100): dict(A=13.5, Iy=206, Wy=41.2, Iz=29.3, It=2.81),
    ("UPN", 200): dict(A=32.2, Iy=1910, Wy=191, Iz=148, It=11.9),
    ("UPN", 300): dict(A=58.8, Iy=8030, Wy=535, Iz=495, It=37.4),
    ("L", "100.10"): dict(A=19.2, Iy=177, Wy=24.6, In=73.0, Im=280),
    ("L", "50.5"): dict(A=4.80, Iy=11.0, Wy=3.05),
    ("L", "200.20"): dict(A=76.3, Iy=2851, Wy=199),
    ("SHC", "114.3x5"): dict(A=17.2, Iy=257, Wy=45.0, It=514),
    ("SHC", "219.1x8"): dict(A=53.1, Iy=2960, Wy=270, It=5919),
    ("SHR", "100x50x5"): dict(A=13.6, Iy=167, Iz=54.3),
    ("SHR", "200x100x8"): dict(A=44.8, Iy=2234, Iz=739),
    ("SHRC", "100x100x5"): dict(A=18.7, Iy=279, Wy=55.9),
    ("SHRC", "150x150x6.3"): dict(A=35.8, Iy=1220, Wy=163),
    ("SHRC", "200x200x10"): dict(A=74.9, Iy=4470, Wy=447),
    ("TUBV", "88.9x3"): dict(A=8.10, Iy=74.8, Wy=16.8, It=150),
    ("TUBV", "168.3x5"): dict(A=25.7, Iy=856, Wy=102, It=1710),
    ("CIRC", "50"): dict(A=19.6, Iy=30.7, Wy=12.3, It=61.4),
    ("RECT", "100x10"): dict(A=10.0, Iy=83.3, Wy=16.7, Iz=0.833, It=3.12),
    ("L_NEW", "40.25.4"): dict(A=2.46, Iy=3.89, Iz=1.16, Im=4.35, In=0.700),
    ("L_NEW", "100.75.8"): dict(A=13.5, Iy=133, Iz=64.1, Im=162, In=34.6),
    ("L_NEW", "150.90.10"): dict(A=23.2, Iy=533, Iz=146, Im=591, In=88.3),
    ("L_NEW", "200.100.10"): dict(A=29.2, Iy=1220, Iz=210, Im=1290, In=135),
    ("IPNC", 200): dict(A=66.8, Iy=4280, Iz=1587),
    ("IPND", 200): dict(A=66.8, Iy=4280, Iz=1587),
    ("UPNC", 200): dict(A=64.4, Iy=3820, Iz=2237),
    ("UPNP", 200): dict(A=64.4, Iy=3820, Iz=702),
    ("UPNS", 200): dict(A=64.4, Iy=3820, Iz=556),
    ("LC", "100.10"): dict(A=38.4, Iy=630, Im=700, In=560),
    ("I4A2", 10): dict(A=10, Iy=400, Wy=10),
}

# ---------------------------------------------------------------------------
# Outline of a section: a closed polygon given by corners, each with the
# radius of the arc that rounds it (0 for a sharp corner).


def rounded_polygon(corners):
    """Points of the outline: every corner of radius r > 0 becomes an arc
    tangent to its two edges."""
    pts = []
    n = len(corners)
    for i, (x, y, r) in enumerate(corners):
        if r <= 0:
            pts.append((x, y))
            continue
        ax, ay, _ = corners[i - 1]
        bx, by, _ = corners[(i + 1) % n]
        u1 = unit(ax - x, ay - y)
        u2 = unit(bx - x, by - y)
        cos_t = max(-1.0, min(1.0, u1[0] * u2[0] + u1[1] * u2[1]))
        theta = math.acos(cos_t)
        d = r / math.tan(theta / 2)
        t1 = (x + u1[0] * d, y + u1[1] * d)
        t2 = (x + u2[0] * d, y + u2[1] * d)
        bis = unit(u1[0] + u2[0], u1[1] + u2[1])
        c = (x + bis[0] * r / math.sin(theta / 2), y + bis[1] * r / math.sin(theta / 2))
        a1 = math.atan2(t1[1] - c[1], t1[0] - c[0])
        a2 = math.atan2(t2[1] - c[1], t2[0] - c[0])
        delta = (a2 - a1 + math.pi) % (2 * math.pi) - math.pi
        steps = max(8, int(abs(delta) / (math.pi / 2) * ARC_CHORDS))
        for k in range(steps + 1):
            a = a1 + delta * k / steps
            pts.append((c[0] + r * math.cos(a), c[1] + r * math.sin(a)))
    return pts


def unit(x, y):
    n = math.hypot(x, y)
    return (x / n, y / n)


def polygon_moments(pts):
    """Area, first moments and second moments about the origin (y horizontal,
    z vertical): A, Sy = int z, Sz = int y, Iyy = int z^2, Izz = int y^2, Iyz."""
    a = sy = sz = iyy = izz = iyz = 0.0
    n = len(pts)
    for i in range(n):
        y0, z0 = pts[i]
        y1, z1 = pts[(i + 1) % n]
        c = y0 * z1 - y1 * z0
        a += c / 2
        sz += (y0 + y1) * c / 6
        sy += (z0 + z1) * c / 6
        izz += (y0 * y0 + y0 * y1 + y1 * y1) * c / 12
        iyy += (z0 * z0 + z0 * z1 + z1 * z1) * c / 12
        iyz += (y0 * z1 + 2 * y0 * z0 + 2 * y1 * z1 + y1 * z0) * c / 24
    return a, sy, sz, iyy, izz, iyz


def section(*polygons):
    """Centroidal properties of the union of disjoint outlines (each a list
    of corners, counter-clockwise)."""
    tot = [0.0] * 6
    for corners in polygons:
        m = polygon_moments(rounded_polygon(corners))
        tot = [t + v for t, v in zip(tot, m)]
    a, sy, sz, iyy, izz, iyz = tot
    yc, zc = sz / a, sy / a
    return dict(A=a, yc=yc, zc=zc, Iy=iyy - a * zc * zc, Iz=izz - a * yc * yc, Iyz=iyz - a * yc * zc)


# ---------------------------------------------------------------------------
# Shapes.


def i_outline(h, b, tw, tf, r):
    """I section with parallel flanges, centred on the origin."""
    hh, bb, ww = h / 2, b / 2, tw / 2
    return [(-bb, -hh, 0), (bb, -hh, 0), (bb, -hh + tf, 0), (ww, -hh + tf, r), (ww, hh - tf, r),
            (bb, hh - tf, 0), (bb, hh, 0), (-bb, hh, 0), (-bb, hh - tf, 0), (-ww, hh - tf, r),
            (-ww, -hh + tf, r), (-bb, -hh + tf, 0)]


def sloped_flange(tf, outstand, slope, from_tip):
    """Thickness at the web face and at the tip of a flange whose nominal
    thickness tf is measured at from_tip from its tip (b/4 for IPN, b/2 for
    UPN)."""
    at = outstand - from_tip  # distance of the measuring point from the web face
    return tf + slope * at, tf - slope * from_tip


def ipn_outline(h, b, tw, tf, r1, r2):
    hh, bb, ww = h / 2, b / 2, tw / 2
    t_web, t_tip = ipn_flange(b, tw, tf)
    return [(-bb, -hh, 0), (bb, -hh, 0), (bb, -hh + t_tip, r2), (ww, -hh + t_web, r1),
            (ww, hh - t_web, r1), (bb, hh - t_tip, r2), (bb, hh, 0), (-bb, hh, 0),
            (-bb, hh - t_tip, r2), (-ww, hh - t_web, r1), (-ww, -hh + t_web, r1), (-bb, -hh + t_tip, r2)]


IPN_SLOPE = 0.14


def ipn_flange(b, tw, tf):
    return sloped_flange(tf, (b - tw) / 2, IPN_SLOPE, b / 4)


def upn_slope(h):
    return 0.08 if h <= 300 else 0.05


def upn_flange(h, b, tw, tf):
    return sloped_flange(tf, b - tw, upn_slope(h), b / 2)


def upn_outline(h, b, tw, tf, r1, r2):
    """Channel with its web back on y = 0, flanges towards +y."""
    hh = h / 2
    t_web, t_tip = upn_flange(h, b, tw, tf)
    return [(0, -hh, 0), (b, -hh, 0), (b, -hh + t_tip, r2), (tw, -hh + t_web, r1),
            (tw, hh - t_web, r1), (b, hh - t_tip, r2), (b, hh, 0), (0, hh, 0)]


def angle_outline(h, b, t, r1):
    """Angle with the back of its leg b on z = 0 (along y) and of its leg h
    on y = 0 (along z)."""
    r2 = r1 / 2
    return [(0, 0, 0), (b, 0, 0), (b, t, r2), (t, t, r1), (t, h, r2), (0, h, 0)]


def shifted(corners, dy, dz=0.0):
    return [(y + dy, z + dz, r) for y, z, r in corners]


def mirrored(corners):
    """The outline mirrored about the z axis, still counter-clockwise."""
    return [(-y, z, r) for y, z, r in reversed(corners)]


def turned(corners, cy, cz):
    """The outline turned half a revolution about (cy, cz)."""
    return [(2 * cy - y, 2 * cz - z, r) for y, z, r in corners]


# ---------------------------------------------------------------------------
# Torsion constants.  An open section is a set of walls, each b t^3 / 3 less
# 0.105 t^4 for every end that is free or meets another wall (the Saint-Venant
# correction of a rectangle), plus what each junction of two walls adds with
# its root fillet: alpha D^4, D the diameter of the largest circle inscribed
# there (El Darwish and Johnston for T junctions; Roark for the corners of
# channels and angles).  Closed cells follow Bredt: 4 Am^2 / (integral of
# ds / t round the mid-line).

END = 0.105  # Saint-Venant correction of one end of a wall, times t^4


def it_rolled_i(h, b, tw, tf, r):
    """Torsion constant of a rolled I section (El Darwish and Johnston)."""
    j1 = b * tf ** 3 * (1 / 3 - 0.21 * tf / b * (1 - tf ** 4 / (12 * b ** 4)))
    j2 = (h - 2 * tf) * tw ** 3 / 3
    return 2 * j1 + j2 + 2 * junction(tw, tf, r)


def junction(tw, tf, r):
    """What one web-flange junction adds to the torsion constant, alpha D^4
    (El Darwish and Johnston), for a flange tf thick where it meets the web."""
    alpha = (-0.042 + 0.2204 * tw / tf + 0.1355 * r / tf - 0.0865 * r * tw / tf ** 2
             - 0.0725 * tw ** 2 / tf ** 2)
    d = ((tf + r) ** 2 + tw * (r + tw / 4)) / (2 * r + tf)
    return alpha * d ** 4


def corner(t1, t2, r):
    """What the corner of two walls t1 and t2 thick with a root fillet r adds
    to the torsion constant (Roark, L sections)."""
    thick, thin = max(t1, t2), min(t1, t2)
    alpha = thin / thick * (0.07 + 0.076 * r / thick)
    d = 2 * ((3 * r + thick + thin) - math.sqrt(2 * (2 * r + thick) * (2 * r + thin)))
    return alpha * d ** 4


def cube_integral(t0, t1, length):
    """Integral of t^3 along a flange whose thickness goes linearly from t0 to t1."""
    if abs(t0 - t1) < 1e-12:
        return length * t0 ** 3
    return length * (t0 ** 4 - t1 ** 4) / (4 * (t0 - t1))


def inverse_integral(t0, t1, length):
    """Integral of 1/t along a flange whose thickness goes linearly from t0 to t1."""
    if abs(t0 - t1) < 1e-12:
        return length / t0
    return length * math.log(t0 / t1) / (t0 - t1)


def it_tapered_i(h, tw, t_web, t_tip, outstand, r):
    """I section with four tapered outstands: the outstands, the flanges over
    the web, the web, less the free-tip reduction, plus the web-flange
    junctions (El Darwish and Johnston) at the flange thickness there."""
    j = (4 * cube_integral(t_web, t_tip, outstand) + 2 * tw * t_web ** 3) / 3 - 4 * END * t_tip ** 4
    j += (h - 2 * t_web) * tw ** 3 / 3
    return j + 2 * junction(tw, t_web, r)


def it_sloped_i(h, b, tw, tf, r1):
    """Rolled I section with sloping flanges."""
    t_web, t_tip = ipn_flange(b, tw, tf)
    return it_tapered_i(h, tw, t_web, t_tip, (b - tw) / 2, r1)


def it_channel(h, b, tw, tf, r1):
    """Channel with sloping flanges: each flange a wall whose two ends are
    corrected (the tip and the web side), the web between the flanges, and
    the two web-flange corners with their root fillets."""
    outstand = b - tw
    t_web, t_tip = upn_flange(h, b, tw, tf)
    flanges = 2 * (cube_integral(t_web, t_tip, outstand) + tw * t_web ** 3) / 3
    flanges -= 2 * END * (t_tip ** 4 + t_web ** 4)
    web = (h - 2 * t_web) * tw ** 3 / 3
    return flanges + web + 2 * corner(tw, t_web, r1)


def it_angle(h, b, t, r1):
    """Angle (Roark): the longer leg whole with both ends corrected, the other
    from the face of the first with its free end corrected, and the corner."""
    long_leg, short_leg = max(h, b), min(h, b)
    k1 = long_leg * t ** 3 * (1 / 3 - 0.21 * t / long_leg * (1 - t ** 4 / (12 * long_leg ** 4)))
    c = short_leg - t
    k2 = c * t ** 3 * (1 / 3 - END * t / c * (1 - t ** 4 / (192 * c ** 4)))
    return k1 + k2 + corner(t, t, r1)


def it_ipn_box(h, b, tw, tf):
    """Two IPN welded into a box at their flange tips: the cell between the
    webs (mid-lines b apart), closed by the inner halves of the flanges,
    plus the outer outstands as open walls."""
    outstand = (b - tw) / 2
    t_web, t_tip = ipn_flange(b, tw, tf)
    hm = h - tf
    half_flange = tw / 2 / t_web + inverse_integral(t_web, t_tip, outstand)
    closed = 4 * (b * hm) ** 2 / (2 * hm / tw + 4 * half_flange)
    return closed + 4 * (cube_integral(t_web, t_tip, outstand) / 3 - END * t_tip ** 4)


def it_upn_box(h, b, tw, tf):
    """Two UPN welded into a box at their flange tips: one cell bounded by the
    two webs and the four flanges."""
    outstand = b - tw
    t_web, t_tip = upn_flange(h, b, tw, tf)
    hm, wm = h - tf, 2 * b - tw
    flange = tw / 2 / t_web + inverse_integral(t_web, t_tip, outstand)
    return 4 * (wm * hm) ** 2 / (2 * hm / tw + 4 * flange)


def it_rhs(h, b, t, ro, ri):
    """Hollow rectangle of uniform wall (EN 10210-2)."""
    rc = (ro + ri) / 2
    hp = 2 * ((b - t) + (h - t)) - 2 * rc * (4 - math.pi)
    ah = (b - t) * (h - t) - rc * rc * (4 - math.pi)
    k = 2 * ah * t / hp
    return t ** 3 * hp / 3 + 2 * k * ah


def it_rectangle(h, b):
    """Solid rectangle (Saint-Venant, the usual series form)."""
    long_side, short_side = max(h, b), min(h, b)
    return long_side * short_side ** 3 * (
        1 / 3 - 0.21 * short_side / long_side * (1 - short_side ** 4 / (12 * long_side ** 4)))


# ---------------------------------------------------------------------------
# Shear areas.  The rolled and hollow sections take those of EN 1993-1-1
# (6.2.6), the ones the section tables publish: for a load along the web
# the web with its share of the flanges and fillets, for a load along the
# flanges the area less the web.  Angles take the leg that lies along the
# load.  Solid bars take Cowper's coefficients for Poisson's ratio 0.3
# (the code's "whole area" of a solid bar is a resistance value and would
# overstate the shear stiffness).

NU = 0.3
COWPER_CIRCLE = 6 * (1 + NU) / (7 + 6 * NU)
COWPER_RECTANGLE = 10 * (1 + NU) / (12 + 11 * NU)


def shear_i(A, h, b, tw, tf, r):
    """Rolled I section (tf the mean flange thickness)."""
    web = (h - 2 * tf) * tw
    return A - web, max(A - 2 * b * tf + (tw + 2 * r) * tf, web)


def shear_channel(A, h, b, tw, tf, r):
    web = (h - 2 * tf) * tw
    return A - web, max(A - 2 * b * tf + (tw + r) * tf, web)


def shear_tee(A, h, b, tw, tf):
    """T with its flange across y and its web along z."""
    return A - (h - tf) * tw, 0.9 * (A - b * tf)


def shear_hollow_rectangle(A, h, b):
    return A * b / (b + h), A * h / (b + h)


def shear_tube(A):
    return 2 * A / math.pi, 2 * A / math.pi


# ---------------------------------------------------------------------------
# Rows (values in the file's units).


def weight(area_mm2):
    return area_mm2 * 1e-6 * STEEL_DENSITY  # kg/m, written as kp/m


def section_row(A, Iy, Iz, to_y, to_z, It, shear, **dims):
    """The properties of a section in the file's units from mm values: the
    moduli from the distances of the extreme fibres to_y (from the y axis)
    and to_z (from the z axis), the shear areas (Ay, Az)."""
    row = dict(A=A / 100, Iy=Iy / 1e4, Wy=Iy / to_y / 1e3, ry=math.sqrt(Iy / A) / 10, Iz=Iz / 1e4,
               Wz=Iz / to_z / 1e3, rz=math.sqrt(Iz / A) / 10, It=It / 1e4, Ay=shear[0] / 100,
               Az=shear[1] / 100, p=weight(A))
    row.update(dims)
    return row


def i_row(h, b, tw, tf, r, s, it):
    A = s["A"]
    return section_row(A, s["Iy"], s["Iz"], h / 2, b / 2, it, shear_i(A, h, b, tw, tf, r),
                       h=h, b=b, e=tw, e1=tf, r=r, h1=h - 2 * tf - 2 * r)


def ipe_like(table):
    rows = []
    for size, (h, b, tw, tf, r) in table.items():
        s = section(i_outline(h, b, tw, tf, r))
        rows.append((str(size), i_row(h, b, tw, tf, r, s, it_rolled_i(h, b, tw, tf, r))))
    return rows


def web_depth_sloped(h, t_web, r1, slope):
    """Depth of the straight part of the web between the root fillets of
    sloping flanges t_web thick at the web."""
    # the root fillet meets the web level with its centre
    rise = r1 * (1 / math.cos(math.atan(slope)) - slope)
    return h - 2 * (t_web + rise)


def ipn_geometry(h, b, tw, tf, r1):
    t_web, t_tip = ipn_flange(b, tw, tf)
    return dict(h=h, b=b, e=tw, e1=tf, e2=t_tip, r=r1, h1=web_depth_sloped(h, t_web, r1, IPN_SLOPE))


def upn_geometry(h, b, tw, tf, r1):
    t_web, t_tip = upn_flange(h, b, tw, tf)
    return dict(h=h, b=b, e=tw, e1=tf, e2=t_tip, r=r1, h1=web_depth_sloped(h, t_web, r1, upn_slope(h)))


def ipn_rows():
    rows = []
    for size, (h, b, tw, tf, r1, r2) in IPN.items():
        s = section(ipn_outline(h, b, tw, tf, r1, r2))
        A = s["A"]
        rows.append((str(size), section_row(A, s["Iy"], s["Iz"], h / 2, b / 2, it_sloped_i(h, b, tw, tf, r1),
                                            shear_i(A, h, b, tw, tf, r1), **ipn_geometry(h, b, tw, tf, r1))))
    return rows


def ipn_pair_rows(welded):
    """Two IPN side by side with their flange tips touching."""
    rows = []
    for size, (h, b, tw, tf, r1, r2) in IPN.items():
        one = ipn_outline(h, b, tw, tf, r1, r2)
        s = section(shifted(one, -b / 2), shifted(one, b / 2))
        ay, az = shear_i(s["A"] / 2, h, b, tw, tf, r1)
        it = it_ipn_box(h, b, tw, tf) if welded else 2 * it_sloped_i(h, b, tw, tf, r1)
        dims = ipn_geometry(h, b, tw, tf, r1)
        if not welded:
            dims["b"] = 2 * b
        rows.append((str(size), section_row(s["A"], s["Iy"], s["Iz"], h / 2, b, it, (2 * ay, 2 * az), **dims)))
    return rows


def upn_rows():
    rows = []
    for size, (h, b, tw, tf, r1, r2) in UPN.items():
        s = section(upn_outline(h, b, tw, tf, r1, r2))
        A, yc = s["A"], s["yc"]
        rows.append((str(size), section_row(A, s["Iy"], s["Iz"], h / 2, b - yc, it_channel(h, b, tw, tf, r1),
                                            shear_channel(A, h, b, tw, tf, r1), ez=yc,
                                            **upn_geometry(h, b, tw, tf, r1))))
    return rows


def upn_pair_rows(arrangement):
    """Two UPN: "box" with their flange tips touching and welded, "gap" back
    to back UPNP_GAP apart, "welded" back to back with their webs welded."""
    rows = []
    for size, (h, b, tw, tf, r1, r2) in UPN.items():
        one = upn_outline(h, b, tw, tf, r1, r2)
        if arrangement == "box":
            s = section(shifted(one, -b), shifted(mirrored(one), b))
            to_z, it = b, it_upn_box(h, b, tw, tf)
        else:
            gap = UPNP_GAP if arrangement == "gap" else 0.0
            s = section(shifted(one, gap / 2), shifted(mirrored(one), -gap / 2))
            to_z = b + gap / 2
            if gap > 0:
                it = 2 * it_channel(h, b, tw, tf, r1)
            else:
                t_web, t_tip = upn_flange(h, b, tw, tf)
                it = it_tapered_i(h, 2 * tw, t_web, t_tip, b - tw, r1)
        ay, az = shear_channel(s["A"] / 2, h, b, tw, tf, r1)
        dims = upn_geometry(h, b, tw, tf, r1)
        dims["b"] = 2 * to_z
        rows.append((str(size), section_row(s["A"], s["Iy"], s["Iz"], h / 2, to_z, it, (2 * ay, 2 * az), **dims)))
    return rows


def angle_label(*dims):
    return ".".join("%g" % d for d in dims)


def principal(s):
    """The major and minor principal second moments of a section."""
    mean = (s["Iy"] + s["Iz"]) / 2
    half = math.hypot((s["Iy"] - s["Iz"]) / 2, s["Iyz"])
    return mean + half, mean - half


def angle_row(h, b, t, r1):
    """Angle with its long leg h along z and its leg b along y; the moduli at
    the toes; ez the distance of the centroid from the back of the leg h."""
    s = section(angle_outline(h, b, t, r1))
    A, yc, zc = s["A"], s["yc"], s["zc"]
    im, inn = principal(s)
    row = section_row(A, s["Iy"], s["Iz"], h - zc, b - yc, it_angle(h, b, t, r1), (b * t, h * t),
                      h=h, b=b, e=t, r=r1, ez=yc)
    row.update(Im=im / 1e4, rm=math.sqrt(im / A) / 10, In=inn / 1e4, rn=math.sqrt(inn / A) / 10)
    return row


def l_rows():
    return [(angle_label(a, t), angle_row(a, a, t, r1)) for a, t, r1 in L]


def l_new_rows():
    return [(angle_label(h, b, t), angle_row(h, b, t, r1)) for h, b, t, r1 in L_NEW]


def lc_rows():
    """Two equal angles welded into a square box of side a + t; y and z
    parallel to its sides, m and n its diagonals; ez half the side."""
    rows = []
    for a, t, r1 in L:
        if t not in LC_THICKNESSES:
            continue
        side = a + t
        one = angle_outline(a, a, t, r1)
        s = section(one, turned(one, side / 2, side / 2))
        A = s["A"]
        im, inn = principal(s)
        row = section_row(A, s["Iy"], s["Iz"], side / 2, side / 2, a ** 3 * t,
                          shear_hollow_rectangle(A, side, side), h=side, b=side, e=t, r=r1, ez=side / 2)
        row.update(Im=im / 1e4, rm=math.sqrt(im / A) / 10, In=inn / 1e4, rn=math.sqrt(inn / A) / 10)
        rows.append((angle_label(a, t), row))
    return rows


def tee_rows(table, sloped):
    """Half profiles: the T left by cutting an I section at mid-depth, its
    flange at the bottom; ez is the distance of the centroid from the
    flange's outer face."""
    rows = []
    for size, dims in table.items():
        if sloped:
            h, b, tw, tf, r1, r2 = dims
            t_web, t_tip = ipn_flange(b, tw, tf)
            bb, ww, ht = b / 2, tw / 2, h / 2
            outline = [(-bb, 0, 0), (bb, 0, 0), (bb, t_tip, r2), (ww, t_web, r1), (ww, ht, 0),
                       (-ww, ht, 0), (-ww, t_web, r1), (-bb, t_tip, r2)]
            it = it_sloped_i(h, b, tw, tf, r1) / 2
            h1 = web_depth_sloped(h, t_web, r1, IPN_SLOPE) / 2
            r = r1
        else:
            h, b, tw, tf, r = dims
            bb, ww, ht = b / 2, tw / 2, h / 2
            outline = [(-bb, 0, 0), (bb, 0, 0), (bb, tf, 0), (ww, tf, r), (ww, ht, 0), (-ww, ht, 0),
                       (-ww, tf, r), (-bb, tf, 0)]
            it = it_rolled_i(h, b, tw, tf, r) / 2
            h1 = ht - tf - r
        s = section(outline)
        A, zc = s["A"], s["zc"]
        row = section_row(A, s["Iy"], s["Iz"], max(zc, ht - zc), bb, it, shear_tee(A, ht, b, tw, tf),
                          h=ht, b=b, e=tw, e1=tf, r=r, h1=h1, ez=zc)
        if sloped:
            row["e2"] = t_tip
        rows.append((str(size), row))
    return rows


def tube_row(d, t):
    di = d - 2 * t
    A = math.pi * (d * d - di * di) / 4
    i = math.pi * (d ** 4 - di ** 4) / 64
    return section_row(A, i, i, d / 2, d / 2, 2 * i, shear_tube(A), De=d, et=t)


def shc_rows():
    return [("%gx%g" % (d, t), tube_row(d, t)) for d, t in SHC]


def tubv_rows():
    rows = []
    for d, t in TUBV:
        row = tube_row(d, t)
        wall = next(w for top, w in TUBV_WALLS if row["A"] <= top)
        assert wall == t, (d, t, row["A"])
        rows.append(("%gx%g" % (d, t), row))
    return rows


def circ_rows():
    """Round bars; the wall et is the radius, so that they draw as tubes
    without a bore."""
    rows = []
    for d in CIRC:
        A = math.pi * d * d / 4
        i = math.pi * d ** 4 / 64
        rows.append(("%g" % d, section_row(A, i, i, d / 2, d / 2, 2 * i, (COWPER_CIRCLE * A,) * 2,
                                           De=d, et=d / 2)))
    return rows


def rect_rows():
    rows = []
    for h, b in RECT:
        A = h * b
        rows.append(("%gx%g" % (h, b), section_row(A, b * h ** 3 / 12, h * b ** 3 / 12, h / 2, b / 2,
                                                   it_rectangle(h, b), (COWPER_RECTANGLE * A,) * 2,
                                                   h=h, b=b)))
    return rows


def rectangle(h, b, r):
    """Corners of a rectangle centred on the origin with rounded corners."""
    return [(-b / 2, -h / 2, r), (b / 2, -h / 2, r), (b / 2, h / 2, r), (-b / 2, h / 2, r)]


def hollow_rectangle_row(h, b, t):
    """Hot-finished hollow rectangle: outside corner radius 1.5 t, inside t."""
    ro, ri = 1.5 * t, 1.0 * t
    outer = section(rectangle(h, b, ro))
    inner = section(rectangle(h - 2 * t, b - 2 * t, ri))
    A = outer["A"] - inner["A"]
    return section_row(A, outer["Iy"] - inner["Iy"], outer["Iz"] - inner["Iz"], h / 2, b / 2,
                       it_rhs(h, b, t, ro, ri), shear_hollow_rectangle(A, h, b), h=h, b=b, e=t)


def shr_rows():
    return [("%gx%gx%g" % (h, b, t), hollow_rectangle_row(h, b, t)) for h, b, t in SHR]


def shrc_rows():
    return [("%gx%gx%g" % (b, b, t), hollow_rectangle_row(b, b, t)) for b, t in SHRC]


def i4a2_rows():
    """The law's A, I and W; the round tube of that area and second moment
    (De^2 + Di^2 = 16 I / A, De^2 - Di^2 = 4 A / pi) gives the rest."""
    rows = []
    for a in I4A2:
        i = 4 * a * a
        de = math.sqrt(8 * i / a + 2 * a / math.pi) * 10  # mm
        di = math.sqrt(8 * i / a - 2 * a / math.pi) * 10
        rows.append(("%g" % a, dict(A=a, Iy=i, Wy=a, ry=math.sqrt(i / a), It=2 * i, Ay=2 * a / math.pi,
                                    p=weight(a * 100), De=de, et=(de - di) / 2)))
    return rows


# ---------------------------------------------------------------------------
# Series files.

UNITS = dict(h="mm", b="mm", e="mm", e1="mm", e2="mm", r="mm", h1="mm", ez="mm", A="cm2", Ay="cm2",
             Az="cm2", Iy="cm4", Iz="cm4", It="cm4", Im="cm4", In="cm4", Wy="cm3", Wz="cm3", ry="cm",
             rz="cm", rm="cm", rn="cm", p="kp/m", De="mm", et="mm")

# The names the program asks of every series (the properties block and the
# table dialog), in its order.
ASKED = ["A", "Ay", "Az", "It", "Iy", "Iz", "Iyz", "Wx", "Wy", "Wz", "Im", "In", "b", "h", "De", "et",
         "h1", "e1", "e", "e2", "ez", "Beta"]


class Series:
    """A series file: its columns, the relations that answer other names
    through a column, and its rows.  Every name the program asks that is
    neither a column nor related is related to zero."""

    def __init__(self, name, title, geometry, properties, aliases, rows):
        self.name, self.title = name, title
        self.geometry, self.properties = geometry, properties
        columns = set(geometry) | set(properties)
        named = columns | {alias for alias, _ in aliases}
        self.relations = list(aliases) + [(n, "0") for n in ASKED if n not in named]
        assert all(target in columns or target == "0" for _, target in aliases), name
        self.rows = rows


# Sections symmetric about both axes answer the principal names through y and z.
PRINCIPAL_YZ = [("Im", "Iy"), ("In", "Iz"), ("Wm", "Wy"), ("Wn", "Wz"), ("rm", "ry"), ("rn", "rz")]
ROUND = [("Iz", "Iy"), ("Wz", "Wy"), ("rz", "ry"), ("Az", "Ay"), ("Im", "Iy"), ("In", "Iy"),
         ("Wm", "Wy"), ("Wn", "Wy"), ("rm", "ry"), ("rn", "ry"), ("h", "De"), ("b", "De")]
I_GEOMETRY = ["h", "b", "e", "e1", "r", "h1"]
IPN_GEOMETRY = ["h", "b", "e", "e1", "e2", "r", "h1"]
I_PROPERTIES = ["A", "Ay", "Az", "Iy", "Wy", "ry", "Iz", "Wz", "rz", "It", "p"]
ANGLE_GEOMETRY = ["h", "b", "e", "r", "ez"]
ANGLE_PROPERTIES = ["A", "Ay", "Az", "Iy", "Wy", "ry", "Iz", "Wz", "rz", "Im", "rm", "In", "rn", "It", "p"]
ANGLE_ALIASES = [("Wm", "0"), ("Wn", "0")]
TUBE_PROPERTIES = ["A", "Ay", "Iy", "Wy", "ry", "It", "p"]


def i_series(name, title, table):
    """A series of I sections with parallel flanges (IPE, HE)."""
    return Series(name, title, I_GEOMETRY, I_PROPERTIES, PRINCIPAL_YZ, ipe_like(table))


SERIES = [
    i_series("IPE", "Vigas IPE (EN 10365)", IPE),
    i_series("HEA", "Perfiles HE A (EN 10365)", HEA),
    i_series("HEB", "Perfiles HE B (EN 10365)", HEB),
    i_series("HEM", "Perfiles HE M (EN 10365)", HEM),
    Series("IPN", "Vigas IPN, alas con pendiente del 14 % (DIN 1025-1)",
           IPN_GEOMETRY, I_PROPERTIES, PRINCIPAL_YZ, ipn_rows()),
    Series("IPNC", "Dos IPN (DIN 1025-1) en cajon: puntas de las alas unidas con soldadura;"
           " dimensiones de un IPN", IPN_GEOMETRY, I_PROPERTIES, PRINCIPAL_YZ, ipn_pair_rows(True)),
    Series("IPND", "Dos IPN (DIN 1025-1) juntos por las puntas de las alas, unidos a trechos;"
           " b el ancho del par", IPN_GEOMETRY, I_PROPERTIES, PRINCIPAL_YZ, ipn_pair_rows(False)),
    Series("UPN", "Perfiles U, alas con pendiente del 8 % (5 % desde 320) (DIN 1026-1)",
           IPN_GEOMETRY, I_PROPERTIES[:-1] + ["ez", "p"], PRINCIPAL_YZ, upn_rows()),
    Series("UPNC", "Dos UPN (DIN 1026-1) en cajon: puntas de las alas unidas con soldadura;"
           " b el ancho del par", IPN_GEOMETRY, I_PROPERTIES, PRINCIPAL_YZ, upn_pair_rows("box")),
    Series("UPNP", "Dos UPN (DIN 1026-1) espalda con espalda, separados %g mm (cartelas);"
           " b el ancho del par" % UPNP_GAP, IPN_GEOMETRY, I_PROPERTIES, PRINCIPAL_YZ,
           upn_pair_rows("gap")),
    Series("UPNS", "Dos UPN (DIN 1026-1) espalda con espalda, almas soldadas; b el ancho del par",
           IPN_GEOMETRY, I_PROPERTIES, PRINCIPAL_YZ, upn_pair_rows("welded")),
    Series("L", "Angulares de lados iguales (EN 10056-1); etiqueta lado.espesor",
           ANGLE_GEOMETRY, ANGLE_PROPERTIES, ANGLE_ALIASES, l_rows()),
    Series("L_NEW", "Angulares de lados desiguales (EN 10056-1), lado h segun z;"
           " etiqueta h.b.espesor", ANGLE_GEOMETRY, ANGLE_PROPERTIES, ANGLE_ALIASES, l_new_rows()),
    Series("LC", "Dos angulares (EN 10056-1) en cajon de lado a + t; y, z paralelos a los lados;"
           " etiqueta a.t", ANGLE_GEOMETRY, ANGLE_PROPERTIES, ANGLE_ALIASES,
           lc_rows()),
    Series("MIPE", "Medios IPE: T de un IPE cortado a media altura; ez desde la cara exterior del ala",
           I_GEOMETRY + ["ez"], I_PROPERTIES, PRINCIPAL_YZ, tee_rows(IPE, False)),
    Series("MIPN", "Medios IPN: T de un IPN cortado a media altura; ez desde la cara exterior del ala",
           IPN_GEOMETRY + ["ez"], I_PROPERTIES, PRINCIPAL_YZ, tee_rows(IPN, True)),
    Series("SHC", "Perfiles huecos circulares acabados en caliente (EN 10210-2); etiqueta DxT",
           ["De", "et"], TUBE_PROPERTIES, ROUND + [("e", "et")], shc_rows()),
    Series("TUBV", "Tubos redondos conformados en frio (EN 10219-2), espesor creciente con el"
           " area; etiqueta DxT", ["De", "et"], TUBE_PROPERTIES,
           ROUND + [("e", "et")], tubv_rows()),
    Series("CIRC", "Redondos macizos laminados en caliente (EN 10060); et es el radio;"
           " etiqueta diametro", ["De", "et"], TUBE_PROPERTIES, ROUND, circ_rows()),
    Series("SHR", "Perfiles huecos rectangulares acabados en caliente (EN 10210-2); etiqueta HxBxT",
           ["h", "b", "e"], I_PROPERTIES, PRINCIPAL_YZ, shr_rows()),
    Series("SHRC", "Perfiles huecos cuadrados acabados en caliente (EN 10210-2); etiqueta BxBxT",
           ["h", "b", "e"], I_PROPERTIES, PRINCIPAL_YZ, shrc_rows()),
    Series("RECT", "Pletinas laminadas en caliente (EN 10058): h el ancho, b el espesor;"
           " etiqueta HxB", ["h", "b"], I_PROPERTIES, PRINCIPAL_YZ, rect_rows()),
    Series("I4A2", "Serie ficticia Iy = Iz = 4 A^2, Wy = Wz = A (cm); lo demas, del tubo de ese"
           " A e I; etiqueta A", ["De", "et"], TUBE_PROPERTIES, ROUND, i4a2_rows()),
]


def number(v):
    """A value with six significant digits, never in exponent form."""
    if v == 0:
        return "0"
    digits = max(0, 5 - int(math.floor(math.log10(abs(v)))))
    text = "%.*f" % (digits, v)
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


def chunks(names, n):
    return [names[i:i + n] for i in range(0, len(names), n)]


def line(label, values, width=10):
    """A line of the table: the label in 8 columns (or more, then a blank),
    each value right-justified after at least one blank."""
    assert all(len(v) < width for v in values), values
    out = ("%-8s" % label if len(label) < 8 else label + " ") + "".join("%*s" % (width, v) for v in values)
    assert len(out) <= 100, out
    return out.rstrip()


def series_text(s):
    assert len(s.title) <= 96, s.title
    out = ["! %s" % s.title,
           "! Generado por tools/generate_profiles.py a partir de las dimensiones nominales.",
           "!"]
    groups = [g for g in [s.geometry] + chunks(s.properties, 8) if g]
    for k, names in enumerate(groups):
        more = ["&"] if k + 1 < len(groups) else []
        out.append(line("PERF" if k == 0 else "", names + more))
        out.append(line("", [UNITS[n] for n in names]))
    rel = ["RELA"]
    for alias, target in s.relations:
        # at most 30 items on a line: nine relations after the keyword
        if len(rel) == 1 + 3 * 9 or len(" ".join(rel + [alias, "=", target])) > 96:
            out.append(" ".join(rel))
            rel = ["RELA"]
        rel += [alias, "=", target]
    out.append(" ".join(rel))
    for label, row in s.rows:
        for k, names in enumerate(groups):
            out.append(line(label if k == 0 else "", [number(row[n]) for n in names]))
    assert len(s.geometry) + len(s.properties) <= 20
    assert len(s.rows) <= 100
    assert len(s.relations) <= 25
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------
# Materials: E, G, SigE, SigC, SigP in N/m2, Rho (specific weight) in kp/m3,
# equal in number to the density in kg/m3; Nu and Alfa dimensionless.

MATERIAL_HEADER = ["CALI", "E", "G", "Nu", "Rho", "Alfa", "SigE", "SigC", "SigP"]
MATERIAL_UNITS = ["N/m2", "N/m2", "-", "kp/m3", "1/C", "N/m2", "N/m2", "N/m2"]


def steel_rows():
    e, nu = 210000.0, 0.3
    rows = []
    for grade, fy in (("S235", 235), ("S275", 275), ("S355", 355)):
        rows.append((grade, [e * 1e6, e / (2 * (1 + nu)) * 1e6, nu, STEEL_DENSITY, 1.2e-5,
                             fy * 1e6, fy * 1e6, fy * 1e6]))
    return rows


def concrete_rows():
    """Reinforced concrete HA-fck: secant modulus 8500 (fck + 8)^(1/3),
    tensile limit the mean tensile strength 0.30 fck^(2/3), compressive and
    buckling limits fck (N/mm2)."""
    nu = 0.2
    rows = []
    for fck in (25, 30, 35, 40, 45, 50):
        e = 8500.0 * (fck + 8) ** (1 / 3)
        rows.append(("HA-%d" % fck, [e * 1e6, e / (2 * (1 + nu)) * 1e6, nu, 2500.0, 1.0e-5,
                                      0.30 * fck ** (2 / 3) * 1e6, fck * 1e6, fck * 1e6]))
    return rows


def material_text(title, rows):
    out = ["! %s" % title,
           "! E, G y limites en N/m2; Rho peso especifico en kp/m3; Nu y Alfa adimensionales.",
           "! Generado por tools/generate_profiles.py.",
           "!",
           " ".join("%-6s" % n for n in MATERIAL_HEADER).rstrip(),
           "       " + " ".join("%-6s" % u for u in MATERIAL_UNITS).rstrip()]
    for label, values in rows:
        out.append(("%-7s" % label + " ".join("%.6g" % v for v in values)).rstrip())
    return "\n".join(out) + "\n"


MATERIALS = [
    ("ACERO", "Aceros estructurales (EN 10025-2), espesores hasta 40 mm", steel_rows()),
    ("HORMIGÓN", "Hormigon armado (EHE-08): SigE resistencia media a traccion, SigC y SigP fck",
     concrete_rows()),
]

# ---------------------------------------------------------------------------


def check():
    rows = {s.name: dict(s.rows) for s in SERIES}
    worst = {}
    print("%-6s %-8s %-4s %12s %12s %8s" % ("serie", "perfil", "prop", "calculado", "publicado", "dif %"))
    for (name, label), published in PUBLISHED.items():
        row = rows[name][str(label)]
        for prop, ref in published.items():
            diff = (row[prop] - ref) / ref * 100
            print("%-6s %-8s %-4s %12.4g %12.4g %8.2f" % (name, label, prop, row[prop], ref, diff))
            key = (name, prop)
            worst[key] = max(worst.get(key, 0.0), abs(diff))
    print()
    for (name, prop), w in sorted(worst.items()):
        print("largest difference %-4s %-3s %6.2f %%" % (name, prop, w))


def main():
    if "--check" in sys.argv:
        check()
        return
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.makedirs(os.path.join(root, "Perfiles"), exist_ok=True)
    os.makedirs(os.path.join(root, "Materiales"), exist_ok=True)
    texts = [(s.name, series_text(s)) for s in SERIES]  # every check passes before a file is written
    for name, text in texts:
        with open(os.path.join(root, "Perfiles", name + ".PER"), "w", encoding="ascii") as f:
            f.write(text)
    for name, title, rows in MATERIALS:
        with open(os.path.join(root, "Materiales", name + ".BDM"), "w", encoding="utf-8") as f:
            f.write(material_text(title, rows))


if __name__ == "__main__":
    main()
