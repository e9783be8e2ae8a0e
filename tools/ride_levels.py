#!/usr/bin/env python3
"""The two ride levels, 14 and 19: a road to a dock, a flatbed cart that carries the vehicle over
a river (14) or a gorge (19) on one of two courses chosen with the HUD's speed sliders, and a
road on from the far dock to the parking bay. Level 19 also has a loaded wagon circling a loop
across the road before the gorge.

    python3 tools/ride_levels.py            # writes content/levels/level_14.json and level_19.json
    python3 tools/ride_levels.py --courses  # prints where each course ends

A course's pieces are laid end to end from its start, as the game lays them; both courses of a
ride start at the near dock and end at the far dock, which the script checks.
"""

import math
import sys

from levelkit import CONE, HAYBALE, ROCK, Level, r3, rounded

RAIL_BELOW_DECK = 0.9  # the cart's deck top stands this far above its rail
DECK = [3.6, 0.3, 11.0]  # width, thickness, length: the long truck with room to spare
GAP = 0.2  # metres between a bank and the deck's end


def s(length):
    return {"kind": "straight", "length": r3(length)}


def left(degrees, radius):
    return {"kind": "curveLeft", "length": r3(math.radians(degrees) * radius), "radius": radius}


def right(degrees, radius):
    return {"kind": "curveRight", "length": r3(math.radians(degrees) * radius), "radius": radius}


def up(length, rise):
    return {"kind": "slopeUp", "length": r3(length), "rise": rise}


def down(length, rise):
    return {"kind": "slopeDown", "length": r3(length), "rise": rise}


def course_end(start, yaw, pieces):
    """Where a course ends: (x, y, z) and heading in degrees (0 along +z, positive to +x)."""
    x, y, z = start
    h = math.radians(yaw)
    for p in pieces:
        L = p["length"]
        if p["kind"] in ("curveLeft", "curveRight"):
            side = 1 if p["kind"] == "curveRight" else -1
            r = p["radius"]
            a = L / r
            lx, lz = side * r * (1 - math.cos(a)), r * math.sin(a)
            x += lx * math.cos(h) + lz * math.sin(h)
            z += -lx * math.sin(h) + lz * math.cos(h)
            h += side * a
        else:
            if p["kind"] == "slopeUp":
                y += p["rise"]
            elif p["kind"] == "slopeDown":
                y -= p["rise"]
            x += L * math.sin(h)
            z += L * math.cos(h)
    return (x, y, z), math.degrees(h)


def check_courses(tracks, end):
    for t in tracks:
        if t.get("loop"):
            continue
        at, heading = course_end(t["start"]["position"], t["start"].get("yaw", 0), t["pieces"])
        miss = math.dist(at, end)
        if miss > 0.05 or abs((heading + 180) % 360 - 180) > 0.5:
            raise SystemExit(f"course {t['name']} ends at {at} heading {heading}, not at {end}")


def split_field(L, near_edge, far_edge, depth, water_y, water_color, bank_color):
    """Replaces the kit's one field by a near and a far bank with a river or gorge between."""
    x0, z0, x1, z1 = L.bounds
    field = next(g for g in L.ground if g["name"] == "Field")
    L.ground.remove(field)
    for name, za, zb in [("Field Near", z0 - 10, near_edge), ("Field Far", far_edge, z1 + 10)]:
        L.ground.append(dict(field, name=name, position=[r3((x0 + x1) / 2), -depth / 2,
                                                         r3((za + zb) / 2)],
                             size=[r3(x1 - x0 + 20), depth, r3(zb - za)]))
    for name, z in [("Bank Near", near_edge - 0.4), ("Bank Far", far_edge + 0.4)]:
        L.ground.append(dict(name=name, shape="box", position=[r3((x0 + x1) / 2), r3(-depth / 2),
                                                              r3(z)],
                             size=[r3(x1 - x0 + 20), r3(depth - 0.05), 0.8], color=bank_color,
                             pattern="dirt", patternScale=2))
    # Falling in ends the run: the water (or the gorge floor) is an obstacle.
    L.obstacles.append(dict(name="River" if water_color else "Gorge Floor", shape="box",
                            position=[r3((x0 + x1) / 2), r3(water_y - 0.5),
                                      r3((near_edge + far_edge) / 2)],
                            size=[r3(x1 - x0 + 20), 1, r3(far_edge - near_edge)],
                            color=water_color or "#7A4A2A",
                            pattern="stripes" if water_color else "dirt",
                            second="#3A8FC4" if water_color else "#6A3E22", patternScale=4))
    # Nothing is scattered over the water or the gorge.
    L.centre_lines.append(([(x0, (near_edge + far_edge) / 2), (x1, (near_edge + far_edge) / 2)],
                           far_edge - near_edge + 4))
    # The boundary fences stop at the banks.
    for g in list(L.ground):
        if g["name"] in ("Boundary W", "Boundary E"):
            L.ground.remove(g)
            for part, za, zb in [("Near", z0, near_edge), ("Far", far_edge, z1)]:
                L.ground.append(dict(g, name=f"{g['name']} {part}",
                                     position=[g["position"][0], g["position"][1],
                                               r3((za + zb) / 2)],
                                     size=[g["size"][0], g["size"][1], r3(zb - za)]))


