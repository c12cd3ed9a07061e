#!/usr/bin/env python3
"""Writes data/scenes/gameplay.json: the driving scene with its HUD, tracks, trains and volumes.

The trains, the environments and the levels come from the content manifest, data/content.json
(tools/content.py); how they are built is here. The scene is mostly repetition (an entry per level
in many tables, three spline controllers per car, control points every few metres), so it is
generated; the output is committed. Run it after changing the manifest or the layout below:
python3 tools/make_gameplay.py. It also writes src/state/GeneratedCounts.h, the counts the game
falls back on. With --check it writes nothing and fails when the committed scene or header differs
from what it would write. --data DIR reads DIR/content.json and writes DIR/scenes/gameplay.json
(and no header); --out writes the scene elsewhere.
"""
import argparse
import math
import os
import random
import sys

import content
import scene_json

CAR_SIZE = 10
CAR_GAP = 1
AXIS_DISTANCE = 8


def use_content(manifest):
    """Builds from `manifest` (a content.Content) from now on. Every table of the scene follows
    its trains and levels; these names are its shorthands."""
    global CONTENT, LEVELS, TRAINS, LOOKS, ENVIRONMENTS, _BUSY
    CONTENT = manifest
    LEVELS = len(manifest.levels)
    TRAINS = len(manifest.trains)
    LOOKS = [Look.of(t) for t in manifest.trains]
    ENVIRONMENTS = {e["name"]: e for e in manifest.environments}
    _BUSY = None  # the cells the levels' lines take, worked out again for these levels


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


def component(o, cls):
    """The first component of class `cls` on object `o`."""
    return next(c for c in o["components"] if c["class"] == cls)


def last_child(o):
    return o["children"][-1]


def place(o, position, rotation=None):
    """Sets where object `o` stands, replacing any transform it had."""
    o["transform"] = {"position": list(position)}
    if rotation is not None:
        o["transform"]["rotation"] = rotation


def bind(op, target, arg=None):
    b = {"op": op, "target": target}
    if arg is not None:
        b["arg"] = arg
    return b


# ---- HUD ----------------------------------------------------------------------------------

def rect(anchor, pos, size):
    return comp("RectTransform", anchorMin=anchor, anchorMax=anchor, anchoredPosition=pos, sizeDelta=size)


def label(name, text, anchor, pos, size=(200, 40), font=24, active=True, color=None):
    t = comp("Text", text=text, fontSize=font)
    if color is not None:
        t["color"] = list(color)
    return obj(name, [rect(anchor, pos, size), t], active=active)


def picture(name, anchor, pos, size, color, sprite=None, rotation=None, pivot=None):
    r = rect(anchor, pos, size)
    if pivot is not None:
        r["pivot"] = list(pivot)
    c = comp("Image", color=list(color))
    if sprite:
        c["sprite"] = sprite
    o = obj(name, [r, c])
    if rotation is not None:
        o["transform"] = {"rotation": [0, 0, rotation]}
    return o


# The HUD's look: dark translucent plates under its readouts, so they read on a pale snow sky and
# on bright ground alike; gold for cash, muted captions that say what each number is.
PLATE = (0.03, 0.05, 0.1, 0.6)
GOLD = (1.0, 0.82, 0.2, 1)
MUTED = (0.8, 0.85, 0.95, 1)
# Buttons are at least this tall, so that at a tablet's scale (0.75) they are still 48 points.
BUTTON_SIZE = (200, 72)


def button(name, op, anchor, pos, size=BUTTON_SIZE, caption=None, arg=None, color=(0.2, 0.5, 0.9, 1), active=True,
           target="Canvas", font=24, icon=None):
    children = [label("Label", caption, [0.5, 0.5], [0, 0], size, font)] if caption else []
    if icon:
        side = min(size) * 0.6
        children.append(picture("Icon", [0.5, 0.5], [0, 0], (side, side), (1, 1, 1, 1), f"icon:{icon}"))
    return obj(name, [rect(anchor, pos, size), comp("Image", color=list(color)),
                      comp("Button", onClick=[bind(op, target, arg)])], children, active=active)


def photo_button():
    """The pause panel's camera: a photo of the scene without the HUD (touch screens only)."""
    b = button("PhotoButton", "TakePhoto", [0.5, 0.19], [0, 0], (200, 70), caption="Photo",
               target="Canvas/PausePanel/PhotoButton")
    b["components"].append(comp("PhotoButton"))
    return b


def panel(name, title, children, color=(0.02, 0.03, 0.07, 0.95), active=False):
    # Nearly opaque: a panel hides the HUD under it, so no control shows half cut by its own.
    return obj(name, [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 0],
                           sizeDelta=[0, 0]),
                      comp("Image", color=list(color), raycastTarget=True)],  # keeps taps off the HUD
               [label("Title", title, [0.5, 0.8], [0, 0], (700, 80), 48)] + children, active=active)


def outcome_panel(name, title, score_label, time_label, extra=()):
    return panel(name, title, [
        label(score_label, "0", [0.5, 0.6], [0, 0], (300, 50), 36),
        label(time_label, "0:0", [0.5, 0.5], [0, 0], (300, 50), 36),
        button("Restart", "Game_Restart", [0.4, 0.3], [0, 0], caption="Restart"),
        button("Home", "Back_to_Main_Button", [0.6, 0.3], [0, 0], caption="Home"),
    ] + list(extra))


def lever_notches(name, anchor, height, notches):
    """A scale beside a lever, one mark a notch, so the handle shows which notch it stands in."""
    marks = [picture("Plate", anchor, (-56, 0), (30, height + 24), PLATE)]
    for k in range(notches + 1):
        y = -height / 2 + height * k / notches
        marks.append(picture(f"Notch{k}", anchor, (-56, y), (12 if k % 3 else 22, 3), MUTED))
    return obj(name, [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])], marks)


def caption(name, text, anchor, pos, size):
    """A lever's name on its plate."""
    return obj(name, [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])], [
        picture("Plate", anchor, pos, size, PLATE),
        label("Label", text, anchor, pos, size, 20, color=MUTED)])


def hud():
    lever_path = "Canvas/HUD/Controls/SpeedLever"
    # Manual transmission's five gears: a mark across the lever at each, shown in manual only.
    notch_marks = obj("NotchMarks", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])], [
        obj(f"Notch{n}", [rect([0.5, n / 4], [0, 0], (96, 6)),
                          comp("Image", color=[0.95, 0.8, 0.2, 1], raycastTarget=False)])
        for n in range(5)
    ], active=False)
    speed_lever = obj("SpeedLever", [
        rect([0.92, 0.35], [0, 0], (80, 360)),
        comp("Image", color=[0.15, 0.15, 0.15, 0.8]),
        comp("Slider", minValue=0, maxValue=12, value=0, direction="vertical"),
        comp("AudioSource", clip="buttonclick"),
        comp("TransmissionLever", lever=lever_path, notchMarks=lever_path + "/NotchMarks", click=lever_path),
        comp("TiltLever", lever=lever_path),
    ], [notch_marks])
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
                   [lever_notches("SpeedNotches", [0.92, 0.35], 360 - 80, 12),
                    caption("SpeedLeverCaption", "SPEED", [0.92, 0.35], [0, 202], (120, 36)),
                    speed_lever,
                    caption("JunctionLeverCaption", "JUNCTION", [0.08, 0.35], [0, 172], (130, 36)),
                    junction_lever, brake,
                    button("HornButton", "HournSound", [0.7, 0.12], [0, 0], (130, 72), caption="HORN")])
    # The level's numbers at the top left, each on its plate with what it is: cash, level.
    readouts = [
        picture("CashPlate", [0, 1], [150, -46], (250, 64), PLATE),
        picture("CashIcon", [0, 1], [58, -46], (40, 40), GOLD, "icon:cash"),
        label("ScoreText", "0", [0, 1], [175, -46], (170, 60), 32, color=GOLD),
        picture("LevelPlate", [0, 1], [150, -118], (250, 56), PLATE),
        label("LevelCaption", "LEVEL", [0, 1], [85, -118], (110, 56), 22, color=MUTED),
        label("LevelText", "1", [0, 1], [195, -118], (110, 56), 32),
        # The cash walkers' bonus, beside the cash it adds to.
        label("CashText", "", [0, 1], [345, -46], (130, 40), 22, color=GOLD),
        obj("Passengers", [rect([0, 1], [150, -184], (250, 56)), comp("Image", color=list(PLATE)),
                           comp("PassengerCounter", countText="Canvas/HUD/Passengers/Count",
                                passengers=[f"Levels/Level{n}/Park1Passengers/Passenger{k}"
                                            for n in range(LEVELS) for k in range(PASSENGERS_PER_STATION)])], [
            picture("Icon", [0, 0.5], [33, 0], (36, 36), MUTED, "icon:person"),
            label("Count", "0", [0.5, 0.5], [45, 0], (110, 56), 32)]),
    ]
    return obj("HUD", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])], [
        controls,
        # The lever's own reading stays with the level controller; the dial is the one speed shown.
        obj("SpeedText", [rect([0.92, 0.7], [0, 0], (160, 60)), comp("Text", text="00", fontSize=40, enabled=False)]),
    ] + readouts + [
        # Below the standard banner that the level shows at the top right (320 x 50).
        obj("Countdown", [rect([0.66, 0.88], [0, 0], (200, 54)), comp("Image", color=list(PLATE))],
            [label("Caption", "TIME", [0, 0.5], [38, 0], (64, 54), 18, color=MUTED),
             label("TimeText", "00:00", [0.6, 0.5], [0, 0], (110, 54), 30)], active=False),
        button("PauseButton", "Pause_Button", [0.96, 0.86], [0, 0], (70, 70), icon="pause"),
        button("DoorOpen", "DoorOpen", [0.5, 0.15], [0, 0], (220, 80), caption="OPEN DOORS", active=False),
        button("DoorClose", "DoorClose", [0.5, 0.15], [0, 0], (220, 80), caption="CLOSE DOORS", active=False),
        # The junction-ahead sign over its lever, clear of the orbit view's joystick.
        obj("JunctionZone", [rect([0.08, 0.7], [0, 0], (100, 100)), comp("Image", color=[1, 0.8, 0.1, 1])],
            active=False),
        obj("FirstWarning", [rect([0.5, 0.75], [0, 0], (460, 70)), comp("Image", color=[1, 0.6, 0, 0.9])],
            [label("Label", "STATION AHEAD: SLOW DOWN", [0.5, 0.5], [0, 0], (460, 70), 26)], active=False),
        obj("SecondWarning", [rect([0.5, 0.75], [0, 0], (460, 70)), comp("Image", color=[1, 0.6, 0, 0.9])],
            active=False),
        # Under the first level's hints, which may still show when it comes.
        obj("StopSign", [rect([0.5, 0.48], [0, 0], (120, 120)), comp("Image", color=[0.9, 0, 0, 1])], active=False),
        obj("ParkingIndicator", [rect([0.5, 0.05], [0, 0], (400, 24)),
                                 comp("Slider", minValue=0, maxValue=1, value=0, interactable=False)]),
    ] + view_controls())


# The dial: a quadrant, its needle upright at 0 and turned one degree clockwise per km/h, so 90 km/h
# lies flat to the right; the trains top out near 45.
DIAL_PIVOT = (20 - 100, 15 - 85)  # from the dial's centre (200 x 170)
DIAL_TICKS = (92, 104)            # inner and outer radius of the marks


def dial_mark(kmh):
    inner, outer = DIAL_TICKS
    major = kmh % 30 == 0
    length = outer - inner + (6 if major else 0)
    width = 4 if major else 2
    return picture(f"Tick{kmh}", [0.5, 0.5], DIAL_PIVOT, (width, length), (1, 1, 1, 0.9 if major else 0.6),
                   rotation=-kmh, pivot=[0.5, -(inner - (6 if major else 0)) / length])


def dial_number(kmh):
    radius = 118
    a = math.radians(kmh)
    pos = (DIAL_PIVOT[0] + radius * math.sin(a), DIAL_PIVOT[1] + radius * math.cos(a))
    return label(f"Mark{kmh}", str(kmh), [0.5, 0.5], [round(pos[0], 1), round(pos[1], 1)], (36, 24), 15,
                 color=MUTED)


def speedometer():
    """The one speed the HUD shows, in km/h: a needle over marks every 10 km/h, and the number."""
    needle = comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=list(DIAL_PIVOT),
                  sizeDelta=[6, 100], pivot=[0.5, 0])
    return obj("Speedometer", [rect([0.25, 0.15], [0, 0], (200, 170)), comp("Image", color=[0.08, 0.08, 0.1, 0.75],
                                                                           raycastTarget=False)],
               [dial_mark(v) for v in range(0, 91, 10)] + [dial_number(v) for v in (0, 30, 60, 90)] + [
        label("Number", "0", [0.5, 0.5], [58, 50], (80, 44), 34),
        label("Unit", "km/h", [0.5, 0.5], [58, 16], (70, 24), 16, color=MUTED),
        obj("Needle", [needle, comp("Image", color=[1, 0.25, 0.1, 1], raycastTarget=False)]),
        picture("Hub", [0.5, 0.5], DIAL_PIVOT, (14, 14), (0.9, 0.9, 0.9, 1)),
    ])


def view_controls():
    """The speedometer and the buttons that change what the player sees or hears."""
    return [
        speedometer(),
        button("CameraButton", "ChangeCamera", [0.78, 0.8], [0, 0], (70, 70), icon="camera"),
        button("RadioButton", "RadioSounds", [0.78, 0.69], [0, 0], (70, 70), target="Sound", icon="radio"),
        button("MapButton", "zoom", [0.78, 0.58], [0, 0], (70, 70), target="MapView", icon="map"),
    ]


def map_view():
    """The full-screen map: a camera high over the line, the hint and the cancel button. It pauses
    the game while it is open."""
    return obj("MapView", [comp("MapManager", mapCamera="MapView/MapCamera", mainCanvas="Canvas/HUD",
                                MiniMapCanvas="Canvas/HUD/Speedometer", CancelBtn="Canvas/MapCancel",
                                mapHint="Canvas/MapHint")], [
        obj("MapCamera", [comp("Camera", fieldOfView=60, farClipPlane=2000, depth=5)], active=False,
            position=(0, 700, 700), rotation=[90, 0, 0]),
    ])


def map_widgets():
    # CLOSE sits below the standard banner's corner (320 x 50 at the top right), which takes every
    # tap on it, at every screen shape; the hint keeps left of the banner.
    return [
        button("MapCancel", "Cancle", [1, 1], [-100, -104], (150, 72), caption="CLOSE", target="MapView",
               active=False),
        label("MapHint", "MAP - the game is paused", [0.35, 1], [0, -50], (500, 50), 28, active=False),
    ]


def ok_button():
    """Dismissing the objective starts the level's cut-scene."""
    b = button("Ok", "Ok", [0.5, 0.35], [0, 0], caption="OK")
    component(b, "Button")["onClick"].append(bind("CutSceneCams", "Canvas"))
    return b


