#!/usr/bin/env python3
"""Writes data/scenes/gameplay.json: the driving scene with its HUD, tracks, trains and volumes.

The scene is mostly repetition (fifteen entries per level table, three spline controllers per car,
control points every few metres), so it is generated; the output is committed. Run it from the
project root after changing the layout below: python3 tools/make_gameplay.py
"""
import json
import math
import os

LEVELS = 15
TRAINS = 8
CAR_SIZE = 10
CAR_GAP = 1
AXIS_DISTANCE = 8


def obj(name, components=(), children=(), active=True, tag=None, position=None, rotation=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if position is not None:
        t["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(cls, **fields):
    c = {"class": cls}
    c.update(fields)
    return c


def bind(op, target, arg=None):
    b = {"op": op, "target": target}
    if arg is not None:
        b["arg"] = arg
    return b


# ---- HUD ----------------------------------------------------------------------------------

def rect(anchor, pos, size):
    return comp("RectTransform", anchorMin=anchor, anchorMax=anchor, anchoredPosition=pos, sizeDelta=size)


def label(name, text, anchor, pos, size=(200, 40), font=24, active=True):
    return obj(name, [rect(anchor, pos, size), comp("Text", text=text, fontSize=font)], active=active)


def button(name, op, anchor, pos, size=(120, 60), caption=None, arg=None, color=(0.2, 0.5, 0.9, 1), active=True,
           target="Canvas"):
    children = [label("Label", caption, [0.5, 0.5], [0, 0], size)] if caption else []
    return obj(name, [rect(anchor, pos, size), comp("Image", color=list(color)),
                      comp("Button", onClick=[bind(op, target, arg)])], children, active=active)


def panel(name, title, children, color=(0, 0, 0, 0.75)):
    return obj(name, [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 0],
                           sizeDelta=[0, 0]),
                      comp("Image", color=list(color))],
               [label("Title", title, [0.5, 0.8], [0, 0], (600, 80), 48)] + children, active=False)


def outcome_panel(name, title, score_label, time_label, extra=()):
    return panel(name, title, [
        label(score_label, "0", [0.5, 0.6], [0, 0], (300, 50), 36),
        label(time_label, "0:0", [0.5, 0.5], [0, 0], (300, 50), 36),
        button("Restart", "Game_Restart", [0.4, 0.3], [0, 0], caption="Restart"),
        button("Home", "Back_to_Main_Button", [0.6, 0.3], [0, 0], caption="Home"),
    ] + list(extra))


def hud():
    speed_lever = obj("SpeedLever", [
        rect([0.92, 0.35], [0, 0], (80, 360)),
        comp("Image", color=[0.15, 0.15, 0.15, 0.8]),
        comp("Slider", minValue=0, maxValue=12, value=0, direction="vertical"),
    ])
    junction_lever = obj("JunctionLever", [
        rect([0.08, 0.35], [0, 0], (80, 300)),
        comp("Image", color=[0.15, 0.15, 0.15, 0.8]),
        comp("Slider", minValue=-1, maxValue=1, value=0, direction="vertical",
             onValueChanged=[bind("JunctionController", "Canvas", None)],
             onPointerDown=[bind("SliderEnter", "Canvas")],
             onPointerUp=[bind("sliderReset", "Canvas", None)]),
    ])
    brake = obj("Brake", [
        rect([0.82, 0.12], [0, 0], (140, 90)),
        comp("Image", color=[0.8, 0.15, 0.1, 1]),
        comp("PointerEvents", onPointerDown=[bind("ReverseButtonPressed", "Canvas")],
             onPointerUp=[bind("ReverseButtonReleased", "Canvas")]),
    ], [label("Label", "BRAKE", [0.5, 0.5], [0, 0], (140, 90), 28)])
    controls = obj("Controls", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])],
                   [speed_lever, junction_lever, brake,
                    button("Horn", "HournSound", [0.7, 0.12], [0, 0], caption="HORN")])
    return obj("HUD", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])], [
        controls,
        label("SpeedText", "00", [0.92, 0.7], [0, 0], (160, 60), 40),
        label("ScoreText", "0", [0.12, 0.93], [0, 0], (200, 50), 30),
        label("LevelText", "1", [0.5, 0.93], [0, 0], (200, 50), 30),
        obj("Countdown", [rect([0.8, 0.93], [0, 0], (200, 50))],
            [label("TimeText", "00:00", [0.5, 0.5], [0, 0], (200, 50), 30)], active=False),
        button("Pause", "Pause_Button", [0.96, 0.93], [0, 0], (70, 70), caption="II"),
        button("DoorOpen", "DoorOpen", [0.5, 0.15], [0, 0], (220, 80), caption="OPEN DOORS", active=False),
        button("DoorClose", "DoorClose", [0.5, 0.15], [0, 0], (220, 80), caption="CLOSE DOORS", active=False),
        obj("JunctionZone", [rect([0.08, 0.75], [0, 0], (120, 120)), comp("Image", color=[1, 0.8, 0.1, 1])],
            active=False),
        obj("FirstWarning", [rect([0.5, 0.75], [0, 0], (360, 70)), comp("Image", color=[1, 0.6, 0, 0.9])],
            [label("Label", "STATION AHEAD: SLOW DOWN", [0.5, 0.5], [0, 0], (360, 70), 26)], active=False),
        obj("SecondWarning", [rect([0.5, 0.75], [0, 0], (360, 70)), comp("Image", color=[1, 0.6, 0, 0.9])],
            active=False),
        obj("StopSign", [rect([0.5, 0.65], [0, 0], (120, 120)), comp("Image", color=[0.9, 0, 0, 1])], active=False),
        obj("ParkingIndicator", [rect([0.5, 0.05], [0, 0], (400, 24)),
                                 comp("Slider", minValue=0, maxValue=1, value=0, interactable=False)]),
    ])


