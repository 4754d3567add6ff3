#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Independent reference of the number-text rules and the formula module, in Python's
decimal arithmetic and IEEE doubles.

Run without arguments it writes data/number_cases.txt: seeded random doubles, singles and
typed texts with the texts and values the rules give them. The C++ tests read that file.
Run with 'formulas' it prints the formula results used in the formula tables.
"""
import decimal
import math
import random
import re
import struct
import sys
from decimal import Decimal, ROUND_HALF_EVEN, ROUND_HALF_UP

WIDE = decimal.Context(prec=2000, Emax=10**6, Emin=-10**6)


class Fault(Exception):
    pass


def rounded(x, digits):
    """x (a double or single, exactly) rounded to `digits` significant digits, ties to even."""
    return decimal.Context(prec=digits, rounding=ROUND_HALF_EVEN, Emax=10**6, Emin=-10**6).plus(Decimal(x))


def digits_text(r, plain_limit):
    sign, digits, exp = r.as_tuple()
    ds = ''.join(map(str, digits)).rstrip('0') or '0'
    e = r.adjusted()
    out = '-' if sign else ''
    if -5 < e < plain_limit:
        if e < 0:
            return out + '0.' + '0' * (-e - 1) + ds
        whole = (ds + '0' * (e + 1))[:e + 1]
        frac = ds[e + 1:]
        return out + whole + ('.' + frac if frac else '')
    out += ds[0] + ('.' + ds[1:] if len(ds) > 1 else '')
    return out + 'E' + ('-' if e < 0 else '+') + '%02d' % abs(e)


def number_to_text(x):
    if x != x or x in (float('inf'), float('-inf')):
        raise Fault()
    if x == 0:
        return '0'
    return digits_text(rounded(x, 15), 15)


def single(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def single_to_text(s):
    if s == 0:
        return '0'
    return digits_text(rounded(s, 7), 7)


def fixed_from_decimal(d, n):
    q = d.quantize(Decimal(1).scaleb(-n), rounding=ROUND_HALF_UP, context=WIDE)
    text = '{:f}'.format(q)
    if q == 0:
        text = text.lstrip('-')
    return text


def format_fixed(x, n):
    if x == 0:
        return fixed_from_decimal(Decimal(0), n)
    return fixed_from_decimal(rounded(x, 15), n)


DECIMAL_FORM = re.compile(r'([+-]?)([0-9]*)(?:(\.)([0-9]*))?')
EXPONENT = re.compile(r'[eE]([+-]?)([0-9]+)')


# A Chinese input method's full-width digits, point, signs and exponent letters read as ASCII.
FULL_WIDTH = str.maketrans('０１２３４５６７８９．＋－Ｅｅ', '0123456789.+-Ee')


def parse_number(text):
    t = re.sub('[ \t\n]', '', text.translate(FULL_WIDTH))
    m = re.match(r'&([hHoO])', t)
    if m:
        base = 16 if m.group(1) in 'hH' else 8
        digits = re.match(r'[0-9a-fA-F]*' if base == 16 else r'[0-7]*', t[2:]).group(0)
        v = int(digits, base) if digits else 0
        if v > 0xFFFFFFFF:
            raise Fault()
        if v <= 0xFFFF:
            return float(v - 0x10000 if v >= 0x8000 else v)
        return float(v - 0x100000000 if v >= 0x80000000 else v)
    m = DECIMAL_FORM.match(t)
    sign, whole, frac = m.group(1), m.group(2), m.group(4) or ''
    if not whole and not frac:
        return 0.0
    exponent = 0
    e = EXPONENT.match(t, m.end())
    if e:
        exponent = min(int(e.group(2)), 100000) * (-1 if e.group(1) == '-' else 1)
    d = WIDE.scaleb(Decimal((whole or '0') + '.' + (frac or '0')), exponent)
    if d == 0:
        return 0.0
    v = float(d)
    if v in (float('inf'), float('-inf')):
        raise Fault()
    v = -v if sign == '-' else v
    return v if v != 0 else 0.0


# --- random cases ------------------------------------------------------------------------

def random_double(rng):
    kind = rng.randrange(8)
    if kind == 0:  # any bit pattern of a finite double
        while True:
            x = struct.unpack('<d', rng.getrandbits(64).to_bytes(8, 'little'))[0]
            if x == x and abs(x) != float('inf'):
                return x
    if kind == 1:  # a typed-looking decimal
        digits = rng.randint(1, 15)
        m = rng.randrange(10 ** (digits - 1), 10 ** digits)
        return float(Decimal(m).scaleb(rng.randint(-digits - 6, 6))) * rng.choice((1, -1))
    if kind == 2:  # a decimal half: one digit more ending in 5
        digits = rng.randint(1, 8)
        m = rng.randrange(10 ** (digits - 1), 10 ** digits) * 10 + 5
        return float(Decimal(m).scaleb(-rng.randint(1, 8))) * rng.choice((1, -1))
    if kind == 3:  # near the bounds of the plain form and of the digit count
        base = rng.choice((1e-4, 1e-5, 1e15, 1e14, 1e16, 1.0, 10.0, 0.1, 1e22, 1e-300))
        x = base
        steps = rng.randint(-3, 3)
        for _ in range(abs(steps)):
            x = nextafter(x, float('inf') if steps > 0 else 0.0)
        return x * rng.choice((1, -1))
    if kind == 4:  # a quotient of small whole numbers, the usual computed result
        return rng.randint(-10000, 10000) / rng.randint(1, 999)
    if kind == 5:  # 15-digit values whose 16th digit is a 5 or 4
        m = rng.randrange(10 ** 14, 10 ** 15) * 10 + rng.choice((4, 5, 6))
        return float(Decimal(m).scaleb(rng.randint(-20, 5)))
    if kind == 6:  # tiny and huge
        return rng.uniform(1, 10) * 10.0 ** rng.randint(-320, 300)
    return rng.uniform(-1000, 1000)


def nextafter(x, toward):
    return math.nextafter(x, toward)


def random_text(rng):
    pieces = []
    alphabet = '0123456789' * 4 + '.. +-eE,#mx&HhOoF \t\n'
    kind = rng.randrange(4)
    if kind == 0:
        pieces.append(number_to_text(random_double(rng)))
    elif kind == 1:
        pieces.append(rng.choice(('&H', '&h', '&O', '&o')))
        pieces.append(''.join(rng.choice('0123456789ABCDEFabcdefg') for _ in range(rng.randint(0, 10))))
    elif kind == 2:
        pieces.append(''.join(rng.choice(alphabet) for _ in range(rng.randint(0, 25))))
    else:
        pieces.append(rng.choice(('', '+', '-', ' ')) + ''.join(rng.choice('0123456789') for _ in range(rng.randint(0, 30))))
        if rng.random() < 0.5:
            pieces.append('.' + ''.join(rng.choice('0123456789') for _ in range(rng.randint(0, 30))))
        if rng.random() < 0.5:
            pieces.append(rng.choice('eE') + rng.choice(('', '+', '-')) + str(rng.randint(0, 400)))
        pieces.append(rng.choice(('', 'mm', '# ', ',5', '.3', 'e', 'E+')))
    text = ''.join(pieces)
    # blanks anywhere
    for _ in range(rng.randint(0, 2)):
        i = rng.randint(0, len(text))
        text = text[:i] + rng.choice(' \t\n') + text[i:]
    return text


def write_cases(path, seed=20240611, count=1500):
    rng = random.Random(seed)
    lines = ['# generated by reference.py (seed %d); do not edit' % seed]
    for _ in range(count):
        x = random_double(rng)
        text = number_to_text(x)
        try:
            back = float.hex(parse_number(text))
        except Fault:
            back = 'FAULT'
        n = rng.randint(0, 7)
        lines.append('N %s %s %s' % (float.hex(x), text, back))
        if abs(x) < 1e25:
            lines.append('F %s %d %s' % (float.hex(x), n, format_fixed(x, n)))
    for _ in range(count // 3):
        x = random_double(rng) if rng.random() < 0.3 else rng.uniform(-1, 1) * 10 ** rng.randint(-10, 12)
        if abs(x) > 3.4e38:
            continue
        s = single(x)
        text = single_to_text(s)
        lines.append('S %s %s %s' % (float.hex(s), text, float.hex(parse_number(text))))
    for _ in range(count):
        text = random_text(rng)
        try:
            value = float.hex(parse_number(text))
        except Fault:
            value = 'FAULT'
        lines.append('P %s %s' % (text.encode().hex() or '-', value))
    # Typed texts with some characters in their full-width forms, and full-width characters
    # that are no part of a number (comma, space, letters). A generator of their own, so that
    # the cases above stay as they were.
    wide_rng = random.Random(seed + 1)
    widen = dict(zip('0123456789.+-Ee', '０１２３４５６７８９．＋－Ｅｅ'))
    for _ in range(count // 3):
        text = ''.join(widen[c] if c in widen and wide_rng.random() < 0.6 else c
                       for c in random_text(wide_rng))
        if wide_rng.random() < 0.3:
            i = wide_rng.randint(0, len(text))
            text = text[:i] + wide_rng.choice('，　ｃｍＦＨ＃') + text[i:]
        try:
            value = float.hex(parse_number(text))
        except Fault:
            value = 'FAULT'
        lines.append('P %s %s' % (text.encode().hex() or '-', value))
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


# --- formulas ------------------------------------------------------------------------------

def guard(x):
    return parse_number(number_to_text(x)) > 0


def through(x):
    return parse_number(number_to_text(x))


def fixed(x, n):
    if x != x or abs(x) == float('inf'):
        raise Fault()
    return format_fixed(x, n)


def text_value(t):
    return parse_number(t)


def checked(v):
    if v != v or abs(v) == float('inf'):
        raise Fault()
    return v


def div(a, b):
    if b == 0:
        raise Fault()
    return checked(a / b)


def wire_diameter_for_current(current, density):
    q = div(single(current), single(density))
    if q < 0:
        raise Fault()
    return fixed(checked(q ** 0.5) * 1.13, 2)


def strand_count(wire, strand):
    if not guard(strand):
        return None
    r = div(wire, strand)
    return fixed(checked(r * r), 0)


def strand_diameter(wire, count):
    if count < 0:
        raise Fault()
    return fixed(div(wire, math.sqrt(count)), 2)


def wire_area(d):
    d = single(d)
    return fixed((d / 2) * (d / 2) * 3.1415, 3)


def wire_resistance(d, factor, length, resistivity):
    if not guard(d):
        return None
    d, factor, length = through(d), through(factor), through(length)
    area = (d / 2) * (d / 2) * 3.14
    return fixed(div((length * factor) * resistivity, area) * 10.0 ** -3, 6)


def wire_weight(d, factor, length, density):
    d, factor, length = through(d), through(factor), through(length)
    area = (d / 2) * (d / 2) * 3.14
    return fixed(area * (length * factor) * density * 10.0 ** -3, 6)


def foil_dimension(section, side):
    if not guard(side):
        return None
    return fixed(div(through(section), through(side)), 3)


def conductor_weight(density, section, length):
    return fixed(through(section) * through(density) * through(length) * 0.001, 3)


def conductor_resistance(resistivity, section, length):
    if not guard(section):
        return None
    return fixed(div(through(length) * resistivity, through(section)) * 10.0 ** -3, 6)


def round_half_even(x, n):
    y = checked(x * 10.0 ** n)
    return round(y) / 10.0 ** n


def awg_to_diameter(gauge):
    s = single(gauge)
    if not parse_number(single_to_text(s)) > 0:
        return None
    g = parse_number(single_to_text(s))
    x = checked(10.0 ** (-(g / 20))) * (2.54 / 3.1415926)
    t = fixed(x, 3)
    return number_to_text(parse_number(t) * 10) + 'mm'


def diameter_to_awg(d):
    s = single(d)
    if not parse_number(single_to_text(s)) > 0:
        return None
    v = parse_number(single_to_text(s))
    a = (1.8277 - 2 * (math.log(v) / math.log(10))) * 9.97
    return number_to_text(round_half_even(a, 0)) + '# '


def current_density(current, section):
    if not guard(section):
        return None
    return fixed(div(through(current), through(section)), 2)


def ac_resistance_factor(d, skin):
    if not guard(d) or not guard(skin):
        return None
    if d <= 2 * skin:  # the ring is the whole section (Python's floats double exactly or overflow)
        return fixed(1.0, 3)
    dt = through(d)
    outer = dt * dt * 3.14 / 4
    den = 3.14 * (d * d) / 4 - 3.14 * ((d - 2 * skin) * (d - 2 * skin)) / 4
    return fixed(div(outer, den), 3)


def leakage_inductance(N, Lm, n, h, delta, b):
    x = div(b, h * (3.14 * n))
    K = (1 - x) + x * x * 0.35
    A = K * 1.26
    B = N * N * A
    P = Lm * B
    D = h * (n * n)
    Q = div(P, D)
    R = (b / 3 + delta) * Q
    S = R * 10.0 ** -8
    T = S * 10.0 ** 6
    return round_half_even(T, 4)


def effective_permeability(AL, Le, Ae):
    ue = div(div(through(AL) * through(Le), through(Ae)), 1.257)
    return float(math.trunc(ue))


def gap_length(mu, Ue, Le):
    mu, Ue, Le = through(mu), through(Ue), through(Le)
    return fixed(div((mu - Ue) * Le, Ue * mu), 3)


FORMULA_CASES = [
    ('WireDiameterForCurrent', wire_diameter_for_current, [(10, 4), (1, 4), (0, 3), (2.5, 0.7), (1e-6, 1e6), (3.3, 2.2)]),
    ('StrandCount', strand_count, [(1, 0.1), (1, 0.3), (1, 0), (0.81, 0.05), (2, 0.12), (1, -0.1), (-1, 0.3), (1, 1e-300)]),
    ('StrandDiameter', strand_diameter, [(1, 100), (0.81, 7), (2.5, 3), (1, 1e-300)]),
    ('WireArea', wire_area, [(1,), (0.81,), (0,), (0.1,), (2.5,), (-1,), (1e19,)]),
    ('WireResistance', wire_resistance, [(1, 1, 1000, 0.0175), (0, 1, 1000, 0.0175), (-1, 1, 1000, 0.0175), (0.81, 1, 1000, 0.0175), (0.1, 1, 2500, 0.0283), (1 / 3, 1, 1000, 0.0175)]),
    ('WireWeight', wire_weight, [(1, 1, 1000, 8.95), (0.81, 1, 1000, 8.95), (0, 1, 1000, 8.9), (1 / 3, 1, 1000, 2.7), (-1, 1, 1000, 8.95)]),
    ('FoilDimension', foil_dimension, [(0.785, 0.1), (0.785, 0), (10, 3), (0.515, 0.05), (1, -2)]),
    ('ConductorWeight', conductor_weight, [(8.95, 10, 1000), (8.9, 0.785, 2500), (2.7, 1 / 3, 1000), (8.95, -1, 1000)]),
    ('ConductorResistance', conductor_resistance, [(0.0175, 10, 1000), (0.0175, 0, 1000), (0.0283, 0.785, 2500), (0.0175, 1 / 3, 1000)]),
    ('AwgToDiameter', awg_to_diameter, [(1,), (10,), (20,), (40,), (64,), (65,), (0,), (-1,), (30,), (14,), (64.174,), (1e30,), (0.5,)]),
    ('DiameterToAwg', diameter_to_awg, [(0.81,), (1,), (8,), (8.5,), (10,), (0,), (0.1,), (0.05,), (2.5,), (1e-30,), (1e30,)]),
    ('CurrentDensity', current_density, [(10, 0.785), (10, 0), (1, 3), (2.5, 0.515)]),
    ('AcResistanceFactor', ac_resistance_factor, [(1, 0.2), (1, 0.5), (0.81, 0.209), (1.5, 1), (0.5, 1), (0, 0.2), (1, 0), (2, 0.1), (0.3, 0.209), (1, 1), (0.81, 0.81), (0.1, 0.2), (0.2, 0.2), (0.3, 0.2), (0.38, 0.2), (0.4, 0.2), (0.42, 0.2), (0.5, 0.2), (0.6, 0.2), (0.8, 0.2), (1, 1e308)]),
]


def print_formulas():
    for name, f, cases in FORMULA_CASES:
        for args in cases:
            try:
                r = f(*args)
                out = 'EMPTY' if r is None else repr(r)
            except Fault:
                out = 'FAULT'
            print(name, args, out)
    for args in [(100, 4.36, 1, 1.25, 0.0025, 0.25), (100, 4.36, 2, 1.25, 0.0025, 0.25),
                 (100, 4.36, 1, 1.25, 0.0025, 0), (100, 4.36, 2, 1.25, 0.0025, 0),
                 (100, 4.36, 1, 1.25, 0.04, 0.25), (100, 0, 1, 1.25, 0.0025, 0.25),
                 (37, 6.1, 2, 2.3, 0.015, 0.41), (100, 4.36, 1, 0, 0.0025, 0.25)]:
        try:
            print('LeakageInductance', args, repr(leakage_inductance(*args)))
        except Fault:
            print('LeakageInductance', args, 'FAULT')
    for L, N, Le, Ae in [(1100, 100, 44.9, 33.5), (1000, 100, 44.9, 33.5), (470, 50, 44.9, 33.5),
                         (1100, 10, 44.9, 33.5), (1, 100, 44.9, 33.5), (1100, 100, 44.9, 0)]:
        try:
            AL = (L * 1000) / (N * N)
            ue = effective_permeability(AL, Le, Ae)
            gap = gap_length(2300, ue, Le) if ue else 'FAULT'
            print('Permeability/Gap', (L, N, Le, Ae), 'AL', repr(AL), repr(ue), gap)
        except (Fault, ZeroDivisionError):
            print('Permeability/Gap', (L, N, Le, Ae), 'FAULT')


def main():
    if len(sys.argv) > 1 and sys.argv[1] == 'formulas':
        print_formulas()
        return
    import os
    here = os.path.dirname(os.path.abspath(__file__))
    write_cases(os.path.join(here, 'data', 'number_cases.txt'))


if __name__ == '__main__':
    main()