def canvas(trains, time_limits):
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
        timeSec=time_limits,
        trainsMoving=["Traffic/Freight"],
        snowSky="snow",
    )
    return obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720]), gc], [
        hud(),
        # Drops on the cab's lens: drawn over the HUD, so it must let every tap through.
        obj("RainDrops", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                          comp("Image", color=[0.7, 0.8, 1, 0.25], raycastTarget=False), comp("CabScreenRain")],
            active=False),
        panel("ObjectivePanel", "Stop at both stations", [
            label("Text", "Open the doors, let the passengers board, and drive on.", [0.5, 0.6], [0, 0],
                  (900, 60), 28),
            ok_button()], active=True),
        panel("PausePanel", "PAUSED", [
            button("ResumeButton", "Resume_Button", [0.5, 0.55], [0, 0], (200, 70), caption="Resume"),
            button("Restart", "Game_Restart", [0.5, 0.43], [0, 0], (200, 70), caption="Restart"),
            button("Home", "Back_to_Main_Button", [0.5, 0.31], [0, 0], (200, 70), caption="Home"),
            photo_button()]),
        outcome_panel("CompletePanel", "LEVEL COMPLETE", "ComScore", "ComTime", [
            button("NextButton", "Next_Button", [0.5, 0.18], [0, 0], (200, 70), caption="Next"),
            button("DoubleReward", "TwoxBtn", [0.8, 0.6], [0, 0], (200, 70), caption="2x CASH",
                   color=(0.9, 0.7, 0.1, 1))]),
        outcome_panel("FailPanel", "LEVEL FAILED", "FailScore", "FailTime"),
        outcome_panel("TimeOverPanel", "TIME OVER", "TimeupScore", "TimeupTime"),
        # The frame-rate readout for tuning; switched on by hand (or a script), never for players.
        obj("FrameRate", [rect([0.5, 0.97], [0, 0], (300, 30)), comp("Text", text="", fontSize=18),
                          comp("FPSDisplay", fpsText="Canvas/FrameRate")], active=False),
        panel("RateUsPanel", "Enjoying Trackside?", [
            label("Text", "Rate us on the store: it helps a small studio a lot.", [0.5, 0.6], [0, 0], (900, 60), 28),
            button("Rate", "Like_It_Button", [0.4, 0.4], [0, 0], (200, 70), caption="Rate now",
                   color=(0.9, 0.7, 0.1, 1)),
            button("Later", "Latter_Button", [0.6, 0.4], [0, 0], (200, 70), caption="Later")],
              # Opaque: it opens over the completion panel, whose title must not show through.
              color=(0.02, 0.03, 0.07, 1)),
    ] + map_widgets())


# ---- Teaching and rewards: the first level's hints, each level's objective, why a level
# failed, and the stars of a completed one. Added to the canvas by name, so the HUD's and the
# panels' own layout stays in canvas() and hud().

AMBER = [1, 0.78, 0.2, 1]
HINT_BOX = [0.06, 0.08, 0.14, 0.88]

# The first level's hints: name, heading, what to do, and the arrow towards the control.
HINTS = [
    ("SpeedHint", "SPEED LEVER", "Push the lever on the right up to drive", "next"),
    ("SlowHint", "SLOW DOWN", "A station ahead: pull the speed lever down", "next"),
    ("DoorsHint", "DOORS", "Tap OPEN DOORS to let the passengers on", None),
    ("JunctionHint", "JUNCTION LEVER", "Pulled down, the left lever takes the branch", "prev"),
]

# Stars: three while at least this share of the margin the built-in driver leaves is still on
# the clock, two from the second share, one for any completion.
THREE_STARS_SHARE = 0.6
TWO_STARS_SHARE = 0.3


def child(o, name):
    return next(c for c in o.get("children", []) if c["name"] == name)


def coloured(o, color):
    component(o, "Text")["color"] = list(color)
    return o


def icon_image(name, sprite, anchor, pos, size, color=(1, 1, 1, 1), active=True):
    return obj(name, [rect(anchor, pos, size), comp("Image", color=list(color), sprite=f"icon:{sprite}",
                                                    raycastTarget=False)], active=active)


def hint_box(name, heading, text, arrow):
    """A hint over the view; it lets every tap through to what lies under it."""
    parts = [coloured(label("Heading", heading, [0.5, 0.72], [0, 0], (480, 40), 26), AMBER),
             label("Text", text, [0.5, 0.3], [0, 0], (500, 40), 22)]
    if arrow:
        parts.append(icon_image("Arrow", arrow, [1 if arrow == "next" else 0, 0.5], [0, 0], (48, 48), AMBER))
    # Above the orbit view's joystick, below the station warning that the slow-down hint shows
    # with, and its arrow short of the view buttons.
    return obj(name, [rect([0.5, 0.63], [0, 0], (560, 90)), comp("Image", color=HINT_BOX, raycastTarget=False)],
               parts, active=False)


def lever_hints():
    hints = {name: f"Canvas/HUD/Hints/{name}" for name, _, _, _ in HINTS}
    return obj("Hints", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                         comp("LeverHints", level=0, objective="Canvas/ObjectivePanel",
                              speedLever="Canvas/HUD/Controls/SpeedLever", firstWarning="Canvas/HUD/FirstWarning",
                              doorButton="Canvas/HUD/DoorOpen", junctionSign="Canvas/HUD/JunctionZone",
                              speedHint=hints["SpeedHint"], slowHint=hints["SlowHint"],
                              doorsHint=hints["DoorsHint"], junctionHint=hints["JunctionHint"])],
               [hint_box(*h) for h in HINTS])


def fail_reason_label():
    return coloured(label("Reason", "", [0.5, 0.7], [0, 0], (700, 50), 34), AMBER)


def star_thresholds():
    three, two = [], []
    for k in range(LEVELS):
        lay = Layout(k)
        margin = lay.time_limit() - lay.driver_time()
        three.append(round(THREE_STARS_SHARE * margin, 1))
        two.append(round(TWO_STARS_SHARE * margin, 1))
    return three, two


def completion_stars():
    """The completion panel's stars (dim places, gold ones that fill in), the cash counting up,
    the best time and the celebration's own sound: the level's effects are off behind a panel."""
    here = "Canvas/CompletePanel"
    places = [icon_image(f"Place{k}", "star", [0.5, 0.69], [(k - 1) * 90, 0], (72, 72), (1, 1, 1, 0.2))
              for k in range(3)]
    gold = [icon_image(f"Star{k}", "star", [0.5, 0.69], [(k - 1) * 90, 0], (72, 72), AMBER, active=False)
            for k in range(3)]
    cash = obj("Cash", [rect([0.2, 0.6], [0, 0], (260, 60))], [
        icon_image("Icon", "cash", [0, 0.5], [30, 0], (44, 44), AMBER),
        coloured(label("CashCount", "0", [0.5, 0.5], [25, 0], (190, 60), 36), AMBER)])
    three, two = star_thresholds()
    stars = comp("LevelStars", threeStarsLeft=three, twoStarsLeft=two,
                 stars=[f"{here}/Star{k}" for k in range(3)], cashText=f"{here}/Cash/CashCount",
                 bestText=f"{here}/BestTime", effects=f"{here}/Celebration", starClip="star",
                 fanfareClip="fanfare")
    return places + gold + [cash, label("BestTime", "", [0.5, 0.43], [0, 0], (400, 40), 26),
                            obj("Celebration", [comp("AudioSource"), stars])]


def teaching_and_rewards(canvas_obj):
    """Adds the hints, the objective's own line, the failure reasons and the stars to the
    canvas."""
    child(canvas_obj, "HUD")["children"].append(lever_hints())
    objective = child(canvas_obj, "ObjectivePanel")
    objective["children"].insert(1, coloured(label("Brings", "", [0.5, 0.7], [0, 0], (900, 50), 30), AMBER))
    objective["components"].append(comp("LevelObjective", objectives=[lv["objective"] for lv in CONTENT.levels],
                                        objectiveText="Canvas/ObjectivePanel/Brings"))
    child(canvas_obj, "FailPanel")["children"].append(fail_reason_label())
    child(canvas_obj, "TimeOverPanel")["children"].append(fail_reason_label())
    canvas_obj["components"].append(comp("FailReason", failReasonText="Canvas/FailPanel/Reason",
                                         timeOverReasonText="Canvas/TimeOverPanel/Reason"))
    child(canvas_obj, "CompletePanel")["children"].extend(completion_stars())
    return canvas_obj


# ---- Shapes -----------------------------------------------------------------------------

def shape(kind, color, size=(1, 1, 1), emissive=False, material=None):
    c = comp("Shape", shape=kind, color=list(color), size=list(size))
    if emissive:
        c["emissive"] = True
    if material:
        c["material"] = material
    return c


def solid(name, kind, color, position, size, rotation=None, active=True, emissive=False, tag=None,
          material=None):
    return obj(name, [shape(kind, color, size, emissive, material)], position=position, rotation=rotation,
               active=active, tag=tag)


def unshadowed(part):
    """`part` with its shape casting no shadow: what lies flat on the ground, or is as thin as a
    wire, would cost the shadow pass as much as a house and show nothing."""
    component(part, "Shape")["castShadow"] = False
    return part


# ---- Track ------------------------------------------------------------------------------