def canvas(trains):
    gc = comp(
        "GameController",
        trainmanager=[f"Trains/{t}" for t in trains],
        directionLight="Sun",
        sound="Sound",
        raceslider="Canvas/HUD/Controls/SpeedLever",
        junctioncontroller="Canvas/HUD/Controls/JunctionLever",
        trainBrakeRatio=0.6,
        trainSpeed="Canvas/HUD/SpeedText",
        comScore="Canvas/CompletePanel/ComScore", failScore="Canvas/FailPanel/FailScore",
        timeupScore="Canvas/TimeOverPanel/TimeupScore",
        comTime="Canvas/CompletePanel/ComTime", failTime="Canvas/FailPanel/FailTime",
        timeupTime="Canvas/TimeOverPanel/TimeupTime",
        lvlNo="Canvas/HUD/LevelText", score_Text="Canvas/HUD/ScoreText",
        rewardtxt="Canvas/CompletePanel/ComScore",
        dooropen="Canvas/HUD/DoorOpen", doorclose="Canvas/HUD/DoorClose",
        pause_pennel="Canvas/PausePanel", rate_us_pennel="Canvas/RateUsPanel",
        game_fail_pennel="Canvas/FailPanel", time_over_pennel="Canvas/TimeOverPanel",
        level_com_pennel="Canvas/CompletePanel",
        raindrop="Canvas/RainDrops", obj_pannel="Canvas/ObjectivePanel",
        cityEnv="Environment/City", SnowEnv="Environment/Snow", VillageEnv="Environment/Village",
        btn2x="Canvas/CompletePanel/DoubleReward",
        snowinCam="Environment/SnowFall", snowinCamrotation="Environment/SnowFallOrbit",
        timeSec=[240.0] * LEVELS,
        trainsMoving=["Traffic/Freight"],
        snowSky="snow",
    )
    return obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720]), gc], [
        hud(),
        obj("RainDrops", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                          comp("Image", color=[0.7, 0.8, 1, 0.25])], active=False),
        panel("ObjectivePanel", "Stop at both stations", [
            label("Text", "Open the doors, let the passengers board, and drive on.", [0.5, 0.6], [0, 0],
                  (900, 60), 28),
            button("Ok", "Ok", [0.5, 0.35], [0, 0], caption="OK")]),
        panel("PausePanel", "PAUSED", [
            button("Resume", "Resume_Button", [0.5, 0.55], [0, 0], (200, 70), caption="Resume"),
            button("Restart", "Game_Restart", [0.5, 0.43], [0, 0], (200, 70), caption="Restart"),
            button("Home", "Back_to_Main_Button", [0.5, 0.31], [0, 0], (200, 70), caption="Home")]),
        outcome_panel("CompletePanel", "LEVEL COMPLETE", "ComScore", "ComTime", [
            button("Next", "Next_Button", [0.5, 0.18], [0, 0], (200, 70), caption="Next"),
            button("DoubleReward", "TwoxBtn", [0.8, 0.6], [0, 0], (200, 70), caption="2x CASH",
                   color=(0.9, 0.7, 0.1, 1))]),
        outcome_panel("FailPanel", "LEVEL FAILED", "FailScore", "FailTime"),
        outcome_panel("TimeOverPanel", "TIME OVER", "TimeupScore", "TimeupTime"),
        panel("RateUsPanel", "Enjoying Trackside?", []),
    ])


