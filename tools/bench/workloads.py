#!/usr/bin/env python3
"""Writes the decks that scripts/bench runs into a directory: workloads.py DIR [SCALE...]

Each workload is written at every scale given, by default 1 and 10 (NAME-1.cir, NAME-10.cir), where
the scale multiplies the number of elements. Every deck has a node `out`, saves only V(out), writes every
step (plotwinsize=0) and reports its result in a `.meas` named `result`. Two more decks: the
ladder run ten times as long (ladder-long.cir) and a three-element RC step (rc.cir).
"""
import math
import pathlib
import sys

KEEP_EVERY_STEP = [".options plotwinsize=0", ".save V(out)"]


def ladder(scale, stop="1m"):
    """An RC line of 2000 sections per scale; `out` is the 20th node from the driven end."""
    node = lambda i: "out" if i == 20 else f"n{i}"
    cards = ["V1 n0 0 PULSE(0 1 0 1u 1u 100u 200u)"]
    for i in range(2000 * scale):
        cards += [f"R{i} {node(i)} {node(i + 1)} 100", f"C{i} {node(i + 1)} 0 1n"]
    return cards + [f".tran 0 {stop} 0 200n", f".meas tran result find V(out) at={stop}"]


def mesh(scale):
    """A square resistor grid with a capacitor at every node, driven at one corner; `out` is
    the opposite corner. The side grows with the square root of the scale."""
    side = round(60 * math.sqrt(scale))
    node = lambda x, y: "out" if x == y == side - 1 else f"g{x}_{y}"
    cards = ["V1 g0_0 0 PULSE(0 1 0 1u 1u 40u 100u)"]
    for x in range(side):
        for y in range(side):
            cards.append(f"C{x}_{y} {node(x, y)} 0 100p")
            if x + 1 < side:
                cards.append(f"Rx{x}_{y} {node(x, y)} {node(x + 1, y)} 10")
            if y + 1 < side:
                cards.append(f"Ry{x}_{y} {node(x, y)} {node(x, y + 1)} 10")
    return cards + [".tran 0 100u 0 200n", ".meas tran result find V(out) at=100u"]


def ring(scale):
    """A CMOS ring of 100 inverters per scale, closed by a NAND gate whose second input `run`
    starts it at 1 ns; `out` is the NAND's output. The result is the time between its first two
    falling edges, one period."""
    stages = 100 * scale
    node = lambda i: "out" if i == 1 else f"s{i % (stages + 1)}"
    cards = [
        ".model nch nmos (level=1 vto=0.7 kp=110u lambda=0.04)",
        ".model pch pmos (level=1 vto=-0.7 kp=50u lambda=0.05)",
        "V1 vdd 0 3.3",
        "V2 run 0 PULSE(0 3.3 1n 0.1n 0.1n 1 2)",
        "MNa out s0 tail 0 nch l=1u w=4u",
        "MNb tail run 0 0 nch l=1u w=4u",
        "MPa out s0 vdd vdd pch l=1u w=4u",
        "MPb out run vdd vdd pch l=1u w=4u",
        "Ct tail 0 1f",
    ]
    for i in range(1, stages + 1):
        cards += [
            f"MN{i} {node(i + 1)} {node(i)} 0 0 nch l=1u w=2u",
            f"MP{i} {node(i + 1)} {node(i)} vdd vdd pch l=1u w=4u",
        ]
    cards += [f"C{i} {node(i)} 0 20f" for i in range(stages + 1)]
    return cards + [
        ".tran 0 200n 0 20p",
        ".meas tran result trig V(out) val=1.65 fall=1 targ V(out) val=1.65 fall=2",
    ]


def multiplier(scale):
    """A diode-capacitor voltage multiplier of 8 stages per scale, each adding two diodes and
    two capacitors, fed by a 10 V 10 kHz sine and loaded by 1 Mohm at `out`."""
    stages = 8 * scale
    a = lambda i: f"a{i}"
    b = lambda i: "0" if i == 0 else "out" if i == stages else f"b{i}"
    cards = [
        ".model dr d (is=1n n=1.5 rs=0.5 cjo=10p)",
        "V1 a0 0 SIN(0 10 10k)",
        "RL out 0 1meg",
    ]
    for i in range(stages):
        cards += [
            f"Ca{i} {a(i)} {a(i + 1)} 1u",
            f"Da{i} {b(i)} {a(i + 1)} dr",
            f"Db{i} {a(i + 1)} {b(i + 1)} dr",
            f"Cb{i} {b(i)} {b(i + 1)} 1u",
        ]
    return cards + [".tran 0 50m 0 1u", ".meas tran result find V(out) at=50m"]


def rc():
    """Three elements: a 1 V step into 1 kohm and 1 uF, so V(out) at 1 ms is near 1 - 1/e."""
    return [
        "V1 in 0 PULSE(0 1 0 1u)",
        "R1 in out 1k",
        "C1 out 0 1u",
        ".tran 1m",
        ".meas tran result find V(out) at=1m",
    ]


def write(folder, name, cards):
    text = "\n".join([f"* {name}", *cards[:-2], *KEEP_EVERY_STEP, *cards[-2:], ".end", ""])
    (folder / f"{name}.cir").write_text(text, encoding="latin-1")


def main():
    if len(sys.argv) < 2 or sys.argv[1].startswith("-") or not all(
            scale.isdigit() and int(scale) > 0 for scale in sys.argv[2:]):
        sys.exit("usage: workloads.py DIR [SCALE...]  (writes the benchmark decks into DIR)")
    folder = pathlib.Path(sys.argv[1])
    scales = [int(scale) for scale in sys.argv[2:]] or [1, 10]
    folder.mkdir(parents=True, exist_ok=True)
    for generate in (ladder, mesh, ring, multiplier):
        for scale in scales:
            write(folder, f"{generate.__name__}-{scale}", generate(scale))
    write(folder, "ladder-long", ladder(1, stop="10m"))
    write(folder, "rc", rc())


if __name__ == "__main__":
    main()