def ride_data(L, tracks, carts, sliders, steps):
    d = L.data()
    d["ride"] = {"tracks": tracks, "carts": carts, "sliders": sliders}
    d["solution"]["ride"] = steps
    return d


def write(L, d):
    from levelkit import dumps, LEVELS
    import os
    path = os.path.join(LEVELS, f"level_{L.number:02d}.json")
    with open(path, "w") as f:
        f.write(dumps(d))
    return path


def dock_points(near_edge, far_edge):
    """The cart's pose at the near and the far dock (rail height) and the deck's centre."""
    half = DECK[2] / 2
    near = near_edge + GAP + half
    far = far_edge - GAP - half
    return near, far


def level_14():
    # River Ferry: a winding meadow road down to the ferry dock; the flatbed crosses the river on
    # the quick line (a sharp S round the middle rock: above 6 m/s the vehicle is thrown off
    # into the water) or on the long line downstream (gentle, safe at full speed, much longer);
    # a short road from the far dock to the bay.
    near_edge, far_edge = 330.0, 390.0
    L = Level(14, "River Ferry", "meadow", (-110, -20, 110, 545), speed=8)
    line = rounded([(0, 0), (0, 40), (55, 70), (60, 125), (10, 150), (-55, 165), (-60, 215),
                    (-20, 240), (40, 250), (45, 290), (0, 305, 6), (0, 322, 4)], 13)
    L.track(line, 11)
    # The farm the road sets off from: its house on the left, its silo on the right.
    L.house("Farmhouse", (-17, 8), (9, 6, 11), wall="#F5F0DC", roof="#6D4C41")
    L.obstacle(dict(shape="cylinder", size=[5, 14, 5], color="#B0BEC5", pattern="stripes",
                    second="#90A4AE", patternScale=2), "Silo", (15, 7, 20))
    L.piece(dict(shape="sphere", size=[5, 3, 5], color="#90A4AE", solid=False), "Silo Dome",
            (15, 14, 20))
    dock_near, dock_far = dock_points(near_edge, far_edge)
    # Onto the deck: the autopilot stops with its centre on the deck's centre.
    L.solution.append([0, r3(near_edge - 2), 3])
    L.solution.append([0, r3(dock_near), 2])
    at_deck = len(L.solution) - 1
    L.pad("Dock Near", (0, near_edge - 8), (14, 16))
    L.pad("Dock Far", (0, far_edge + 8), (14, 16))
    far = rounded([(0, far_edge + 1), (0, far_edge + 25), (45, far_edge + 55),
                   (50, far_edge + 95), (8, far_edge + 112, 6), (0, far_edge + 122, 5),
                   (0, far_edge + 135, 4), (0, far_edge + 142, 3)], 13)
    L.solution.append([0, r3(dock_far + 3), 3])
    L.track(far, 11)
    L.bay((0, far_edge + 142), 0)
    split_field(L, near_edge, far_edge, 5.0, -2.6, "#1E6FA8", "#7B5A3A")

    rail = -RAIL_BELOW_DECK
    start = {"position": [0, rail, r3(dock_near)], "yaw": 0}
    span = dock_far - dock_near
    quick_mid = span - 8 - 4 * 6 * math.sin(math.radians(60))
    quick = dict(name="Quick Line", start=start,
                 pieces=[s(4), right(60, 6), left(60, 6), s(quick_mid), left(60, 6),
                         right(60, 6), s(4)])
    long_line = dict(name="Long Line", start=start,
                     pieces=[s((span - 48) / 2), left(90, 12), s(45), right(180, 12), s(45),
                             left(90, 12), s((span - 48) / 2)])
    check_courses([quick, long_line], (0, rail, dock_far))
    mid = (near_edge + far_edge) / 2
    L.obstacle(dict(ROCK, size=[4.4, 4.4, 4.4]), "Middle Rock", (0, 0.4, mid))
    L.star(0, 150 - 2)
    L.star(-58, 190)
    L.star(47, far_edge + 78)
    for a, b in [((0, 8), (0, 38)), ((57, 85), (60, 120)), ((-58, 175), (-60, 210)),
                 ((42, 262), (45, 288))]:
        L.coins_along(a, b, 4)
    L.coins_along((0, far_edge + 5), (0, far_edge + 22), 3)
    L.direction(0, 8, 0)
    L.direction(0, near_edge - 14, 0)
    L.direction(0, far_edge + 128, 4)
    L.save_point(-60, 198, width=11)
    L.start_line(10)
    L.edge_markers([(40, 252), (45, 285)], 7, 6, HAYBALE, "Bale")
    L.decorate(45, margin=9)
    tracks = [quick, long_line]
    carts = [dict(name="Ferry Flatbed", track="Quick Line", deck=DECK, color="#D9822B")]
    sliders = [dict(name="QuickLine", label="QUICK LINE", track="Quick Line", max=8),
               dict(name="LongLine", label="LONG LINE", track="Long Line", max=8)]
    steps = [dict(at=at_deck, slider="QuickLine", value=5)]
    return L, ride_data(L, tracks, carts, sliders, steps)