# ---- Track ------------------------------------------------------------------------------

def polyline(points, step=20.0):
    """Control points every `step` metres along straight pieces between the given corners."""
    out = [points[0]]
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        n = max(1, int(math.hypot(x1 - x0, z1 - z0) // step))
        for k in range(1, n + 1):
            out.append((x0 + (x1 - x0) * k / n, z0 + (z1 - z0) * k / n))
    return out


def spline(name, points, connections=None, junction_at=None):
    connections = connections or {}
    children = []
    for i, (x, z) in enumerate(points):
        comps = [comp("SplineControlPoint", **({"connections": connections[i]} if i in connections else {}))]
        if i == junction_at:
            comps.append(comp("MDJunctionControl", UseJunction=False))
        children.append(obj(f"CP{i}", comps, position=(x, 0, z)))
    return obj(name, [comp("Spline")], children)


def volume(name, tag, x, z, size=(8, 6, 12), active=True):
    return obj(name, [comp("BoxCollider", isTrigger=True, size=list(size))], tag=tag, position=(x, 2, z),
               active=active)


MAIN = polyline([(0, 0), (0, 400), (60, 560), (60, 760), (0, 900), (0, 1300)])
JUNCTION_INDEX = 15  # a control point on the straight before the first curve (z = 300)
BRANCH = [(0, 300)] + polyline([(0, 300), (-40, 420), (-40, 600)])[1:]
LOOP = polyline([(120, 0), (120, 500), (220, 500), (220, 0), (120, 0)])


def level(index):
    prefix = f"Levels/Level{index}"
    main = spline("MainLine", MAIN, {JUNCTION_INDEX: [f"{prefix}/Branch/CP0"]}, JUNCTION_INDEX)
    branch = spline("Branch", BRANCH)
    loop = spline("Loop", LOOP, {len(LOOP) - 1: [f"{prefix}/Loop/CP0"]})
    volumes = [
        volume("Warn1", "warn1", 0, 200),
        volume("Park1", "park", 0, 250),
        volume("JunctionOff", "junctionoff", 0, 280),
        volume("JunctionOn", "junctionon", 0, 340),
        volume("RainStart", "rain", 60, 600),
        volume("RainStop", "rain", 60, 720),
        volume("Warn1b", "warn1", 0, 1000),
        volume("Park2", "park", 0, 1050, active=False),
        volume("EndOfLine", "over", 0, 1290),
        volume("WrongBranch", "over", -40, 590),
    ]
    return obj(f"Level{index}", [], [main, branch, loop] + volumes, active=False)


# ---- Trains -----------------------------------------------------------------------------

def controller(name, spline_path, tag, speed=0.0):
    return obj(name, [comp("SplineController", spline=spline_path, speed=speed)], tag=tag)


def car(train_path, index, tag, speed, size):
    path = f"{train_path}/Car{index}"
    return obj(f"Car{index}", [comp("TrainCarManager", Waggon=f"{path}/Body", FrontAxis=f"{path}/FrontAxle",
                                    BackAxis=f"{path}/BackAxle")], [
        obj("Body", [comp("SplineController", speed=speed), comp("BoxCollider", size=list(size))], tag=tag),
        controller("FrontAxle", None, tag, speed),
        controller("BackAxle", None, tag, speed),
    ])


def camera_rig(train_path):
    return [
        obj("MainCam", [comp("Camera", fieldOfView=60, farClipPlane=300)], active=False, position=(0, 8, -25),
            rotation=[12, 0, 0]),
        obj("PassengerCam", [comp("Camera", fieldOfView=50, farClipPlane=300)], active=False,
            position=(-12, 3, 0), rotation=[5, 60, 0]),
        obj("DriveCam", [comp("Camera", fieldOfView=70, farClipPlane=300)], active=False, position=(0, 3, 4)),
        obj("rotationcam", [comp("Camera", fieldOfView=60, farClipPlane=300)], active=False,
            position=(15, 6, 0), rotation=[10, -90, 0]),
        obj("StartCams", [], [obj(f"Shot{k}", [comp("Camera")], active=False) for k in range(3)]),
    ]


def train(index, cars):
    name = f"Train{index}"
    path = f"Trains/{name}"
    level_splines = [f"Levels/Level{0}/MainLine" for _ in range(LEVELS)]
    return obj(name, [
        comp("TrainManager", Spline=level_splines, Speed=0, Position=[150.0] * LEVELS, startCams=f"{path}/StartCams"),
        comp("PlayerController", sound="Sound", parkingsld="Canvas/HUD/ParkingIndicator",
             parking1=["Levels/Level0/Park1"] * LEVELS, parking2=["Levels/Level0/Park2"] * LEVELS,
             aboveImg="Canvas/HUD/JunctionZone", maincam=f"{path}/MainCam", passangercam=f"{path}/PassengerCam",
             Drivecam=f"{path}/DriveCam", rotationcam=f"{path}/rotationcam", maincontrol="Canvas/HUD/Controls",
             dooropenbtn="Canvas/HUD/DoorOpen", doorclosebtn="Canvas/HUD/DoorClose",
             firstWarning="Canvas/HUD/FirstWarning", secondWarning="Canvas/HUD/SecondWarning",
             stop="Canvas/HUD/StopSign", rain="Environment/Rain", directionL="Sun",
             drivercamrain="Canvas/RainDrops", rotaioncamrain="Environment/RainOrbit", rains="Sound/Rain"),
        comp("Rigidbody", isKinematic=True),
    ], camera_rig(path) + [car(path, k, "Player", 0.0, (3, 4, CAR_SIZE)) for k in range(cars)], active=False)


def freight():
    path = "Traffic/Freight"
    return obj("Freight", [comp("TrainManager", Spline=["Levels/Level0/Loop"] * LEVELS, Speed=8,
                                Position=[60.0] * LEVELS)],
               [car(path, k, "Untagged", 8.0, (3, 4, CAR_SIZE)) for k in range(4)])


def main():
    drivable = [train(0, 3), train(1, 4)]
    # Trains 2..7 have no scene data of their own yet; their slots reuse the first two.
    slots = [f"Train{k % 2}" for k in range(TRAINS)]
    scene = {"objects": [
        obj("Sun", [comp("Light", type=0, color=[1, 0.95, 0.85, 1], intensity=1.1)], rotation=[50, -30, 0]),
        obj("World", [comp("RenderSettings", sky="day", ambient=[0.55, 0.55, 0.6, 1])]),
        obj("Sound", [comp("SoundManager", source1="Sound/Music", source2="Sound/Effects", buttonclick="buttonclick",
                           HornSoundclip="horn", blinksound="signalblink",
                           radiosounds=["radio1", "radio2", "radio3"], busdoorOpen="dooropen",
                           walkieTalkieSound="walkietalkie", trainBrakeSound="trainbrake",
                           passengerSound="passengers")],
            [obj("Music", [comp("AudioSource")]), obj("Effects", [comp("AudioSource")]),
             obj("Rain", [comp("AudioSource", clip="rain", loop=True)], active=True)]),
        obj("Countdown", [comp("Timemanager", TimeText="Canvas/HUD/Countdown/TimeText",
                               TimeObject="Canvas/HUD/Countdown")]),
        obj("LevelManager", [comp("LevelManager", levels=[f"Levels/Level{0}"] * LEVELS,
                                  train=[f"Trains/{s}" for s in slots])]),
        obj("Environment", [], [
            obj("City", [], active=False), obj("Snow", [], active=False), obj("Village", [], active=False),
            obj("SnowFall", [], active=False), obj("SnowFallOrbit", [], active=False),
            obj("Rain", [], active=False), obj("RainOrbit", [], active=False)]),
        obj("Levels", [], [level(0)]),
        obj("Trains", [], drivable),
        obj("Traffic", [], [freight()]),
        canvas(slots),
    ]}
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "data", "scenes", "gameplay.json")
    with open(out, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