def polyline(points, step=20.0):
    """Control points every `step` metres along straight pieces between the given corners."""
    out = [points[0]]
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        n = max(1, int(math.hypot(x1 - x0, z1 - z0) // step))
        for k in range(1, n + 1):
            out.append((x0 + (x1 - x0) * k / n, z0 + (z1 - z0) * k / n))
    return out


def spline(name, points, connections=None, junctions=()):
    connections = connections or {}
    children = []
    for i, (x, y, z) in enumerate(points):
        comps = [comp("SplineControlPoint", **({"connections": connections[i]} if i in connections else {}))]
        if i in junctions:
            comps.append(comp("MDJunctionControl", UseJunction=False))
        children.append(obj(f"CP{i}", comps, position=(x, y, z)))
    return obj(name, [comp("Spline")], children)


def volume(name, tag, x, z, size=(8, 6, 12), active=True, components=(), children=()):
    return obj(name, [comp("BoxCollider", isTrigger=True, size=list(size), center=[0, 3, 0])] + list(components),
               children, tag=tag, position=(x, 0, z), active=active)


# What the failure panel says when the train runs into a failure volume.
WRONG_TRACK = "Wrong track"
OVERRAN = "Overran the station"


def fail_volume(name, x, z, cause):
    """A volume that fails the level, and the cause the failure panel names for it."""
    return volume(name, "over", x, z, components=[comp("FailCause", cause=cause)])


class Route:
    """A line laid piece by piece from the origin heading +z: straights and curves, control points
    every few metres, and a height profile of plateaus with even gradients between."""

    def __init__(self):
        self.points = [(0.0, 0.0)]
        self.heading = 0.0  # radians from +z toward +x
        self.marks = []     # (kind, distance from, distance to)
        self.length = 0.0

    def _add(self, x, z):
        x0, z0 = self.points[-1]
        self.length += math.hypot(x - x0, z - z0)
        self.points.append((x, z))

    def straight(self, length, kind=None):
        start = self.length
        x0, z0 = self.points[-1]
        n = max(1, int(length // 20))
        for k in range(1, n + 1):
            t = length * k / n
            self._add(x0 + math.sin(self.heading) * t, z0 + math.cos(self.heading) * t)
        if kind:
            self.marks.append((kind, start, self.length))

    def curve(self, degrees, radius):
        turn = math.radians(degrees)
        n = max(2, int(abs(turn) * radius // 10))
        x0, z0 = self.points[-1]
        side = 1 if turn > 0 else -1
        # The centre lies to the side the line turns to.
        cx = x0 + math.cos(self.heading) * radius * side
        cz = z0 - math.sin(self.heading) * radius * side
        h0 = self.heading
        for k in range(1, n + 1):
            h = h0 + turn * k / n
            self._add(cx - math.cos(h) * radius * side, cz + math.sin(h) * radius * side)
        self.heading = h0 + turn

    def bend(self, degrees, radius):
        """Out and back to the same heading."""
        self.curve(degrees, radius)
        self.straight(40)
        self.curve(-degrees, radius)

    def s_bend(self, degrees, radius):
        self.curve(degrees, radius)
        self.straight(30)
        self.curve(-2 * degrees, radius)
        self.straight(30)
        self.curve(degrees, radius)


GRADIENT = 0.035  # the climb to a bridge or an embankment, one in about thirty
BRIDGE_HEIGHT = 7.0
HILL_HEIGHT = 5.0


def plateaus(route):
    """Where the line stands high: (from, to, height) of each raised stretch."""
    out = []
    for kind, a, b in route.marks:
        if kind in ("bridge", "viaduct"):
            out.append((a, b, BRIDGE_HEIGHT))
        elif kind in ("hill", "cutting"):
            out.append((a, b, HILL_HEIGHT))
    return out


def height_at(highs, d):
    h = 0.0
    for a, b, top in highs:
        ramp = top / GRADIENT
        if a <= d <= b:
            t = 1.0
        elif a - ramp < d < a:
            t = (d - (a - ramp)) / ramp
        elif b < d < b + ramp:
            t = ((b + ramp) - d) / ramp
        else:
            continue
        h = max(h, top * t * t * (3 - 2 * t))
    return h


# The late levels' second junction (a "trap" straight of the manifest), just out of a tunnel or
# over a crossing, with its sign lit: a player who throws the lever at every sign takes its branch
# into a dead end.
TRAP_JUNCTION = 20.0   # metres into the trap straight: on one of its control points
TRAP_BRANCH = 200.0    # how far the branch runs beside the line to its buffer
TRAP_OFFSET = 30.0     # how far to the side its buffer stands

# Seconds the built-in driver spends besides running at its full 12 m/s: the objective, the
# start, both stops with their doors (calibrated by the level sweep).
DRIVER_SPEED = 12.0
DRIVER_OVERHEAD = 23.5


class Layout:
    """The route of one level: the main line, a branch that leaves it at the junction just past the
    first station and runs into a dead end, and where the features along it stand."""

    START = 150.0        # where the front of the train starts, metres along the main line
    STATION1 = 250.0     # centre of the first stop zone (on the straight before the junction)
    JUNCTION_Z = 300.0   # on the first straight; a control point falls exactly here
    OPENING = 400.0      # the straight every route opens with
    AFTER_STATION2 = 250.0

    def __init__(self, index):
        self.index = index
        self.side = 1 if index % 2 == 0 else -1          # which way the first curve swings
        level = CONTENT.levels[index]
        drive, self.margin, pieces = level["leastDrive"], level["timeMargin"], level["pieces"]
        route = Route()
        route.straight(self.OPENING)
        for piece in pieces:
            kind = piece[0]
            if kind == "straight":
                route.straight(piece[1], piece[2] if len(piece) > 2 else None)
            else:
                getattr(route, {"bend": "bend", "s": "s_bend", "curve": "curve"}[kind])(self.side * piece[1],
                                                                                           piece[2])
        if abs(route.heading) >= 1e-9:
            self.fault("pieces", "the route must end heading as it began (a curve left unmatched)")
        # The drive length is the least the level asks for: the last straight stays long enough
        # for the second station, its approach and the lorry's road.
        last = max(380.0, self.START + drive + self.AFTER_STATION2 - route.length)
        route.straight(last)
        self.route = route
        self.highs = plateaus(route)
        self.distances = [0.0]
        for (x0, z0), (x1, z1) in zip(route.points, route.points[1:]):
            self.distances.append(self.distances[-1] + math.hypot(x1 - x0, z1 - z0))
        self.main = [(x, height_at(self.highs, d), z) for (x, z), d in zip(route.points, self.distances)]
        self.length = route.length
        self.station2 = self.length - self.AFTER_STATION2
        self.end = self.length
        self.end_x = route.points[-1][0]
        self.junction_index = next(i for i, (x, y, z) in enumerate(self.main) if (x, z) == (0, self.JUNCTION_Z))
        away = -self.side * 40
        self.branch = [(0, 0, self.JUNCTION_Z)] + [(x, 0, z) for x, z in polyline(
            [(0, self.JUNCTION_Z), (away, 420), (away, 620)])[1:]]
        self.branch_end = (away, 610)
        self.rain_on = self.OPENING + 200
        self.rain_off = self.OPENING + 0.45 * (self.station2 - self.OPENING)
        self.marks = route.marks
        self.trap_index, self.trap_branch, self.trap_end = self.trap_junction()
        for kind, a, b in self.marks:
            if kind in ("tunnel", "crossing", "signal", "trap"):
                if max(self.at(d)[1] for d in (a, b, (a + b) / 2)) >= 0.01:
                    self.fault("pieces", f"the {kind} lies on a climb: put a straight between it and the "
                                         f"hill, bridge, viaduct or cutting before or after it")
        if self.at(self.station2 - 80)[1] != 0 or self.at(self.STATION1)[1] != 0:
            self.fault("pieces", "a station lies on a climb: end the route on the level")

    def fault(self, field, what):
        raise content.ContentError(f"{CONTENT.path}: /levels/{self.index}/{field}: {what}")

    def trap_junction(self):
        """The late levels' second junction: (control point index, branch points, buffer spot), or
        (None, [], None) on a level without one. The branch leaves to the side the line's next
        curve turns away from, so the two part company."""
        trap = next((a for kind, a, _ in self.route.marks if kind == "trap"), None)
        if trap is None:
            return None, [], None
        d = trap + TRAP_JUNCTION
        index = min(range(len(self.distances)), key=lambda i: abs(self.distances[i] - d))
        if abs(self.distances[index] - d) >= 1e-6:
            self.fault("pieces", "no control point where the trap's junction goes")
        away = -self.side * TRAP_OFFSET
        # The turnout as steep as the first junction's, then alongside the line to the buffer.
        points = [self.beside(d + f, away * min(1.0, f / 100.0)) for f in range(0, int(TRAP_BRANCH) + 1, 20)]
        points[0] = self.main[index]
        end = self.beside(d + TRAP_BRANCH - 10, away)
        return index, [(round(x, 3), y, round(z, 3)) for x, y, z in points], (end[0], end[2])

    def at(self, d):
        """(x, y, z, yaw in degrees) of the point `d` metres along the main line."""
        pts = self.route.points
        k = max(0, min(len(pts) - 2, next((i for i, s in enumerate(self.distances) if s > d), len(pts) - 1) - 1))
        (x0, z0), (x1, z1) = pts[k], pts[k + 1]
        span = self.distances[k + 1] - self.distances[k]
        f = 0 if span == 0 else (d - self.distances[k]) / span
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        return (x0 + (x1 - x0) * f, height_at(self.highs, d), z0 + (z1 - z0) * f, yaw)

    def beside(self, d, offset, up=0.0):
        """A point `offset` metres to the right of the line (left when negative)."""
        x, y, z, yaw = self.at(d)
        r = math.radians(yaw)
        return (x + math.cos(r) * offset, y + up, z - math.sin(r) * offset)

    def drive_length(self):
        return self.station2 - self.START

    def driver_time(self):
        return self.drive_length() / DRIVER_SPEED + DRIVER_OVERHEAD

    def time_limit(self):
        # The built-in driver's time with a margin for a human: wide on the first levels, tight
        # on the last.
        return float(round(self.driver_time() / (1 - self.margin)))


STATION_RED = (0.55, 0.15, 0.12, 1)
STATION_WALL = (0.88, 0.83, 0.72, 1)
STATION_TRIM = (0.3, 0.3, 0.32, 1)


def platform(name, z, side=1):
    """A platform 48 m long beside the line: a paved deck wide enough for the waiting passengers,
    a canopy on columns over its middle and the station building behind it."""
    x = side * 5.3
    back = side * 7.8  # the deck's far edge
    parts = [
        solid("Deck", "box", (0.62, 0.6, 0.58, 1), (x, 0.5, z), (5.0, 1.0, 48), material="tiles"),
        solid("Edge", "box", (0.95, 0.85, 0.1, 1), (side * 2.95, 1.01, z), (0.3, 0.02, 48)),
        solid("Kerb", "box", (0.5, 0.49, 0.47, 1), (side * 2.85, 0.95, z), (0.12, 0.12, 48)),
    ]
    parts += canopy(x, z, side)
    parts += [
        solid("Bench", "box", (0.45, 0.3, 0.15, 1), (x + side * 1.6, 1.3, z - 2), (0.6, 0.5, 3)),
        solid("BenchBack", "box", (0.45, 0.3, 0.15, 1), (x + side * 1.9, 1.75, z - 2), (0.1, 0.5, 3)),
        obj("Fan", [comp("rotation")], [
            solid("Blades", "box", (0.85, 0.85, 0.9, 1), (0, 0, 0), (2.4, 0.3, 0.05)),
            solid("Blades2", "box", (0.85, 0.85, 0.9, 1), (0, 0, 0), (0.3, 2.4, 0.05))],
            position=(x + side * 0.4, 3.4, z + 9.9)),
        obj("Guide", [comp("ParkingAnimScript")], [
            solid(f"Lamp{k}", "sphere", (1, 0.9, 0.2, 1), (side * 3.2, 1.6, z + 20 + k * 0.7), (0.35, 0.35, 0.35),
                  emissive=True) for k in range(3)]),
        solid("StopBoard", "box", (0.1, 0.3, 0.9, 1), (side * 2.6, 2.2, z + 22), (0.15, 1.0, 1.0)),
    ]
    # One lamp, at the far end: one at the near end would stand in the passenger view.
    parts += [solid("LampPost", "cylinder", STATION_TRIM, (x, 2.6, z + 21), (0.14, 3.2, 0.14)),
              solid("LampHead", "box", (1, 0.95, 0.75, 1), (x, 4.25, z + 21), (0.5, 0.22, 0.5), emissive=True)]
    parts += station_building(back, z + 13, side)
    return obj(name, [], parts)


def canopy(x, z, side):
    """A canopy 30 m long over the deck: a roof sheet sloping back from the track on four
    columns with brackets, a deep fascia board along its front and the station's name board."""
    parts = [
        solid("Roof", "box", STATION_RED, (x, 4.7, z), (5.6, 0.22, 30), [0, 0, round(-side * 5, 2)]),
        solid("Fascia", "box", (0.92, 0.9, 0.85, 1), (x - side * 2.75, 4.75, z), (0.12, 0.55, 30.2)),
        solid("RoofRidge", "box", STATION_TRIM, (x + side * 2.7, 4.45, z), (0.3, 0.3, 30.2)),
        solid("NameBoard", "box", (0.12, 0.28, 0.62, 1), (x - side * 2.85, 5.4, z), (0.12, 0.7, 6)),
        solid("NameBand", "box", (0.95, 0.95, 0.95, 1), (x - side * 2.92, 5.4, z), (0.04, 0.16, 5.2)),
    ]
    for k, dz in enumerate((-12, -4, 4, 12)):
        name = "Pillar" + "ABCD"[k]
        parts.append(solid(name, "cylinder", STATION_TRIM, (x + side * 1.2, 2.8, z + dz), (0.3, 3.6, 0.3)))
        parts.append(solid(f"Bracket{k}", "box", STATION_TRIM, (x - side * 0.6, 4.45, z + dz), (3.6, 0.18, 0.16)))
    return parts


def station_building(x, z, side):
    """The booking hall behind the platform, on the ground beyond its far edge: cream walls, a
    pitched roof, a door and lit windows onto the platform, a chimney."""
    w, d, h = 7.0, 14.0, 5.4
    cx = x + side * w / 2
    face = x + side * 0.03  # just proud of the wall on the platform side
    return [
        solid("Hall", "box", STATION_WALL, (cx, h / 2, z), (w, h, d)),
        solid("HallPlinth", "box", (0.5, 0.47, 0.44, 1), (cx, 0.5, z), (w + 0.2, 1.0, d + 0.2)),
        solid("HallRoof", "box", STATION_RED, (cx, h, z), (5.6, 5.6, d + 1.2), [0, 0, 45]),
        solid("HallEaves", "box", STATION_TRIM, (cx, h + 0.05, z), (w + 1.0, 0.2, d + 1.2)),
        solid("Chimney", "box", (0.55, 0.3, 0.22, 1), (cx + side * 1.2, h + 3.6, z - 4), (0.8, 2.2, 0.8)),
        solid("HallDoor", "box", (0.35, 0.22, 0.12, 1), (face, 2.2, z - 3), (0.1, 2.4, 1.6)),
        solid("HallWindows", "box", WINDOW_LIT, (face, 2.8, z + 2.5), (0.1, 1.3, 6.0), emissive=True,
              material="windows"),
        solid("HallSign", "box", (0.12, 0.28, 0.62, 1), (face, 4.5, z), (0.1, 0.6, 4.0)),
    ]


FIGURE_COLORS = [(0.85, 0.25, 0.2, 1), (0.2, 0.45, 0.85, 1), (0.25, 0.65, 0.3, 1), (0.8, 0.6, 0.2, 1),
                 (0.55, 0.3, 0.7, 1), (0.3, 0.3, 0.35, 1), (0.9, 0.88, 0.82, 1), (0.15, 0.55, 0.6, 1)]
TROUSER_COLORS = [(0.16, 0.2, 0.34, 1), (0.25, 0.25, 0.27, 1), (0.36, 0.27, 0.18, 1), (0.3, 0.4, 0.58, 1),
                  (0.1, 0.1, 0.12, 1), (0.6, 0.55, 0.4, 1)]
SKIN_COLORS = [(0.96, 0.8, 0.66, 1), (0.86, 0.65, 0.48, 1), (0.62, 0.43, 0.3, 1), (0.42, 0.28, 0.2, 1)]
HAIR_COLORS = [(0.1, 0.08, 0.07, 1), (0.35, 0.22, 0.12, 1), (0.8, 0.66, 0.36, 1), (0.6, 0.6, 0.6, 1),
               (0.5, 0.2, 0.1, 1)]
SHOE = (0.12, 0.1, 0.1, 1)


def figure_parts(seed):
    """A person, feet on the ground and facing +z: legs and arms that swing from hip and shoulder,
    a body in clothes, a head with hair or a hat. `seed` picks the height, the build and the
    clothes, so no two stations show the same crowd."""
    rnd = random.Random(seed)
    h = rnd.uniform(1.55, 1.92)
    build = rnd.uniform(0.9, 1.15)
    top, trousers = rnd.choice(FIGURE_COLORS), rnd.choice(TROUSER_COLORS)
    skin, hair = rnd.choice(SKIN_COLORS), rnd.choice(HAIR_COLORS)
    hip = 0.47 * h
    torso = 0.36 * h
    head = 0.15 * h
    width = 0.38 * build
    shoulder = hip + torso - 0.05
    arm = 0.34 * h
    parts = [
        solid("Body", "box", top, (0, hip + torso / 2, 0), (width, torso, 0.22 * build)),
        solid("Head", "sphere", skin, (0, h - head / 2, 0), (head * 0.9, head, head * 0.95)),
    ]
    if rnd.random() < 0.25:  # a hat: a brim and a crown
        parts += [solid("Brim", "cylinder", trousers, (0, h - head * 0.3, 0), (head * 1.5, 0.02, head * 1.5)),
                  solid("Hat", "cylinder", trousers, (0, h - head * 0.1, 0), (head * 0.92, head * 0.45, head * 0.92))]
    else:  # hair over the crown and the back of the head, the face left clear
        parts.append(solid("Hair", "sphere", hair, (0, h - head * 0.4, -head * 0.08),
                           (head * 0.96, head * 0.8, head * 0.96)))
    # Each leg and arm hangs from a pivot at its hip or shoulder, which WalkCycle swings.
    for name, side in (("L", -1), ("R", 1)):
        parts.append(obj(f"Leg{name}", [], position=(side * width * 0.26, hip, 0), children=[
            solid("Leg", "box", trousers, (0, -(hip - 0.05) / 2, 0), (0.15 * build, hip - 0.05, 0.17)),
            solid("Shoe", "box", SHOE, (0, -hip + 0.04, 0.04), (0.13, 0.08, 0.26))]))
    for name, side in (("L", -1), ("R", 1)):
        parts.append(obj(f"Arm{name}", [], position=(side * (width / 2 + 0.05), shoulder, 0), children=[
            solid("Arm", "box", top, (0, -arm / 2 + 0.05, 0), (0.1, arm - 0.06, 0.11)),
            solid("Hand", "box", skin, (0, -arm + 0.02, 0), (0.08, 0.1, 0.09))]))
    return parts


def figure(seed):
    return obj("Figure", [comp("WalkCycle")], figure_parts(seed))


def passenger(level_path, station, k, x, z):
    name = f"Passenger{k}"
    path = f"{level_path}/{station}/{name}"
    return obj(name, [
        comp("WaypointMover", speed=1.6, events=[
            {"index": SEAT_WAYPOINT, "calls": [bind("SitNow", path)]},
            {"index": 0, "calls": [bind("StopAndTurnArround", path)]}]),
        comp("Animator"),
        comp("PassengerController", ActiveNow=True),
    ], [figure(path)], position=(x, 1.0, z), rotation=[0, -90, 0])


def cash_walker(level_path, k, x, z):
    return obj(f"CashWalker{k}", [
        comp("Animation", clips=[{"name": "Move_Walk225", "length": 1.0}]),
        comp("characterMovement", dollar=f"{level_path}/Dollar", cashtext="Canvas/HUD/CashText"),
    ], [figure(f"{level_path}/CashWalker{k}")], position=(x, 0, z), rotation=[0, -90, 0])


PASSENGERS_PER_STATION = 3
SEAT_WAYPOINT = 2  # the boarding paths run platform edge (0), door (1), seat (2)


EARTH = (0.47, 0.42, 0.34, 1)
ROCK = (0.42, 0.41, 0.4, 1)
WATER = (0.18, 0.38, 0.55, 1)
CONCRETE = (0.62, 0.6, 0.57, 1)


def spans(lay):
    """The stretches that stand on piers rather than on earth."""
    return [(a, b) for kind, a, b in lay.marks if kind in ("bridge", "viaduct")]


CUT_RISE = 6.0     # how far the banks of a cutting stand above the rails at its crest
CUT_SLOPE = 35.0   # degrees from level of a cutting's banks
CUT_SLAB = 12.0    # thickness of a bank's slab: deep enough to reach the ground from its top
CUTTING_BANK = (0.45, 0.45, 0.39, 1)  # rough earth and stone: it reads in every environment


def cuttings(lay):
    """The stretches around a cutting's crest, ramps included, where the ground rises with the line."""
    ramp = HILL_HEIGHT / GRADIENT
    return [(a - ramp, b + ramp) for kind, a, b in lay.marks if kind == "cutting"]


def cutting_banks(k, h, length, centre, yaw_degrees):
    """The two banks of a cutting beside one stretch of line at height `h`: thick slabs sloping
    up and away from the ballast, rising with the line to CUT_RISE above it at the crest."""
    rise = CUT_RISE * h / HILL_HEIGHT
    slope = math.radians(CUT_SLOPE)
    run = rise / math.tan(slope)
    width = math.hypot(run, rise)
    across = 3.2 + run / 2 + CUT_SLAB / 2 * math.sin(slope)
    up = h + rise / 2 - CUT_SLAB / 2 * math.cos(slope)
    yaw = math.radians(yaw_degrees)
    parts = []
    for name, side in (("L", -1), ("R", 1)):
        x = centre[0] + math.cos(yaw) * across * side
        z = centre[1] - math.sin(yaw) * across * side
        parts.append(solid(f"Cut{name}{k}", "box", CUTTING_BANK, (x, up, z), (width, CUT_SLAB, length),
                           [0, round(yaw_degrees, 2), round(side * CUT_SLOPE, 2)]))
    return parts


def earthworks(lay):
    """An embankment under every raised stretch that is not a bridge: a core as wide as the
    ballast bed and a wider foot, so its sides read as slopes; in a cutting, banks instead of the
    foot, rising on both sides."""
    parts = []
    pts, ds = lay.main, lay.distances
    for k in range(len(pts) - 1):
        (x0, y0, z0), (x1, y1, z1) = pts[k], pts[k + 1]
        h = (y0 + y1) / 2
        mid = (ds[k] + ds[k + 1]) / 2
        if h < 0.3 or any(a - 4 < mid < b + 4 for a, b in spans(lay)):
            continue
        length = math.hypot(x1 - x0, z1 - z0) + 0.6
        yaw_degrees = math.degrees(math.atan2(x1 - x0, z1 - z0))
        yaw = [0, round(yaw_degrees, 2), 0]
        centre = ((x0 + x1) / 2, (z0 + z1) / 2)
        parts.append(solid(f"Bank{k}", "box", EARTH, (centre[0], h / 2 - 0.1, centre[1]), (6, h, length), yaw))
        if any(a < mid < b for a, b in cuttings(lay)):
            parts += cutting_banks(k, h, length, centre, yaw_degrees)
        else:
            parts.append(solid(f"Foot{k}", "box", (0.4, 0.5, 0.3, 1), (centre[0], h / 4, centre[1]),
                               (6 + 2.4 * h, h / 2, length), yaw))
    return obj("Earthworks", [], parts)


def bridge(lay, name, a, b):
    """A deck on piers over a river that runs across the line."""
    x, y, z, yaw = lay.at((a + b) / 2)
    length = b - a
    rot = [0, round(yaw, 2), 0]
    parts = [
        unshadowed(solid("River", "plane", WATER, (0, 0.08, 0), (length - 16, 1, 900), [0, 90, 0])),
        solid("BankL", "box", EARTH, (-(length - 16) / 2 - 2, 0.04, 0), (6, 0.3, 900), [0, 90, 0]),
        solid("Deck", "box", CONCRETE, (0, y - 0.35, 0), (5.6, 0.7, length + 8)),
        solid("ParapetL", "box", (0.35, 0.35, 0.38, 1), (-2.7, y + 0.5, 0), (0.25, 1.0, length + 8)),
        solid("ParapetR", "box", (0.35, 0.35, 0.38, 1), (2.7, y + 0.5, 0), (0.25, 1.0, length + 8)),
    ]
    step = 24
    piers = int(length // step)
    for p in range(piers + 1):
        dz = -length / 2 + p * length / max(1, piers)
        parts.append(solid(f"Pier{p}", "box", CONCRETE, (0, (y - 0.7) / 2, dz), (3.5, y - 0.7, 2.2)))
    return obj(name, [], parts, position=(x, 0, z), rotation=rot)


def rock(name, color, position, size, rotation=None):
    """A solid of the tunnel that the chase camera keeps out of: it carries a collider of its size."""
    part = solid(name, "box", color, position, size, rotation)
    part["components"].append(comp("BoxCollider", size=list(size)))
    return part


HILL_COLORS = [(0.42, 0.41, 0.38, 1), (0.46, 0.44, 0.39, 1), (0.39, 0.41, 0.35, 1)]
PORTAL_STONE = (0.56, 0.53, 0.49, 1)


def tunnel(lay, name, a, b):
    """Walls and a roof over the line under a hill, with a stone portal at each end. The boxes
    the chase camera keeps out of carry colliders; the hill is drawn round them."""
    x, y, z, yaw = lay.at((a + b) / 2)
    length = b - a
    parts = [
        rock("WallL", (0.3, 0.29, 0.28, 1), (-3.6, 4.75, 0), (0.6, 9.5, length)),
        rock("WallR", (0.3, 0.29, 0.28, 1), (3.6, 4.75, 0), (0.6, 9.5, length)),
        rock("Roof", (0.25, 0.24, 0.23, 1), (0, 9.8, 0), (7.8, 0.6, length)),
        rock("PortalA", PORTAL_STONE, (0, 10.6, -length / 2), (10, 2.2, 1.2)),
        rock("PortalB", PORTAL_STONE, (0, 10.6, length / 2), (10, 2.2, 1.2)),
        # The rock round the bore, as the camera meets it; the hill below shows it.
        mass("MassL", (-19, 9, 0), (30, 18, length - 2)),
        mass("MassR", (19, 9, 0), (30, 18, length - 2)),
        mass("MassTop", (0, 15, 0), (8.4, 10, length - 2)),
    ]
    for k in range(int(length // 40)):
        parts.append(solid(f"Lamp{k}", "box", (1, 0.85, 0.5, 1), (-3.25, 6, -length / 2 + 20 + 40 * k),
                           (0.1, 0.3, 0.8), emissive=True))
    parts += hill(length, random.Random(name + str(lay.index)))
    for end, face in (("A", -1), ("B", 1)):
        parts += portal_face(end, face * length / 2, face)
    return obj(name, [], parts, position=(x, y, z), rotation=[0, round(yaw, 2), 0])


def mass(name, position, size):
    """Rock that the chase camera keeps out of, drawn by the hill over it: a collider alone."""
    return obj(name, [comp("BoxCollider", size=list(size))], position=position)


def hill(length, rnd):
    """A rounded hill along the tunnel: mounds in a row along it that end where the portals
    stand, rocky shoulders beside each portal and a brow over it, a few boulders on the slopes."""
    parts = []
    n = max(2, int(length // 40))
    rz = length / (n + 1)
    for k in range(n):
        cz = -length / 2 + rz * (k + 1)
        # The first and last mounds end at the portal's face, never in front of the bore.
        depth = min(rz * 1.6, length / 2 - abs(cz)) if k in (0, n - 1) else rz * 1.6
        parts.append(solid(f"Hill{k}", "sphere", HILL_COLORS[k % 3], (rnd.uniform(-4, 4), 0, round(cz, 2)),
                           (round(rnd.uniform(70, 88), 2), round(rnd.uniform(40, 50), 2), round(2 * depth, 2))))
    for end, face in (("A", -1), ("B", 1)):
        zf = face * length / 2
        # Beside the portal the slopes come down to the wing walls; over it, a crest stands back
        # from the face, so nothing of the hill hangs in front of the bore.
        for side in (-1, 1):
            parts.append(solid(f"Shoulder{end}{'LR'[side > 0]}", "sphere", HILL_COLORS[(side + 1) % 3],
                               (side * 19, 0, zf - face * 10), (32, round(rnd.uniform(26, 32), 2), 40)))
        parts.append(solid(f"Crest{end}", "sphere", HILL_COLORS[2], (0, 6, zf - face * 16), (26, 22, 20)))
    for k in range(4):
        side = 1 if k % 2 else -1
        parts.append(solid(f"Boulder{k}", "sphere", (0.5, 0.49, 0.46, 1),
                           (side * rnd.uniform(14, 24), rnd.uniform(6, 12), round(rnd.uniform(-0.3, 0.3) * length, 2)),
                           (round(rnd.uniform(3, 6), 2), round(rnd.uniform(2, 4), 2), round(rnd.uniform(3, 6), 2))))
    return parts


def portal_face(end, zf, face):
    """The stone face a portal is set in: piers either side of the bore, a course over its
    lintel and a cornice along the top."""
    t = 1.4
    zc = zf + face * 0.2
    return [
        solid(f"Face{end}L", "box", PORTAL_STONE, (-6.4, 6.5, zc), (5.6, 13, t)),
        solid(f"Face{end}R", "box", PORTAL_STONE, (6.4, 6.5, zc), (5.6, 13, t)),
        solid(f"Face{end}Top", "box", PORTAL_STONE, (0, 12.35, zc), (7.2, 1.3, t)),
        solid(f"Cornice{end}", "box", (0.46, 0.44, 0.41, 1), (0, 13.25, zc + face * 0.2), (15, 0.5, t + 0.5)),
    ]


def features(lay, prefix):
    out = []
    count = {}
    for kind, a, b in lay.marks:
        count[kind] = count.get(kind, 0) + 1
        n = count[kind]
        if kind in ("bridge", "viaduct"):
            out.append(bridge(lay, f"{kind.capitalize()}{n}", a, b))
        elif kind == "tunnel":
            out.append(tunnel(lay, f"Tunnel{n}", a, b))
        elif kind == "signal":
            x, y, z, yaw = lay.at((a + b) / 2)
            s = railway_signal(0, lit=1)
            s["name"] = f"RailSignal{n + 1}"
            place(s, list(lay.beside((a + b) / 2, 3.2)), rotation=[0, round(yaw, 2), 0])
            out.append(s)
        elif kind == "crossing":
            x, y, z, yaw = lay.at((a + b) / 2)
            c = level_crossing(prefix, 0, lay.side, name=f"Crossing{n + 1}")
            place(c, [round(x, 3), 0, round(z, 3)], rotation=[0, round(yaw, 2), 0])
            out.append(c)
    return out


def crossroads_spots(lay, count):
    """Places for the crossroads well clear of this level's line, the branch and the loop."""
    spots = []
    d = lay.OPENING + 150
    while len(spots) < count and d < lay.length:
        for offset in (-lay.side * 150, lay.side * 150):
            x, _, z = lay.beside(d, offset)
            clear = min(math.hypot(x - px, z - pz) for px, _, pz in lay.main[::2] + lay.trap_branch) > 85
            if clear and abs(x) > 60 and all(math.hypot(x - sx, z - sz) > 160 for sx, sz in spots):
                spots.append((round(x, 1), round(z, 1)))
                break
        d += 100
    return spots


def level(index):
    lay = Layout(index)
    prefix = f"Levels/Level{index}"
    connections = {lay.junction_index: [f"{prefix}/Branch/CP0"]}
    if lay.trap_index is not None:
        connections[lay.trap_index] = [f"{prefix}/Branch2/CP0"]
    main = spline("MainLine", lay.main, connections, connections.keys())
    branch = spline("Branch", lay.branch)
    loop_x = -130 * lay.side
    loop_corners = [(loop_x, 0), (loop_x, 500), (loop_x - 80 * lay.side, 500), (loop_x - 80 * lay.side, 0),
                    (loop_x, 0)]
    loop = spline("Loop", [(x, 0, z) for x, z in polyline(loop_corners)])
    component(last_child(loop), "SplineControlPoint")["connections"] = [f"{prefix}/Loop/CP0"]
    s1, s2 = lay.STATION1, lay.station2
    x2 = round(lay.end_x, 3)

    def station_volume(name, z, active, x=0.0):
        passengers = [f"{prefix}/{name}Passengers/Passenger{k}" for k in range(PASSENGERS_PER_STATION)]
        return volume(name, "park", x, z, (6, 6, 12), active, [comp("passangerHan", passengers=passengers)])

    def waiting(name, z, first, x=0.0):
        spots = [(x + 7.0, z - 18 + 6 * k) for k in range(PASSENGERS_PER_STATION)]
        people = [passenger(prefix, f"{name}Passengers", k, px, sz) for k, (px, sz) in enumerate(spots)]
        # At the second station nobody boards: the figures there are scenery.
        for p in people:
            component(p, "PassengerController")["ActiveNow"] = first
        return obj(f"{name}Passengers", [], people)

    def on_line(name, tag, d, size=(8, 6, 12)):
        x, y, z, yaw = lay.at(d)
        v = volume(name, tag, x, z, size)
        place(v, [round(x, 3), round(y, 3), round(z, 3)], rotation=[0, round(yaw, 2), 0])
        return v

    z2 = lay.at(s2)[2]
    station2 = platform("Station2", z2 - 12)
    place(station2, [x2, 0, 0])
    service = scripted_truck(prefix, z2 - 120, -lay.side)
    place(service, [x2, 0, 0])
    end = lay.at(lay.end)
    roads = [crossroads(prefix, name, x, z, four)
                  for (name, four), (x, z) in zip([("Crossroads4", True), ("Crossroads3", False)],
                                                  crossroads_spots(lay, 2))]
    children = [
        main, branch, loop,
        platform("Station1", s1 - 12), station2,
        volume("Warn1", "warn1", 0, s1 - 60),
        station_volume("Park1", s1, True), waiting("Park1", s1 - 12, True),
        volume("JunctionOff", "junctionoff", 0, lay.JUNCTION_Z - 25),
        volume("JunctionOn", "junctionon", 0, lay.JUNCTION_Z + 45),
        on_line("RainStart", "rain", lay.rain_on),
        on_line("RainStop", "rain", lay.rain_off),
        volume("Warn2", "warn1", x2, z2 - 60),
        station_volume("Park2", z2, False, x2), waiting("Park2", z2 - 12, False, x2),
        fail_volume("EndOfLine", x2, end[2] - 10, OVERRAN),
        fail_volume("WrongBranch", lay.branch_end[0], lay.branch_end[1], WRONG_TRACK),
        obj("Dollar", [comp("Animation", clips=[{"name": "Spin", "length": 1.0}]), comp("RotateCoin", rotationvalue=3)],
            [solid("Coin", "cylinder", (1, 0.85, 0.1, 1), (0, 0, 0), (0.45, 0.06, 0.45), rotation=[90, 0, 0],
                   emissive=True)],
            position=(8, 5.2, s1 - 34), active=True),
        cash_walker(prefix, 0, 14, s1 - 40),
        cash_walker(prefix, 1, 16, s1 - 28),
        railway_signal(215),
        level_crossing(prefix, 372, lay.side),
        service,
        earthworks(lay),
        solid("Buffer", "box", (0.8, 0.1, 0.1, 1), (x2, 1, end[2] + 2), (3, 2, 1)),
        solid("BranchBuffer", "box", (0.8, 0.1, 0.1, 1), (lay.branch_end[0], 1, lay.branch_end[1] + 12), (3, 2, 1)),
    ] + roads + features(lay, prefix) + trap_branch(lay, on_line) + [lineside(lay)]
    return obj(f"Level{index}", [], children, active=False)


POLE_SPACING = 50.0
# Right of the line: the outside view rides behind on the left, and the stations, which stand on
# the right, are kept clear of the poles.
POLE_OFFSET = 6.0
POLE_WOOD = (0.36, 0.26, 0.17, 1)
WIRE = (0.12, 0.12, 0.13, 1)
WIRE_HEIGHT = 6.9


def lineside(lay):
    """Railway furniture and trees along the whole of one level's line, shown with that level
    alone, so they may stand where other levels' lines run: a line of telegraph poles with their
    wire on the right of the track, pines in ones and twos on both sides, and a lineside hut now
    and then. They are of no one environment and read in all three."""
    rnd = random.Random(100 + lay.index)
    # The first station and its cash walkers keep to the right of the line.
    others = common_cells(level_cells(lay, set(), line_clearance=0, crossing_reach=20), station=(13, 13))
    crossing_cells(others, lay, 372, 20)  # the first crossing's bus and wreck besides its road
    x2, z2 = lay.end_x, lay.at(lay.station2)[2]
    for z in range(int(z2 - 130), int(z2 + 60), 10):
        block(others, x2 + 10, z, 14)                # the second station and its hall
        block(others, x2 - lay.side * 22, z, 7)      # the lorry's service road
    for a, b in cuttings(lay):
        for d in range(int(a), int(b), 10):
            x, _, z = lay.beside(d, 0)
            block(others, x, z, 24)
    for kind, a, b in lay.marks:
        if kind == "signal":
            x, _, z = lay.beside((a + b) / 2, 3.2)
            block(others, x, z, 5)
    near = level_cells(lay, set(others), crossing_reach=20)
    parts = []
    last = None
    for k, d in enumerate(range(20, int(lay.end - 20), int(POLE_SPACING))):
        x, y, z, yaw = lay.at(d)
        px, _, pz = lay.beside(d, POLE_OFFSET)
        if y > 0.3 or not free(px, pz, 1.5, others):
            last = None  # a climb, a bridge or something else in the way: the wires stop
            continue
        parts.append(rooted(telegraph_pole(f"Pole{k}", px, pz, yaw)))
        # The wire hangs from the end of the arm away from the track.
        r = math.radians(yaw)
        end = (px + math.cos(r) * 0.6, pz - math.sin(r) * 0.6)
        if last is not None:
            (ax, az), (bx, bz) = last, end
            parts.append(unshadowed(solid(f"Wire{k}", "box", WIRE, ((ax + bx) / 2, WIRE_HEIGHT, (az + bz) / 2),
                                          (0.04, 0.04, round(math.hypot(bx - ax, bz - az), 3)),
                                          [0, round(math.degrees(math.atan2(bx - ax, bz - az)), 2), 0])))
        last = end
    for k, d in enumerate(range(30, int(lay.end), 30)):
        for t in range(1 + (rnd.random() < 0.3)):
            side, offset, shift, r = rnd.choice((-1, 1)), rnd.uniform(13, 45), rnd.uniform(-8, 8), rnd.random()
            # Where one side is taken (a station, a road), the tree goes to the other.
            for x, _, z in (lay.beside(d + shift, side * offset), lay.beside(d + shift, -side * offset)):
                if free(x, z, 3, near):
                    parts.append(rooted(pine(f"Tree{k}{'ab'[t]}", round(x, 2), round(z, 2), r, False)))
                    break
    for k, d in enumerate(range(500, int(lay.end - 100), 700)):
        x, y, z, yaw = lay.at(d)
        hx, _, hz = lay.beside(d, -9)
        if y < 0.3 and free(hx, hz, 3, others):
            parts.append(obj(f"Hut{k}", [], [
                solid("Walls", "box", (0.58, 0.34, 0.24, 1), (0, 1.3, 0), (3, 2.6, 2.4)),
                solid("Roof", "box", (0.3, 0.3, 0.32, 1), (0, 2.6, 0), (1.9, 1.9, 3.3), [0, 0, 45]),
                solid("Door", "box", (0.25, 0.2, 0.15, 1), (1.52, 1.0, 0), (0.06, 2.0, 0.9))],
                position=(round(hx, 2), 0, round(hz, 2)), rotation=[0, round(yaw, 2), 0]))
    return obj("Lineside", [], parts)


def telegraph_pole(name, x, z, yaw):
    return obj(name, [], [
        solid("Post", "cylinder", POLE_WOOD, (0, 3.6, 0), (0.22, 7.2, 0.22)),
        solid("Arm", "box", POLE_WOOD, (0, WIRE_HEIGHT + 0.06, 0), (1.5, 0.1, 0.1))],
        position=(round(x, 2), 0, round(z, 2)), rotation=[0, round(yaw, 2), 0])


def trap_branch(lay, on_line):
    """The second junction's branch with its sign volumes and the dead end that fails the level."""
    if lay.trap_index is None:
        return []
    d = lay.distances[lay.trap_index]
    (x, _, z), (ex, _, ez) = lay.trap_branch[-2], lay.trap_branch[-1]
    yaw = [0, round(math.degrees(math.atan2(ex - x, ez - z)), 2), 0]
    return [
        spline("Branch2", lay.trap_branch),
        on_line("Junction2Off", "junctionoff", d - 25),
        on_line("Junction2On", "junctionon", d + 45),
        fail_volume("WrongBranch2", *lay.trap_end, WRONG_TRACK),
        solid("Branch2Buffer", "box", (0.8, 0.1, 0.1, 1), (ex, 1, ez), (3, 2, 1), yaw),
    ]


# ---- Signals and road traffic -----------------------------------------------------------

LAMP_COLORS = [(1, 0.1, 0.05, 1), (1, 0.75, 0.05, 1), (0.1, 1, 0.2, 1)]


def lamps(lit, height, facing_x=0.0):
    """The three lamps of a signal head as children 0 stop, 1 ready, 2 go (lit while active), with
    a dark housing behind them so an unlit lamp still shows as a dark lens."""
    parts = [solid(name, "sphere", LAMP_COLORS[k], (facing_x, height - 0.55 * k, 0), (0.4, 0.4, 0.4),
                   active=(k == lit), emissive=True)
             for k, name in enumerate(("Stop", "Ready", "Go"))]
    parts.append(solid("Housing", "box", (0.08, 0.08, 0.08, 1), (0, height - 0.55, 0), (0.5, 1.8, 0.5)))
    parts.append(solid("Pole", "cylinder", (0.3, 0.3, 0.3, 1), (0, height / 2 - 0.6, 0), (0.15, height - 1.2, 0.15)))
    return parts


def railway_signal(z, lit=0):
    """A signal beside the track at `z`; its "sigstop" sign hangs over the track at the height of
    the locomotive's look-out, above the trigger volumes, so the look-ahead rays meet it."""
    head = obj("RailSignal", [], lamps(lit, 6.0) + [
        obj("Sign", [comp("BoxCollider", size=[2.5, 0.8, 0.3])], [
            solid("Board", "box", (0.9, 0.9, 0.9, 1), (0, 0, 0), (2.5, 0.8, 0.3))],
            tag="sigstop", position=(-3.2, 7.0, 0)),
        solid("Gantry", "box", (0.3, 0.3, 0.3, 1), (-1.6, 7.6, 0), (3.6, 0.2, 0.2)),
    ], position=(3.2, 0, z))
    return head


def car_body(color):
    return [
        solid("Chassis", "box", color, (0, 0.8, 0), (1.9, 0.9, 4.2)),
        solid("Cabin", "box", (0.15, 0.2, 0.28, 1), (0, 1.5, -0.3), (1.7, 0.6, 2.2)),
        solid("LampL", "sphere", (1, 1, 0.85, 1), (-0.6, 0.85, 2.1), (0.25, 0.25, 0.1), emissive=True),
        solid("LampR", "sphere", (1, 1, 0.85, 1), (0.6, 0.85, 2.1), (0.25, 0.25, 0.1), emissive=True),
    ] + [obj(f"Tyre{k}", [comp("rotateTyres", speed=12)], [
        solid("Wheel", "cylinder", (0.08, 0.08, 0.08, 1), (0, 0, 0), (0.7, 0.3, 0.7), rotation=[0, 0, 90])],
        position=(x, 0.35, z)) for k, (x, z) in enumerate([(-0.95, 1.4), (0.95, 1.4), (-0.95, -1.4), (0.95, -1.4)])]


CAR_COLORS = [(0.9, 0.9, 0.95, 1), (0.1, 0.3, 0.7, 1), (0.8, 0.7, 0.1, 1), (0.2, 0.6, 0.3, 1), (0.6, 0.1, 0.1, 1)]


def road_vehicle(name, route, start, color, speed=7.0, watch=None, look_out=True):
    """A car on a waypoint loop: stops for the train in front of it; with `watch`, checks the
    signal head of its lane at the stop line (waypoint index -> head path)."""
    path, waypoint_path = route
    events = [{"index": i, "calls": [bind("CheckSig", name_path, head)]}
              for i, head in (watch or {}).items() for name_path in [f"{path}/{name}"]]
    comps = [comp("NavigationAgent", speed=speed, acceleration=4, deceleration=1000, angularSpeed=240),
             comp("NavWaypointMover", path=waypoint_path, startPoint=start, loop=True, arrivalRadius=2.5, events=events)]
    children = car_body(color)
    if look_out:
        comps.append(comp("DetectPlayerAhead", center=f"{path}/{name}/Center", left=f"{path}/{name}/Left",
                          right=f"{path}/{name}/Right"))
        children += [obj("Center", [], position=(0, 1, 2.3)), obj("Left", [], position=(-0.8, 1, 2.3)),
                     obj("Right", [], position=(0.8, 1, 2.3))]
    if watch:
        comps.append(comp("checkSignals"))
    return obj(name, comps, children)


def waypoints(name, points):
    return obj(name, [comp("WaypointPath")], [obj(f"W{k}", [], position=(x, 0, z)) for k, (x, z) in enumerate(points)])


def road(name, a, b, width=7.0):
    (x0, z0), (x1, z1) = a, b
    length = math.hypot(x1 - x0, z1 - z0)
    yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
    return solid(name, "box", (0.22, 0.22, 0.24, 1), ((x0 + x1) / 2, 0.03, (z0 + z1) / 2), (width, 0.06, length),
                 rotation=[0, round(yaw, 3), 0])


def level_crossing(prefix, z, side, name="Crossing"):
    """A road across the railway (and the branch) with cars driving round a loop through it. Road
    lights on both sides show stop while the train is near; the cars wait at the stop lines and
    look out for the train. A parked bus wakes when the train comes; a wreck by the line burns
    after five knocks."""
    far = -side * 90
    near = side * 70
    here = f"{prefix}/{name}"
    # The loop: one lane toward `far`, the other back; a stop line on each side of the railway.
    loop = [(near, z - 4), (side * 9, z - 4), (far, z - 4), (far, z + 4), (-side * 9, z + 4), (near, z + 4)]
    heads = {1: f"{here}/HeadA", 4: f"{here}/HeadB"}
    route = (here, f"{here}/Route")
    cars = [road_vehicle(f"Car{k}", route, start, CAR_COLORS[k], 7, heads)
            for k, start in enumerate([0, 2, 3, 5])]
    for c, k in zip(cars, [0, 2, 3, 5]):
        x, zz = loop[k]
        heading = -90 * side if k < 3 else 90 * side
        c["transform"] = {"position": [x, 0, zz], "rotation": [0, heading, 0]}
    # From the first station to just past the road: red while the train stands at the station,
    # so the road queues before it comes. Narrower than a car, so the road vehicles' look-out
    # rays meet the train before the volume.
    lights = obj("Lights", [comp("BoxCollider", isTrigger=True, size=[2, 6, 202], center=[0, 3, -41]),
                            comp("CrossingLights", heads=[f"{here}/HeadA", f"{here}/HeadB"])], position=(0, 0, z))
    signal_heads = [obj("HeadA", [], lamps(2, 3.5), position=(side * 9, 0, z - 8)),
                    obj("HeadB", [], lamps(2, 3.5), position=(-side * 9, 0, z + 8))]
    bus = obj("Bus", [comp("Rigidbody", isKinematic=False), comp("BoxCollider", isTrigger=True, size=[30, 6, 30]),
                      comp("AudioSource", clip="engine", loop=True, playOnAwake=True, volume=0.5),
                      comp("TrafficControler")],
              [solid("Body", "box", (0.95, 0.6, 0.1, 1), (0, 1.6, 0), (2.5, 2.8, 9)),
               solid("Windows", "box", (0.15, 0.2, 0.28, 1), (0, 2.3, 0), (2.55, 0.9, 8))],
              position=(side * 16, 0, z + 22))
    wreck = obj("Wreck", [comp("BoxCollider", isTrigger=True, size=[4.5, 4, 4], center=[-side * 1.5, 2, 0]),
                          comp("EnemyCars")],
                car_body(CAR_COLORS[4]) + [obj("Fire", [], [
                    solid("Flame", "sphere", (1, 0.45, 0.05, 1), (0, 1.6, 0), (1.6, 2.4, 1.6), emissive=True)],
                    active=False)],
                position=(side * 3.9, 0, z + 40))
    parts = [road("Road", (far - 10, z), (near + 10, z), 14), waypoints("Route", loop), lights] + signal_heads
    return obj(name, [], parts + cars + [bus, wreck])


def crossroads(prefix, name, cx, cz, four_way):
    """Road crossroads with their traffic lights and cars that obey them. Head k serves the k-th
    road arm; a car checks its head at the waypoint before the stop line."""
    here = f"{prefix}/{name}"
    head_spots = [(-9, -6), (6, -9), (9, 6), (-6, 9)]
    heads = [obj(f"Head{k}", [], lamps(0, 4.5), position=(cx + x, 0, cz + z))
             for k, (x, z) in enumerate(head_spots[:4 if four_way else 3])]
    lights = obj("Lights", [comp("ChowkSignalManager", signalChowkType=4 if four_way else 3, greenLightDelay=6,
                                 YellowLightDelay=2, RedLightDelay=6)], heads)
    east = [(cx - 60, cz - 3), (cx - 12, cz - 3), (cx + 60, cz - 3), (cx + 60, cz + 40), (cx - 60, cz + 40)]
    north = [(cx + 3, cz - 60), (cx + 3, cz - 12), (cx + 3, cz + 60), (cx + 50, cz + 60), (cx + 50, cz - 60)]
    roads = [road("RoadEW", (cx - 70, cz), (cx + 70, cz), 12), road("RoadNS", (cx, cz - 70), (cx, cz + 70), 12)]
    cars = [road_vehicle("Eastbound", (here, f"{here}/East"), 0, CAR_COLORS[2], 8,
                         {1: f"{here}/Lights/Head0"}, look_out=False),
            road_vehicle("Northbound", (here, f"{here}/North"), 0, CAR_COLORS[3], 8,
                         {1: f"{here}/Lights/Head1"}, look_out=False)]
    eastbound, northbound = cars
    place(eastbound, (east[0][0], 0, east[0][1]), rotation=[0, 90, 0])
    place(northbound, (north[0][0], 0, north[0][1]))
    return obj(name, [], roads + [lights, waypoints("East", east), waypoints("North", north)] + cars)


def scripted_truck(prefix, start_z, side):
    """A lorry on the service road beside the line that sets off when the train passes its gate."""
    x = side * 22
    chain = obj("TruckRoute", [], [obj(f"P{k}", [], position=(x, 0, start_z + 40 * k)) for k in range(5)])
    truck = obj("Truck", [comp("WayPointHandler", WayPoints=f"{prefix}/Service/TruckRoute", MoveSpeed=9,
                               RotationSpeed=2, posNo=0, enabled=False)],
                car_body(CAR_COLORS[3]), position=(x, 0, start_z))
    gate = obj("Gate", [comp("BoxCollider", isTrigger=True, size=[6, 6, 4], center=[0, 3, 0]),
                        comp("waypointactive", handletrain=f"{prefix}/Service/Truck")], position=(0, 0, start_z - 10))
    return obj("Service", [], [road("Road", (x, start_z - 10), (x, start_z + 220), 6), chain, truck, gate])


# ---- Trains -----------------------------------------------------------------------------

class Look:
    """How one train looks: livery, stripe, roof, how many cars, and its kind, which decides the
    shape of the locomotive and of the cars."""

    def __init__(self, body, stripe, roof, cars, kind):
        self.body, self.stripe, self.roof, self.cars, self.kind = body, stripe, roof, cars, kind

    @staticmethod
    def of(train):
        """The look of a train of the manifest."""
        look = train["look"]
        return Look(tuple(look["body"]), tuple(look["stripe"]), tuple(look["roof"]), look["cars"], look["kind"])


GLASS = (0.12, 0.16, 0.22, 1)
DARK = (0.15, 0.15, 0.15, 1)
LAMP = (1, 1, 0.8, 1)


def shell(look, height=3.2, width=3.0, windows=3, window_rows=(0.45,)):
    """A coach body: sides, roof, stripe and rows of windows, the floor 0.7 m up."""
    y = 0.7 + height / 2
    parts = [
        solid("Shell", "box", look.body, (0, y, 0), (width, height, CAR_SIZE - 0.4)),
        solid("Roof", "box", look.roof, (0, y + height / 2 + 0.15, 0), (width - 0.2, 0.3, CAR_SIZE - 0.6)),
        solid("Stripe", "box", look.stripe, (0, 0.7 + 0.5, 0), (width + 0.05, 0.35, CAR_SIZE - 0.5)),
        solid("Underframe", "box", DARK, (0, 0.55, 0), (width - 0.4, 0.5, CAR_SIZE - 1.5)),
    ]
    for row, up in enumerate(window_rows):
        for side, sx in (("L", -1), ("R", 1)):
            for w in range(windows):
                z = -CAR_SIZE / 2 + 1.2 + (w + 0.5) * (CAR_SIZE - 2.4) / windows
                parts.append(solid(f"Window{side}{row}{w}", "box", GLASS, (sx * (width / 2 + 0.02), y + up, z),
                                   (0.05, 1.0, (CAR_SIZE - 3.2) / windows)))
    return parts


def front(look, y=2.3, width=3.0):
    """A flat cab end with its windscreen and lamps."""
    z = CAR_SIZE / 2 - 0.15
    return [solid("Windscreen", "box", GLASS, (0, y + 0.6, z + 0.05), (width - 0.6, 1.0, 0.1)),
            solid("Cab", "box", look.stripe, (0, y - 0.5, z), (width - 0.1, 0.8, 0.15)),
            solid("Headlight", "sphere", LAMP, (-0.9, y - 0.6, z + 0.15), (0.35, 0.35, 0.2), emissive=True),
            solid("Headlight2", "sphere", LAMP, (0.9, y - 0.6, z + 0.15), (0.35, 0.35, 0.2), emissive=True)]


def pantograph(z):
    return [solid("PantographA", "box", DARK, (0, 4.55, z - 0.4), (0.08, 1.1, 0.08), [35, 0, 0]),
            solid("PantographB", "box", DARK, (0, 4.55, z + 0.4), (0.08, 1.1, 0.08), [-35, 0, 0]),
            solid("PantographHead", "box", (0.7, 0.7, 0.72, 1), (0, 5.0, z), (1.8, 0.08, 0.25))]


def hood(look, length, at, height=2.4, width=2.2, name="Hood"):
    """A locomotive's bonnet over its engine, lower and narrower than the cab."""
    return [solid(name, "box", look.body, (0, 0.7 + height / 2, at), (width, height, length)),
            solid(f"{name}Stripe", "box", look.stripe, (0, 1.3, at), (width + 0.05, 0.3, length)),
            solid(f"{name}Grille", "box", DARK, (0, 0.7 + height - 0.3, at), (width - 0.6, 0.1, length - 1))]


def cab(look, at, length=3.0, height=3.2):
    return [solid("CabBox", "box", look.body, (0, 0.7 + height / 2, at), (3.0, height, length)),
            solid("CabRoof", "box", look.roof, (0, 0.85 + height, at), (3.1, 0.3, length + 0.2)),
            solid("CabWindow", "box", GLASS, (0, 0.7 + height - 0.9, at + length / 2 + 0.02), (2.4, 0.9, 0.05)),
            solid("CabSideL", "box", GLASS, (-1.52, 0.7 + height - 0.9, at), (0.05, 0.9, 1.6)),
            solid("CabSideR", "box", GLASS, (1.52, 0.7 + height - 0.9, at), (0.05, 0.9, 1.6))]


def locomotive(look):
    """The leading car of each kind: what tells the trains apart at a glance."""
    end = CAR_SIZE / 2
    base = [solid("Underframe", "box", DARK, (0, 0.55, 0), (2.6, 0.5, CAR_SIZE - 1.0)),
            solid("Headlight", "sphere", LAMP, (0, 1.3, end + 0.2), (0.4, 0.4, 0.3), emissive=True)]
    if look.kind == "freight":
        return base + cab(look, end - 1.8) + hood(look, CAR_SIZE - 4.2, -1.5)
    if look.kind == "diesel":
        return base + hood(look, 5.6, end - 2.9, height=2.6) + cab(look, -1.6) + hood(look, 2.2, -end + 1.4, name="ShortHood")
    if look.kind == "heritage":
        return base + [
            solid("Boiler", "cylinder", look.body, (0, 2.3, 1.3), (2.2, 6.2, 2.2), [90, 0, 0]),
            solid("Smokebox", "cylinder", DARK, (0, 2.3, end - 0.6), (2.25, 1.2, 2.25), [90, 0, 0]),
            solid("Chimney", "cylinder", DARK, (0, 4.0, end - 1.0), (0.6, 1.4, 0.6)),
            solid("Dome", "sphere", look.stripe, (0, 3.5, 1.0), (0.9, 0.8, 0.9)),
            solid("Wheels", "box", (0.5, 0.1, 0.1, 1), (0, 0.9, 1.5), (2.5, 1.0, 5.5)),
        ] + cab(look, -end + 1.6, length=3.0, height=3.0)
    if look.kind == "bullet":
        return [solid("Shell", "box", look.body, (0, 2.1, -1.2), (3.0, 2.8, CAR_SIZE - 2.8)),
                solid("Stripe", "box", look.stripe, (0, 1.4, -1.2), (3.05, 0.3, CAR_SIZE - 2.8)),
                solid("Nose", "capsule", look.body, (0, 1.95, 3.2), (3.0, 2.3, 2.6), [90, 0, 0]),
                solid("NoseStripe", "capsule", look.stripe, (0, 1.45, 3.3), (3.05, 2.2, 0.5), [90, 0, 0]),
                solid("Canopy", "capsule", GLASS, (0, 2.9, 3.0), (1.6, 1.2, 0.9), [80, 0, 0]),
                solid("Underframe", "box", DARK, (0, 0.55, -1.2), (2.6, 0.5, CAR_SIZE - 3.0)),
                solid("Headlight", "sphere", LAMP, (0, 1.3, end + 1.4), (0.3, 0.3, 0.3), emissive=True)]
    if look.kind == "double":
        return shell(look, height=4.4, window_rows=(-0.9, 0.9)) + front(look, y=2.9)
    if look.kind == "railcar":
        return (shell(look, windows=4) + front(look)
                + [solid("RoofDome", "cylinder", look.roof, (0, 4.0, 0), (2.8, CAR_SIZE - 0.8, 0.8), [90, 0, 0]),
                   solid("Exhaust", "cylinder", DARK, (1.0, 4.6, -3.0), (0.25, 1.0, 0.25))])
    if look.kind == "metro":
        return shell(look, height=3.0, windows=4) + front(look, y=2.2) + [
            solid("RoofPod", "box", look.roof, (0, 4.2, 0), (2.0, 0.35, 4.0))]
    return shell(look) + front(look) + pantograph(1.5)  # emu


def car_visuals(look, loco):
    if loco:
        return locomotive(look)
    if look.kind == "double":
        return shell(look, height=4.4, window_rows=(-0.9, 0.9))
    if look.kind == "heritage":
        return shell(look, windows=5) + [solid("Clerestory", "box", look.roof, (0, 4.4, 0), (1.4, 0.5, CAR_SIZE - 1))]
    if look.kind == "metro":
        return shell(look, height=3.0, windows=4)
    if look.kind == "emu":
        return shell(look) + pantograph(-2.5)
    if look.kind == "bullet":
        return shell(look, height=2.8, windows=4)
    return shell(look)


def rain_fall(count=300, area=(40, 20, 40)):
    return comp("Precipitation", count=count, area=list(area), fallSpeed=16, color=[0.75, 0.8, 0.9, 0.55],
                dropSize=[0.03, 0.8, 0.03])


def snow_fall():
    return comp("Precipitation", count=400, area=[50, 24, 50], fallSpeed=1.6, drift=1.2,
                color=[1, 1, 1, 0.9], dropSize=[0.12, 0.12, 0.12])


def doors(look):
    """Sliding doors on both sides of a car; the door animator opens them."""
    parts = []
    for side, sx in (("L", -1), ("R", 1)):
        # The leaf slides along the car's side and uncovers the dark doorway behind it.
        parts.append(solid(f"Doorway{side}", "box", (0.05, 0.05, 0.06, 1), (sx * 1.52, 1.9, 0), (0.04, 2.4, 1.4)))
        leaf = solid(f"Door{side}", "box", look.stripe, (sx * 1.56, 1.9, 0), (0.06, 2.4, 1.4))
        leaf["components"].append(comp("AnimatorOffset", parameter="dooropen", offset=[0, 0, 1.45], seconds=0.6))
        parts.append(leaf)
    return obj("Doors", [comp("Animator")], parts)


def boarding_paths(train_path, car_index):
    body = f"{train_path}/Car{car_index}/Body"
    paths = []
    for k in range(PASSENGERS_PER_STATION):
        paths.append(obj(f"BoardingPath{k}", [comp("WaypointPath")], [
            obj("Edge", [], position=(3.2, 1.0, 0.6 * k - 0.6)),
            obj("Door", [], position=(1.0, 1.0, 0)),
            obj("Seat", [], position=(0, 1.0, -2.5 + 2.5 * k)),
        ]))
    return paths, [f"{body}/BoardingPath{k}" for k in range(PASSENGERS_PER_STATION)]


def joystick_canvas(orbit_cam):
    """The orbit view's joystick, on a canvas of its own that rides with the orbit camera, so it
    shows exactly while that view is on."""
    return obj("JoystickCanvas", [comp("Canvas", referenceResolution=[1280, 720], sortingOrder=1)], [
        obj("Joystick", [rect([0.25, 0.42], [0, 0], (200, 200)), comp("Image", color=[0.1, 0.1, 0.12, 0.55]),
                         comp("Joystick", handle=f"{orbit_cam}/JoystickCanvas/Joystick/Knob")],
            [obj("Knob", [rect([0.5, 0.5], [0, 0], (90, 90)), comp("Image", color=[0.9, 0.9, 0.95, 0.9],
                                                                   raycastTarget=False)])]),
    ])


def camera_rig(loco_body):
    """The cameras of a locomotive and the markers they use. The outside view rides on the "terget"
    marker behind and above the train and looks at the "campos" point ahead of the cab; the cab view
    sits at the driver's seat looking along the track; the orbit view circles the "tag" point."""
    def marker(name, tag, position):
        return obj(name, [], tag=tag, position=position)

    return [
        marker("ChaseTarget", "terget", (-8, 7, -20)),
        marker("ChaseLook", "campos", (0, 3, 14)),
        marker("OrbitCentre", "tag", (0, 2.5, 0)),
        marker("TouchOrbitCentre", "default", (0, 1.5, 0)),
        obj("MainCam", [comp("Camera", fieldOfView=60, farClipPlane=300), comp("ChaseCam", ChaseTime=0.5),
                        comp("onenableCam", snow="SnowFall")],
            active=False, position=(0, 8, -24), rotation=[12, 0, 0]),
        obj("DriveCam", [comp("Camera", fieldOfView=70, nearClipPlane=0.1, farClipPlane=300),
                         comp("onenableCam", snow="SnowFall")], active=False,
            position=(0, 3.3, 5.0)),
        obj("rotationcam", [comp("Camera", fieldOfView=60, farClipPlane=300),
                            comp("MouseOrbitImproved", distance=24, xSpeed=20, ySpeed=60, yMinLimit=-5, yMaxLimit=60)],
            [joystick_canvas(f"{loco_body}/rotationcam")], active=False, position=(24, 7, 0), rotation=[14, -90, 0]),
        # Drawn over the outside view while it is also on: the shots sit in front (greater depth).
        obj("StartCams", [], [
            obj("Shot0", [comp("Camera", depth=1)], active=False, position=(6, 3, 16), rotation=[5, 200, 0]),
            obj("Shot1", [comp("Camera", depth=1)], active=False, position=(-9, 2, 0), rotation=[0, 90, 0]),
            obj("Shot2", [comp("Camera", depth=1)], active=False, position=(0, 14, -22), rotation=[30, 0, 0])]),
        obj("Speedo", [comp("Rigidbody", isKinematic=True),
                       comp("SpeedoMeterWorking", needleSprite="Canvas/HUD/Speedometer/Needle",
                            sppedText="Canvas/HUD/Speedometer/Number")]),
    ]


def car(train_path, index, tag, speed, look, extra=()):
    path = f"{train_path}/Car{index}"

    def controller(name, children=(), components=()):
        return obj(name, [comp("SplineController", speed=speed)] + list(components), children, tag=tag)

    body_parts = car_visuals(look, index == 0) + list(extra)
    return obj(f"Car{index}", [comp("TrainCarManager", Waggon=f"{path}/Body", FrontAxis=f"{path}/FrontAxle",
                                    BackAxis=f"{path}/BackAxle")], [
        controller("Body", body_parts, [comp("BoxCollider", size=[3, 4, CAR_SIZE], center=[0, 2, 0])]),
        controller("FrontAxle", [solid("Bogie", "box", (0.1, 0.1, 0.1, 1), (0, 0.45, 0), (2.4, 0.6, 2.4))]),
        controller("BackAxle", [solid("Bogie", "box", (0.1, 0.1, 0.1, 1), (0, 0.45, 0), (2.4, 0.6, 2.4))]),
    ])


def train(index):
    look = LOOKS[index]
    name = f"Train{index}"
    path = f"Trains/{name}"
    loco_body = f"{path}/Car0/Body"
    passenger_car = 1
    paths, path_refs = boarding_paths(path, passenger_car)
    cars = []
    for k in range(look.cars):
        extra = []
        if k == 0:
            extra = camera_rig(loco_body) + [
                obj("LookOut", [comp("checkSignalForPlayer", distance=60, distance1=10)], position=(0, 7.0, 5.6))]
        if k == passenger_car:
            extra = [obj("Cabin", [], tag="Players"), obj("DoorTarget", [], tag="door", position=(1.6, 0, 0)),
                     doors(look), obj("PassengerCam", [comp("Camera", fieldOfView=55, farClipPlane=300)],
                                      active=False, position=(11, 4, -14), rotation=[8, -35, 0])] + paths
        cars.append(car(path, k, "Player", 0.0, look, extra))
    # The locomotive's body carries the engine hum, which follows its controller's speed, and the
    # parking-zone check.
    cars[0]["children"][0]["components"] += [
        comp("AudioSource", clip="engine", loop=True, playOnAwake=True, volume=0, pitch=0.8),
        comp("TrainSoundController"), comp("TrainWorking", gameCond="GameComplete")]
    levels = [f"Levels/Level{k}" for k in range(LEVELS)]
    return obj(name, [
        comp("TrainManager", Spline=[f"{lv}/MainLine" for lv in levels], Speed=0, Position=[Layout.START] * LEVELS,
             CarSize=CAR_SIZE, CarGap=CAR_GAP, AxisDistance=AXIS_DISTANCE, startCams=f"{loco_body}/StartCams"),
        comp("PlayerController", door=f"{path}/Car{passenger_car}/Body/Doors", sound="Sound",
             parkingsld="Canvas/HUD/ParkingIndicator",
             parking1=[f"{lv}/Park1" for lv in levels], parking2=[f"{lv}/Park2" for lv in levels], path=path_refs,
             aboveImg="Canvas/HUD/JunctionZone", maincam=f"{loco_body}/MainCam",
             passangercam=f"{path}/Car{passenger_car}/Body/PassengerCam",
             Drivecam=f"{loco_body}/DriveCam", rotationcam=f"{loco_body}/rotationcam",
             maincontrol="Canvas/HUD/Controls",
             dooropenbtn="Canvas/HUD/DoorOpen", doorclosebtn="Canvas/HUD/DoorClose",
             firstWarning="Canvas/HUD/FirstWarning", secondWarning="Canvas/HUD/SecondWarning",
             stop="Canvas/HUD/StopSign", rain="Environment/Rain", directionL="Sun",
             drivercamrain="Environment/RainCab", rotaioncamrain="Environment/RainOrbit", rains="Sound/Rain"),
        comp("Rigidbody", isKinematic=True),
        # Low-memory phones: a shorter view and no freight train.
        comp("LevelWiseRamcheck", trainCam=f"{loco_body}/MainCam", trains=["Traffic/Freight"]),
    ], cars, active=False)


def freight():
    path = "Traffic/Freight"
    look = Look((0.35, 0.25, 0.15, 1), (0.6, 0.6, 0.6, 1), (0.3, 0.2, 0.1, 1), 4, "freight")
    return obj("Freight", [comp("TrainManager", Spline=[f"Levels/Level{k}/Loop" for k in range(LEVELS)], Speed=8,
                                Position=[60.0] * LEVELS)],
               [car(path, k, "Untagged", 8.0, look) for k in range(look.cars)])


# ---- Environments -----------------------------------------------------------------------

WORLD_X = (-700, 700)
WORLD_Z = (-150, 4600)


def ground(color):
    size = (WORLD_X[1] - WORLD_X[0] + 400, 1, WORLD_Z[1] - WORLD_Z[0] + 400)
    return unshadowed(solid("Ground", "plane", color, (0, 0, sum(WORLD_Z) / 2), size, material="grass"))


_BUSY = None


def block(cells, x, z, r):
    for i in range(int((x - r) // 10), int((x + r) // 10) + 1):
        for j in range(int((z - r) // 10), int((z + r) // 10) + 1):
            cells.add((i, j))


def level_cells(lay, cells, line_clearance=11, crossing_reach=100):
    """The 10 m cells one level keeps clear: its line (none with `line_clearance` 0), its
    branches, crossings (`crossing_reach` round them; a narrower reach keeps the road itself
    and what stands by it), crossroads, tunnels and the rivers under its bridges."""
    if line_clearance:
        for (x0, _, z0), (x1, _, z1) in zip(lay.main, lay.main[1:]):
            for t in (0, 0.5):
                block(cells, x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, line_clearance)
    sidings = list(zip(lay.branch, lay.branch[1:])) + list(zip(lay.trap_branch, lay.trap_branch[1:]))
    for (x0, _, z0), (x1, _, z1) in sidings:
        for t in (0, 0.5):
            block(cells, x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, 8)
    for x, z in crossroads_spots(lay, 2):
        for t in range(-70, 71, 10):
            block(cells, x + t, z, 8)
            block(cells, x, z + t, 8)
    for kind, a, b in lay.marks:
        if kind == "crossing" and crossing_reach < 100:
            crossing_cells(cells, lay, (a + b) / 2, crossing_reach)
        elif kind in ("crossing", "tunnel"):
            x, _, z, _ = lay.at((a + b) / 2)
            block(cells, x, z, 100 if kind == "crossing" else 45)
        if kind in ("bridge", "viaduct"):  # the river, across the line under it
            for t in range(-450, 451, 10):
                x, _, z = lay.beside((a + b) / 2, t)
                block(cells, x, z, (b - a) / 2)
    return cells


def crossing_cells(cells, lay, d, reach):
    """A level crossing `d` metres along the line: its road across, and the bus and the wreck
    that stand beside the line there."""
    for t in range(-110, 111, 10):
        x, _, z = lay.beside(d, t)
        block(cells, x, z, 14)
    for along, across, r in ((0, 0, reach), (22, 16, 8), (40, 3.9, 6)):
        x, _, z = lay.beside(d + along, lay.side * across)
        block(cells, x, z, r)


def common_cells(cells, station=(0, 24)):
    """What every level shares near its start: the freight loops, the first crossing's road, the
    first station with its cash walkers (`station`: the middle and the reach of what is kept
    clear across it)."""
    for side in (1, -1):
        for z in range(0, 520, 20):
            block(cells, -130 * side, z, 8)
            block(cells, -210 * side, z, 8)
    for x in range(-110, 111, 10):
        block(cells, x, 372, 12)  # the first level crossing's road
    for z in range(-40, 280, 10):
        block(cells, station[0], z, station[1])  # the first station and the cash walkers
    return cells


def busy_cells():
    """10 m cells that every environment keeps clear: each level's lines, its stations, crossings
    and crossroads."""
    global _BUSY
    if _BUSY is None:
        cells = set()
        for k in range(LEVELS):
            level_cells(Layout(k), cells)
        _BUSY = common_cells(cells)
    return _BUSY


def free(x, z, r=0.0, busy=None):
    busy = busy if busy is not None else busy_cells()
    return all((int(px // 10), int(pz // 10)) not in busy
               for px, pz in ((x, z), (x - r, z - r), (x + r, z + r), (x - r, z + r), (x + r, z - r)))


def scatter(seed, count, x_range=WORLD_X, z_range=WORLD_Z, clearance=0.0):
    """Deterministic spots clear of every level's railway."""
    rnd = random.Random(seed)
    out = []
    tries = 0
    while len(out) < count and tries < count * 20:
        tries += 1
        x, z, r = rnd.uniform(*x_range), rnd.uniform(*z_range), rnd.random()
        if free(x, z, clearance):
            out.append((x, z, r))
    return out


def patches(seed, colors, count, size):
    """Flat patches of ground in other shades: the ground is never one colour."""
    rnd = random.Random(seed)
    out = []
    for k in range(count):
        x, z = rnd.uniform(*WORLD_X), rnd.uniform(*WORLD_Z)
        w, d = size * (0.6 + rnd.random()), size * (0.6 + rnd.random())
        out.append(unshadowed(solid(f"Patch{k}", "plane", colors[k % len(colors)], (x, 0.02 + 0.005 * (k % 3), z),
                                    (w, 1, d), [0, rnd.uniform(0, 90), 0], material="grass")))
    return out


def knolls(seed, colors, count, height=(3, 9)):
    """Low rises of ground beyond the decor on both sides, so the land rolls toward the horizon."""
    rnd = random.Random(seed)
    out = []
    spots = [(x, z, r) for side in (-1, 1)
             for x, z, r in scatter(seed + side, count // 2, x_range=sorted((side * 430, side * 820)), clearance=60)]
    for k, (x, z, r) in enumerate(spots):  # out past the decor, which keeps within 400 m of the line
        w = rnd.uniform(70, 160)
        out.append(solid(f"Knoll{k}", "sphere", colors[k % len(colors)], (x, 0, z),
                         (w, 2 * (height[0] + (height[1] - height[0]) * r), w * rnd.uniform(0.6, 1.4))))
    return out


def horizon(seed, count, color, cap=None, height=(120, 260)):
    """Mountains or hills far out on both sides, so the sky meets land."""
    rnd = random.Random(seed)
    out = []
    for k in range(count):
        side = 1 if k % 2 else -1
        x, z = side * rnd.uniform(900, 1300), rnd.uniform(-300, 4800)
        h = rnd.uniform(*height)
        w = h * rnd.uniform(2.0, 3.0)
        parts = [solid("Rock", "cone", color, (0, h / 2, 0), (w, h, w))]
        if cap:
            parts.append(solid("Cap", "cone", cap, (0, h * 0.8, 0), (w * 0.41, h * 0.4, w * 0.41)))
        out.append(obj(f"Mountain{k}", [], parts, position=(x, 0, z)))
    return out


def environment(name, parts):
    """An environment's root: its decor under it, its light on it, switched off until chosen. The
    light is the manifest's `lighting`, applied when the level starts there (EnvironmentLighting):
    the sun's colour, strength and angles (height, bearing), the ambient light, the fog's tint, the
    sky and, where a haze closes in (the snow), how far the views reach."""
    lighting = comp("EnvironmentLighting", sun="Sun", fog=True, players=[f"Trains/Train{k}" for k in range(TRAINS)],
                    **ENVIRONMENTS[name]["lighting"])
    return obj(name, [lighting], [rooted(p) for p in parts], active=False)


def rooted(item):
    """The decor item `item` with its first shape moved onto the item's own object: one object
    fewer per item, and the environments hold thousands. An item that already carries
    components, or whose first part is turned, or off its foot under a turned item, stays as it is."""
    parts = item.get("children", [])
    if item.get("components") or not parts or parts[0].get("children"):
        return item
    first, rest = parts[0], parts[1:]
    place = item.get("transform", {})
    fx, fy, fz = first["transform"]["position"]
    if "rotation" in first["transform"] or ("rotation" in place and (fx, fz) != (0, 0)):
        return item
    x, y, z = place.get("position", (0, 0, 0))
    for p in rest:
        p["transform"]["position"] = [round(a - b, 3) for a, b in zip(p["transform"]["position"], (fx, fy, fz))]
    return obj(item["name"], first["components"], rest, position=(x + fx, y + fy, z + fz),
               rotation=place.get("rotation"))


def line_spots(seed, count, near, clearance, first_level=5):
    """Deterministic spots `near` (least, most) metres to either side of the longer levels' lines,
    more along the longer ones: decor gathers where those routes run, beyond the early levels'."""
    lays = [Layout(k) for k in range(first_level, LEVELS)]
    total = sum(lay.length for lay in lays)
    rnd = random.Random(seed)
    out = []
    tries = 0
    while len(out) < count and tries < count * 20:
        tries += 1
        d = rnd.uniform(0, total)
        lay = lays[-1]
        for candidate in lays:
            if d < candidate.length:
                lay = candidate
                break
            d -= candidate.length
        x, _, z = lay.beside(d, rnd.choice((-1, 1)) * rnd.uniform(*near))
        r = rnd.random()
        if free(x, z, clearance):
            out.append((x, z, r))
    return out


# Beside the opening straight that every level shares, where the first station stops the train.
NEAR = dict(x_range=(-115, 115), z_range=(-80, 460))

WINDOW_LIT = (1.0, 0.86, 0.55, 1)


def building(name, x, z, w, d, h, color):
    """A block with rows of lit windows on every face and a roof edge."""
    parts = [solid("Walls", "box", color, (0, h / 2, 0), (w, h, d)),
             solid("RoofEdge", "box", (0.3, 0.3, 0.32, 1), (0, h + 0.3, 0), (w + 0.6, 0.6, d + 0.6))]
    # A lit band round the block for every few floors.
    floors = min(3, max(1, int(h // 9)))
    for f in range(floors):
        y = 3.5 + f * (h - 4) / floors
        parts.append(solid(f"Windows{f}", "box", WINDOW_LIT, (0, y, 0), (w + 0.1, 1.2, d + 0.1), emissive=True,
                           material="windows"))
    return obj(name, [], parts, position=(x, 0, z))


def street_light(name, x, z):
    return obj(name, [], [
        solid("Pole", "cylinder", (0.25, 0.25, 0.28, 1), (0, 3.5, 0), (0.2, 7, 0.2)),
        solid("Arm", "box", (0.25, 0.25, 0.28, 1), (0.6, 7, 0), (1.4, 0.15, 0.15)),
        solid("Lamp", "box", (1, 0.95, 0.75, 1), (1.2, 6.85, 0), (0.6, 0.2, 0.35), emissive=True)],
        position=(x, 0, z))


ASPHALT = (0.27, 0.27, 0.29, 1)
PAVEMENT = (0.66, 0.65, 0.62, 1)
LANE_LINE = (0.86, 0.85, 0.8, 1)
BLOCK = 45  # metres between the middles of the city's blocks


def city_streets(built):
    """The ground of the built-up city: each block's buildings on a paved plot whose edge stands a
    kerb above the road, and streets round the blocks with a line down the middle, wherever they
    keep clear of every level's railway. All of it flat, so it lies under everything."""
    parts = []
    for k, (gx, gz, w, d) in enumerate(built):
        parts.append(unshadowed(solid(f"Plot{k}", "box", PAVEMENT, (gx, 0.07, gz),
                                      (round(w + 6, 2), 0.14, round(d + 6, 2)), material="tiles")))
    cells = {(gx, gz) for gx, gz, _, _ in built}
    edges = set()
    for gx, gz in sorted(cells):
        # The four sides of the block; a side between two blocks is one street.
        for dx, dz in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            edges.add((gx + dx * BLOCK / 2, gz + dz * BLOCK / 2, dx == 0))
    # Block sides in a line, each clear of the railway, join into streets of up to three blocks.
    runs, run = [], []
    for x, z, along_x in sorted(edges, key=lambda e: (e[2], e[1], e[0]) if e[2] else (e[2], e[0], e[1])):
        ends = [(x - BLOCK / 2, z), (x + BLOCK / 2, z)] if along_x else [(x, z - BLOCK / 2), (x, z + BLOCK / 2)]
        clear = all(free(px, pz, 5) for px, pz in ends + [(x, z)])
        follows = run and run[-1][2] == along_x and (
            (along_x and run[-1][1] == z and x - run[-1][0] == BLOCK) or
            (not along_x and run[-1][0] == x and z - run[-1][1] == BLOCK))
        if run and (not clear or not follows or len(run) == 3):
            runs.append(run)
            run = []
        if clear:
            run.append((x, z, along_x))
    if run:
        runs.append(run)
    for k, run in enumerate(runs):
        (x0, z0, along_x), (x1, z1, _) = run[0], run[-1]
        length = BLOCK * len(run)
        size = (length + 9, 0.06, 9) if along_x else (9, 0.06, length + 9)
        line = (length - 12, 0.02, 0.2) if along_x else (0.2, 0.02, length - 12)
        parts.append(rooted(obj(f"Road{k}", [], [unshadowed(solid("Asphalt", "box", ASPHALT, (0, 0.03, 0), size)),
                                                  unshadowed(solid("Line", "box", LANE_LINE, (0, 0.07, 0), line))],
                                position=((x0 + x1) / 2, 0, (z0 + z1) / 2))))
    return parts


URBAN_GROUND = [((0.55, 0.54, 0.52, 1), "tiles"), ((0.33, 0.33, 0.35, 1), "plain"),
                ((0.5, 0.47, 0.42, 1), "grass"), ((0.38, 0.46, 0.34, 1), "grass"), ((0.6, 0.58, 0.55, 1), "tiles")]


def urban_ground(seed):
    """Flat ground beside every level's line, where the railway keeps the blocks away: concrete
    and paved yards, car parks, gravel and grass verges, lined up with the line. Flat, so it
    may lie where another level's line runs."""
    rnd = random.Random(seed)
    out = []
    for level_index in range(LEVELS):
        lay = Layout(level_index)
        for d in range(0, int(lay.length), 80):
            side = rnd.choice((-1, 1))
            x, _, z = lay.beside(d, side * rnd.uniform(16, 60))
            yaw = lay.at(d)[3] + rnd.uniform(-8, 8)
            color, material = URBAN_GROUND[len(out) % len(URBAN_GROUND)]
            out.append(unshadowed(solid(f"Yard{len(out)}", "plane", color, (round(x, 2), 0.011 + 0.003 * (len(out) % 4), round(z, 2)),
                             (round(rnd.uniform(15, 32), 2), 1, round(rnd.uniform(25, 55), 2)), [0, round(yaw, 2), 0],
                             material=material)))
    return out


def city():
    parts = [ground((0.42, 0.44, 0.42, 1))]
    parts += patches(11, [(0.36, 0.38, 0.37, 1), (0.46, 0.47, 0.44, 1), (0.38, 0.46, 0.34, 1), (0.5, 0.46, 0.4, 1)],
                     70, 90)
    greys = [(0.62, 0.6, 0.62, 1), (0.72, 0.64, 0.52, 1), (0.45, 0.5, 0.6, 1), (0.78, 0.76, 0.74, 1),
             (0.6, 0.42, 0.35, 1)]
    k = 0
    # Blocks on a street grid: a street every 60 m along z, with lights, and buildings between.
    rnd = random.Random(1)
    built = []
    for gz in range(-60, 4600, 45):
        for gx in range(-315, 316, 45):
            if not free(gx, gz, 17) or rnd.random() < 0.3:
                continue
            h = 10 + 50 * rnd.random() ** 2
            w, d = 16 + 14 * rnd.random(), 16 + 14 * rnd.random()
            parts.append(building(f"Building{k}", gx, gz, w, d, h, greys[k % len(greys)]))
            built.append((gx, gz, w, d))
            k += 1
    parts += city_streets(built) + urban_ground(31)
    for n, (x, z, r) in enumerate(scatter(21, 24, clearance=9, **NEAR)):
        parts.append(building(f"NearBlock{n}", x, z, 12 + 6 * r, 12 + 6 * r, 12 + 30 * r, greys[n % len(greys)]))
    # Half the lights on the streets, half beside the longer routes' lines.
    lights = scatter(5, 130, x_range=(-200, 200), clearance=2) + line_spots(6, 130, (13, 22), 2)
    for n, (x, z, _) in enumerate(lights):
        parts.append(street_light(f"StreetLight{n}", x, z))
    for n, gz in enumerate(range(0, 4600, 60)):
        for side in (-1, 1):
            x = side * 340
            parts.append(solid(f"Street{n}{'LR'[side > 0]}", "box", (0.2, 0.2, 0.22, 1), (x, 0.03, gz + 30),
                               (10, 0.06, 60)))
    return environment("City", parts)


def pine(name, x, z, r, snowy):
    h = 7 + 8 * r
    green = (0.14, 0.3, 0.2, 1)
    white = (0.92, 0.95, 0.98, 1)
    parts = [solid("Trunk", "cylinder", (0.35, 0.22, 0.12, 1), (0, 1.0, 0), (0.5, 2.0, 0.5))]
    for t in range(2):
        w = (4.2 - t * 1.5) * (0.8 + 0.4 * r)
        y = 1.6 + t * h * 0.35
        parts.append(solid(f"Tier{t}", "cone", green, (0, y + h * 0.2, 0), (w, h * 0.42, w)))
    if snowy:  # on the top tier: the lower one's would hide under it
        parts.append(solid("Snow", "cone", white, (0, y + h * 0.28, 0), (w * 0.8, h * 0.3, w * 0.8)))
    return obj(name, [], parts, position=(x, 0, z))


def snow():
    parts = [ground((0.9, 0.92, 0.96, 1))]
    parts += patches(12, [(0.82, 0.86, 0.92, 1), (0.97, 0.98, 1.0, 1), (0.75, 0.78, 0.82, 1)], 70, 80)
    parts += knolls(16, [(0.94, 0.96, 1.0, 1), (0.86, 0.89, 0.94, 1)], 30)
    parts += horizon(13, 26, (0.5, 0.52, 0.58, 1), cap=(0.97, 0.98, 1.0, 1))
    # Fewer pines far and wide, more close beside the longer routes, where the player looks.
    pines = scatter(2, 350, x_range=(-300, 300), clearance=3) + line_spots(7, 450, (12, 70), 3)
    for k, (x, z, r) in enumerate(pines):
        parts.append(pine(f"Pine{k}", x, z, r, True))
    for k, (x, z, r) in enumerate(scatter(22, 70, clearance=3, **NEAR)):
        parts.append(pine(f"NearPine{k}", x, z, r, True))
    for k, (x, z, r) in enumerate(scatter(8, 40, x_range=(-300, 300), clearance=8)):
        parts.append(obj(f"Chalet{k}", [], [
            solid("Walls", "box", (0.55, 0.35, 0.22, 1), (0, 2.2, 0), (8, 4.4, 7)),
            solid("Roof", "box", (0.95, 0.96, 0.98, 1), (0, 5.2, 0), (6.4, 6.4, 7.6), [0, 0, 45]),
            solid("Window", "box", WINDOW_LIT, (0, 2.4, 3.55), (2.5, 1.2, 0.1), emissive=True)],
            position=(x, 0, z), rotation=[0, 90 * r, 0]))
    return environment("Snow", parts)


def farm(name, x, z, r):
    return obj(name, [], [
        solid("Walls", "box", (0.9, 0.85, 0.72, 1), (0, 2.5, 0), (10, 5, 8)),
        solid("Roof", "box", (0.62, 0.22, 0.14, 1), (0, 5.0, 0), (6.8, 6.8, 10.4), [0, 90, 45]),
        solid("Barn", "box", (0.55, 0.16, 0.12, 1), (12, 3.5, 2), (9, 7, 12)),
        solid("BarnRoof", "box", (0.3, 0.3, 0.32, 1), (12, 7.0, 2), (6.6, 6.6, 12.4), [0, 0, 45]),
        solid("Door", "box", (0.35, 0.22, 0.12, 1), (0, 1.2, 4.05), (1.4, 2.4, 0.1))],
        position=(x, 0, z), rotation=[0, round(360 * r, 1), 0])


def village():
    parts = [ground((0.36, 0.58, 0.26, 1))]
    parts += patches(14, [(0.42, 0.64, 0.28, 1), (0.3, 0.52, 0.22, 1), (0.5, 0.62, 0.3, 1), (0.56, 0.55, 0.32, 1)],
                     70, 90)
    parts += knolls(17, [(0.34, 0.55, 0.24, 1), (0.44, 0.6, 0.3, 1), (0.3, 0.48, 0.22, 1)], 30)
    crops = [(0.82, 0.72, 0.3, 1), (0.55, 0.7, 0.25, 1), (0.62, 0.46, 0.28, 1), (0.9, 0.82, 0.4, 1)]
    for k, (x, z, r) in enumerate(scatter(4, 90, x_range=(-400, 400), clearance=28)):
        w, d = 50 + 20 * r, 40 + 20 * (1 - r)
        parts.append(obj(f"Field{k}", [], [
            solid("Crop", "box", crops[k % 4], (0, 0.06, 0), (w, 0.12, d)),
            solid("HedgeN", "box", (0.16, 0.36, 0.14, 1), (0, 0.8, d / 2), (w, 1.6, 1.2)),
            solid("HedgeS", "box", (0.16, 0.36, 0.14, 1), (0, 0.8, -d / 2), (w, 1.6, 1.2)),
            solid("HedgeW", "box", (0.16, 0.36, 0.14, 1), (-w / 2, 0.8, 0), (1.2, 1.6, d))],
            position=(x, 0, z)))
    for k, (x, z, r) in enumerate(scatter(3, 50, x_range=(-300, 300), clearance=14)):
        parts.append(farm(f"Farm{k}", x, z, r))
    for k, (x, z, r) in enumerate(scatter(23, 6, clearance=14, **NEAR)):
        parts.append(farm(f"NearFarm{k}", x, z, r))
    trees = scatter(9, 300, x_range=(-300, 300), clearance=4) + line_spots(10, 400, (12, 70), 4)
    for k, (x, z, r) in enumerate(trees):
        parts.append(obj(f"Tree{k}", [], [
            solid("Trunk", "cylinder", (0.4, 0.27, 0.15, 1), (0, 1.5, 0), (0.5, 3, 0.5)),
            solid("Crown", "sphere", (0.2 + 0.1 * r, 0.45 + 0.1 * r, 0.18, 1), (0, 4.2, 0), (4 + 2 * r, 4 + r, 4 + 2 * r))],
            position=(x, 0, z)))
    parts += horizon(15, 20, (0.3, 0.48, 0.26, 1), height=(60, 140))
    return environment("Village", parts)


# ---- Scene ------------------------------------------------------------------------------

# The environments' decor, by the name the manifest gives each (the level controller finds them
# as Environment/City, Environment/Snow and Environment/Village).
ENVIRONMENT_BUILDERS = {"City": city, "Snow": snow, "Village": village}


def check_environments():
    names = [e["name"] for e in CONTENT.environments]
    if names != list(ENVIRONMENT_BUILDERS):
        raise content.ContentError(f"{CONTENT.path}: /environments: {', '.join(names)}; the driving scene has "
                                   f"decor for {', '.join(ENVIRONMENT_BUILDERS)}, in that order")


def scene_tables():
    """The scene's tables with an entry per train, per level or per environment."""
    per_level = [("TrainManager", "Spline"), ("TrainManager", "Position"), ("PlayerController", "parking1"),
                 ("PlayerController", "parking2"), ("GameController", "timeSec"), ("LevelObjective", "objectives"),
                 ("LevelStars", "threeStarsLeft"), ("LevelStars", "twoStarsLeft"), ("LevelManager", "levels")]
    per_train = [("EnvironmentLighting", "players"), ("GameController", "trainmanager"), ("LevelManager", "train")]
    return ([(cls, field, LEVELS, "one a level") for cls, field in per_level] +
            [(cls, field, TRAINS, "one a train") for cls, field in per_train] +
            [("PassengerCounter", "passengers", LEVELS * PASSENGERS_PER_STATION,
              f"{PASSENGERS_PER_STATION} a level")])


def build_scene():
    check_environments()
    trains = [train(k) for k in range(TRAINS)]
    time_limits = [Layout(k).time_limit() for k in range(LEVELS)]
    scene = {"objects": [
        obj("Sun", [comp("Light", type=0, color=[1, 0.95, 0.85, 1], intensity=1.1)], rotation=[50, -30, 0]),
        obj("World", [comp("RenderSettings", sky="day", ambient=[0.55, 0.55, 0.6, 1])]),
        obj("Sound", [comp("SoundManager", source1="Sound/Music", source2="Sound/Effects", buttonclick="buttonclick",
                           HornSoundclip="horn", blinksound="blink",
                           radiosounds=["radio1", "radio2", "radio3"], busdoorOpen="dooropen",
                           walkieTalkieSound="walkietalkie", trainBrakeSound="brake",
                           passengerSound="passengers")],
            # Music and rain play while their sources are enabled: the settings and the rain
            # volumes switch them by enabling them.
            [obj("Music", [comp("AudioSource", clip="gameplaymusic", loop=True, playOnAwake=True, volume=0.6)]),
             obj("Effects", [comp("AudioSource")]),
             obj("Rain", [comp("AudioSource", clip="rain", loop=True, playOnAwake=True, enabled=False)])]),
        # The outcome dialogs of the locomotive's parking-zone check share the level's panels.
        obj("GameComplete", [comp("GameCompleteScript", LevelCompDialog="Canvas/CompletePanel",
                                  LevelFailDialog="Canvas/FailPanel", TimeUpDialog="Canvas/TimeOverPanel",
                                  RateUsDialoge="Canvas/RateUsPanel", NextButton="Canvas/CompletePanel/NextButton",
                                  sound="Sound")]),
        obj("Countdown", [comp("Timemanager", TimeText="Canvas/HUD/Countdown/TimeText",
                               TimeObject="Canvas/HUD/Countdown")]),
        obj("Environment", [], [
            *[ENVIRONMENT_BUILDERS[e["name"]]() for e in CONTENT.environments],
            obj("SnowFall", [snow_fall()], active=False), obj("SnowFallOrbit", [snow_fall()], active=False),
            obj("Rain", [rain_fall()], active=False), obj("RainCab", [rain_fall(count=120, area=(12, 8, 12))],
                                                         active=False),
            obj("RainOrbit", [rain_fall()], active=False)]),
        obj("Levels", [], [level(k) for k in range(LEVELS)]),
        obj("Trains", [], trains),
        obj("Traffic", [], [freight()]),
        map_view(),
        teaching_and_rewards(canvas([f"Train{k}" for k in range(TRAINS)], time_limits)),
        # Last, so the chosen train and level wake with everything else already in place.
        obj("LevelManager", [comp("LevelManager", levels=[f"Levels/Level{k}" for k in range(LEVELS)],
                                  train=[f"Trains/Train{k}" for k in range(TRAINS)])]),
    ]}
    content.check_tables(scene, "gameplay.json", scene_tables())
    return scene


def scene_text():
    return scene_json.dumps(build_scene()) + "\n"


COUNTS_HEADER = os.path.join(content.ROOT, "src", "state", "GeneratedCounts.h")


def counts_header():
    return f"""// Written by tools/make_gameplay.py from data/content.json; change the manifest, not this file.
// How many trains and levels the committed scenes hold: the game reads the counts from the content
// manifest of its data folder, and falls back on these where the folder has none.
#pragma once

namespace ts::keys {{

inline constexpr int kGeneratedTrainCount = {TRAINS};
inline constexpr int kGeneratedLevelCount = {LEVELS};

}}  // namespace ts::keys
"""


def main(argv=()):
    """Writes the scene; `argv` takes the command-line options (none: the default files)."""
    parser = argparse.ArgumentParser(description="Writes the driving scene.")
    parser.add_argument("--data", default=content.DATA,
                        help="the data folder: its content.json is read and its scenes/gameplay.json written "
                             "(default: data/; another writes no header)")
    parser.add_argument("--out", help="where the scene goes instead (default: DATA/scenes/gameplay.json)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a file differs from what would be written")
    args = parser.parse_args(argv)
    use_content(content.load(content.path_in(args.data)))
    files = {args.out or os.path.join(args.data, "scenes", "gameplay.json"): scene_text()}
    if os.path.realpath(args.data) == os.path.realpath(content.DATA):
        files[COUNTS_HEADER] = counts_header()
    return scene_json.write_all(files, args.check, "tools/make_gameplay.py")



if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