def level_19():
    # Gorge Rim: the road sets off towards the gorge and the spire that rises out of it, turns
    # west along the rim past the shuttle's dock, round a hairpin at the rim's west end and back
    # east across an ore wagon's loop (the wagon circles it: wait for it or be quick) and up to
    # the dock; the shuttle crosses on the high line (short, a tight bend past the spire) or the
    # low line (it dips into the gorge and climbs out, safe but slow); on the far side the mine
    # road hooks east and back to the bay between two ore trucks at the mine's loading shed.
    near_edge, far_edge = 300.0, 360.0
    L = Level(19, "Gorge Rim", "canyon", (-130, 150, 130, 520), start=(28, 226),
              start_yaw=0, speed=8)
    line = rounded([(28, 226), (28, 278), (-70, 278), (-108, 262), (-108, 230), (-80, 212),
                    (-22, 212), (0, 232, 6), (0, 280, 5), (0, 290, 4)], 14)
    L.track(line, 10)
    dock_near, dock_far = dock_points(near_edge, far_edge)
    L.solution.append([0, r3(near_edge - 2), 3])
    L.solution.append([0, r3(dock_near), 2])
    at_deck = len(L.solution) - 1
    L.pad("Dock Near", (0, near_edge - 8), (14, 16))
    L.pad("Dock Far", (0, far_edge + 8), (14, 16))
    L.solution.append([0, r3(dock_far + 3), 3])
    bay = (-14, 492)
    far = rounded([(0, far_edge + 1), (0, far_edge + 28), (40, far_edge + 60),
                   (100, far_edge + 70), (112, far_edge + 104), (80, far_edge + 132, 6),
                   (20, bay[1], 5), (-2, bay[1], 4), (bay[0], bay[1], 3)], 14)
    L.track(far, 10)
    L.bay(bay, -90, walls="back", wall_color="#A0522D")
    for k, dz in enumerate((-3.5, 3.5)):
        L.parked(f"Ore Truck {k + 1}", (bay[0], bay[1] + dz), -90, size=(2.6, 3.0, 7.5),
                 color="#F9A825")
    L.house("Loading Shed", (bay[0] - 16, bay[1]), (10, 9, 22), wall="#8E5B3A",
            roof="#4E342E")
    split_field(L, near_edge, far_edge, 14.0, -12.0, None, "#A0522D")

    rail = -RAIL_BELOW_DECK
    start = {"position": [0, rail, r3(dock_near)], "yaw": 0}
    span = dock_far - dock_near
    high_mid = span - 6 - 2 * 2 * 6 * math.sin(math.radians(50))
    high = dict(name="High Line", start=start,
                pieces=[s(3), left(50, 6), right(50, 6), s(high_mid), right(50, 6), left(50, 6),
                        s(3)])
    # The low line swings upstream, dips into the gorge and climbs back out.
    low = dict(name="Low Line", start=start,
               pieces=[s((span - 44) / 2), right(90, 11), down(24, 5), s(30), up(24, 5),
                       left(180, 11), s(78), right(90, 11), s((span - 44) / 2)])
    check_courses([high, low], (0, rail, dock_far))
    mid = (near_edge + far_edge) / 2
    # The spire rises from the gorge's floor high over the rim: the landmark of the start.
    L.obstacle(dict(shape="cylinder", size=[3.0, 30, 3.0], color="#9C5A34", pattern="stripes",
                    second="#87492A", patternScale=2), "Spire", (0, 3, mid))
    # The wagon loop lies across the road back east, its straights running north and south.
    loop = dict(name="Wagon Loop", start={"position": [-38, 0, 196], "yaw": 0}, loop=True,
                speed=5, pieces=[s(32), left(180, 10), s(32), left(180, 10)])
    # Boulders along the rim side of the road out.
    L.edge_markers([(16, 278), (-60, 278)], 7.5, 14, dict(ROCK, size=[1.6, 1.2, 1.8]),
                   "Rim Boulder", sides=(1,))
    L.star(-108, 246)
    L.star(-70, 212)
    L.star(108, far_edge + 90)
    L.star(50, bay[1])
    for a, b in [((28, 236), (28, 262)), ((4, 278), (-16, 278)), ((-30, 278), (-60, 278)),
                 ((-100, 214), (-84, 212))]:
        L.coins_along(a, b, 4)
    L.coins_along((0, far_edge + 5), (0, far_edge + 24), 3)
    L.coins_along((60, far_edge + 66), (95, far_edge + 70), 3)
    L.direction(-95, 278, 1, yaw=-90)
    L.direction(0, near_edge - 14, 0)
    L.direction(10, bay[1], 3, yaw=-90)
    L.save_point(-108, 240, width=11)
    L.start_line(10)
    L.centre_lines.append(([(-58, 212), (-38, 212)], 50))  # the wagon loop
    L.decorate(40, margin=16)
    tracks = [high, low, loop]
    carts = [dict(name="Shuttle Flatbed", track="High Line", deck=DECK, color="#3F7FBF"),
             dict(name="Ore Wagon", track="Wagon Loop", piece=0, computerDriven=True,
                  deck=[3.2, 0.3, 8], color="#5D4037")]
    sliders = [dict(name="HighLine", label="HIGH LINE", track="High Line", max=8),
               dict(name="LowLine", label="LOW LINE", track="Low Line", max=8)]
    steps = [dict(at=at_deck, slider="HighLine", value=5)]
    return L, ride_data(L, tracks, carts, sliders, steps)


def main(argv):
    for fn in (level_14, level_19):
        L, d = fn()
        if "--courses" in argv:
            for t in d["ride"]["tracks"]:
                at, heading = course_end(t["start"]["position"], t["start"].get("yaw", 0),
                                         t["pieces"])
                length = sum(p["length"] for p in t["pieces"])
                print(f"level {L.number} {t['name']:12s} {length:6.1f} m, ends at "
                      f"({at[0]:.2f}, {at[1]:.2f}, {at[2]:.2f}) heading {heading:.1f}")
            continue
        print(write(L, d))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
