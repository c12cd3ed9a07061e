#!/usr/bin/env python3
"""Writes the four front-end scenes, data/scenes/Splash.json, MainMenu.json, Trainselection.json and
Levelselection.json, and the advert components' resource, data/resources/AdNetwork.json.

Every screen shares one palette, one type scale and one way of building buttons and panels, so they
are generated; the output is committed. The trains, the routes and the levels on offer come from
the content manifest, data/content.json (tools/content.py); the trains in the main menu's backdrop
and in the showroom are the driving scene's own train models (tools/make_gameplay.py). Run it
after changing either: python3 tools/make_frontend.py. With --check it writes nothing and fails
when a committed file differs from what it would write; --data DIR reads DIR/content.json and
writes into DIR instead of data/.
"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content  # noqa: E402
import make_gameplay as gameplay  # noqa: E402  (the train models and the scene-object helpers)
import scene_json  # noqa: E402

obj, comp, bind = gameplay.obj, gameplay.comp, gameplay.bind

LEVELS_PER_PAGE = 5


def use_content(manifest):
    """Builds from `manifest` (a content.Content) from now on, the train models too."""
    global CONTENT, TRAINS, LEVELS, PAGES
    gameplay.use_content(manifest)
    CONTENT = manifest
    TRAINS = len(manifest.trains)
    LEVELS = len(manifest.levels)
    # The last page holds what is left over.
    PAGES = math.ceil(LEVELS / LEVELS_PER_PAGE)

# ---- Look: the one palette and type scale of every screen -----------------------------------

PALETTE = {
    "backdrop": (0.06, 0.08, 0.15, 1),
    "panel": (0.11, 0.14, 0.24, 0.96),
    "card": (0.17, 0.21, 0.34, 1),
    # Dialogs hide the screen under them: a button half seen at a card's edge reads as broken.
    "dim": (0, 0, 0, 0.95),
    "primary": (0.98, 0.6, 0.12, 1),    # play, select, confirm
    "secondary": (0.22, 0.5, 0.95, 1),  # ordinary controls
    "success": (0.2, 0.72, 0.36, 1),    # owned, buy
    "danger": (0.85, 0.24, 0.22, 1),    # exit, close
    "video": (0.62, 0.3, 0.9, 1),       # rewarded videos
    "cash": (1.0, 0.82, 0.2, 1),
    "text": (1, 1, 1, 1),
    "muted": (0.72, 0.77, 0.88, 1),
    "lock": (0.05, 0.06, 0.1, 0.82),
    "bar_back": (0.08, 0.1, 0.18, 1),
}

# Sizes in canvas units of the 1280 x 720 reference; at phone size the smallest is still readable.
TYPE = {"display": 84, "title": 44, "heading": 32, "body": 26, "caption": 21}

CANVAS_SIZE = [1280, 720]
# Centre height, from the top, of controls at the top right: clear of the 50-high standard banner.
BELOW_BANNER = 104


def colour(name, alpha=None):
    c = list(PALETTE[name])
    if alpha is not None:
        c[3] = alpha
    return c


# ---- Widgets --------------------------------------------------------------------------------

def rect(anchor, pos, size, stretch=False):
    if stretch:
        return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 0], sizeDelta=[0, 0])
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), anchoredPosition=list(pos),
                sizeDelta=list(size))


def image(color, raycast, sprite=None, **extra):
    c = comp("Image", color=list(color), raycastTarget=raycast, **extra)
    if sprite:
        c["sprite"] = sprite
    return c


def label(name, text, anchor=(0.5, 0.5), pos=(0, 0), size=(400, 50), font="body", color="text", active=True):
    return obj(name, [rect(anchor, pos, size), comp("Text", text=text, fontSize=TYPE[font], color=colour(color))],
               active=active)


def icon(name, anchor=(0.5, 0.5), pos=(0, 0), size=(48, 48), color="text", obj_name="Icon", active=True):
    return obj(obj_name, [rect(anchor, pos, size), image(colour(color), False, f"icon:{name}")], active=active)


# Every screen's sound player (a SoundManager on "Audio"), for the click of controls whose own
# operation plays none.
CLICK = bind("ButtonClickSound", "Audio")


def button(name, calls, anchor, pos, size, color="secondary", caption=None, icon_name=None, font="body",
           active=True, children=(), click=False):
    """A control: its background image takes the press; an icon and a caption sit on it."""
    calls = ([CLICK] if click else []) + list(calls)
    kids = []
    w, h = size
    if icon_name and caption:
        side = h * 0.55
        kids.append(icon(icon_name, (0, 0.5), (side * 0.5 + 16, 0), (side, side)))
        kids.append(label("Label", caption, (0.5, 0.5), (side * 0.5, 0), (w - side - 24, h), font))
    elif icon_name:
        side = min(w, h) * 0.6
        kids.append(icon(icon_name, size=(side, side)))
    elif caption:
        kids.append(label("Label", caption, size=(w, h), font=font))
    return obj(name, [rect(anchor, pos, size), image(colour(color), True),
                      comp("Button", onClick=list(calls))], kids + list(children), active=active)


def stretch(name, color, raycast, children=(), active=True, components=()):
    return obj(name, [rect(None, None, None, stretch=True), image(color, raycast)] + list(components),
               list(children), active=active)


def panel(name, title, children, size=(760, 440), active=False, components=(), offset=(0, 0)):
    """A dialog: a dimmed screen that keeps taps off what lies under it, and a card with a title."""
    card = obj("Card", [rect((0.5, 0.5), offset, size), image(colour("panel"), True)],
               [label("Title", title, (0.5, 1), (0, -52), (size[0] - 40, 60), "title")] + list(children))
    return stretch(name, colour("dim"), True, [card], active=active, components=components)


def close_button(target, op, anchor=(1, 1), pos=(-42, -42), click=False):
    return button("CloseButton", [bind(op, target)], anchor, pos, (72, 72), "danger", icon_name="close", click=click)


def cash_pill(label_name="CashText", anchor=(0.5, 1), pos=(0, -44)):
    return obj("Cash", [rect(anchor, pos, (230, 60)), image(colour("card"), False)], [
        icon("cash", (0, 0.5), (34, 0), (40, 40), "cash"),
        label(label_name, "0", (0.5, 0.5), (20, 0), (170, 60), "heading", "cash")])


def top_bar(target, title):
    """Back (with its advert), the screen's title, the cash and the free-cash video."""
    return [
        button("BackButton", [bind("BackButton", target), bind("BackBtnAd", target)], (0, 1), (60, -44), (72, 72),
               "secondary", icon_name="back"),
        label("Title", title, (0.5, 1), (-60, -44), (520, 60), "heading"),
        # The right-hand controls sit below the standard banner, which takes the top right.
        cash_pill("CashText", (1, 1), (-300, -BELOW_BANNER)),
        button("FreeCashButton", [bind("Rewardedvideo", target)], (1, 1), (-100, -BELOW_BANNER), (150, 64), "video",
               caption="+300", icon_name="video", font="caption", click=True),
    ]


def fill_bar(name, anchor, pos, size, color, fill=0.0):
    return obj(name, [rect(anchor, pos, size), image(colour("bar_back"), False)], [
        obj("Fill", [rect(None, None, None, stretch=True),
                     image(colour(color), False, fillAmount=fill, fillMethod="horizontal")])])


def ads_resource():
    """The advert components, made once at start-up and kept for the whole run, whichever scene
    comes first: the ad-network adapter, the app-open advert, the medium rectangle, the notices
    before an advert, and last the component that starts the service with all of them in place."""
    notice = "An advert follows..."
    return obj("AdNetwork", [comp("Canvas", referenceResolution=CANVAS_SIZE, sortingOrder=100),
                             comp("AdNetworkAdapter"),
                             comp("AppOpenAds", isTest=False, Orientation="LandscapeLeft", adUnitId="appopen"),
                             comp("SideBannerAds"),
                             comp("AdShowInterstitial", adShowPanel="AdNetwork/AdShowPanel",
                                  adShowPanelopen="AdNetwork/AdShowPanelOpen"),
                             comp("InitializePlaymakerAds")], [
        stretch("AdShowPanel", colour("dim", 1), True, [label("Notice", notice, size=(900, 80), font="title")],
                active=False),
        stretch("AdShowPanelOpen", colour("dim", 1), True,
                [label("Notice", "Welcome back! An advert follows...", size=(900, 80), font="title")], active=False),
    ])


def journey_object():
    """Writes the journey to the log (the account of a headless ./play); the first one made stays."""
    return obj("Journey", [comp("JourneyLog")])


def audio(name, clip=None, loop=False, play_on_awake=False):
    c = comp("AudioSource", loop=loop, playOnAwake=play_on_awake)
    if clip:
        c["clip"] = clip
    return obj(name, [c])


def sound_player(extra=()):
    """The screen's effects source and its click; the stored "sounds" switch silences both."""
    return obj("Audio", list(extra) + [comp("SoundManager", source2="Audio/Effects", buttonclick="buttonclick")],
               [audio("Effects")])


def scene_root(objects):
    return {"objects": objects}


# ---- 3D: the trains, the menu's backdrop and the showroom -----------------------------------

def train_model(index, cars):
    """Train `index` as the driving scene builds it, `cars` long, its nose towards +z."""
    look = gameplay.LOOKS[index]
    pitch = gameplay.CAR_SIZE + gameplay.CAR_GAP
    parts = []
    for k in range(cars):
        z = -k * pitch
        body = gameplay.car_visuals(look, k == 0)
        bogies = [gameplay.solid(f"Bogie{b}", "box", (0.1, 0.1, 0.1, 1), (0, 0.45, dz), (2.4, 0.6, 2.4))
                  for b, dz in enumerate((3.2, -3.2))]
        parts.append(obj(f"Car{k}", [], body + bogies, position=(0, 0, z)))
    return parts


def sun(rotation=(50, -30, 0), intensity=1.1):
    return obj("Sun", [comp("Light", type=0, color=[1, 0.95, 0.85, 1], intensity=intensity)], rotation=list(rotation))


def menu_backdrop():
    """A green valley with a line across it and a train that keeps passing, seen from a hillside."""
    solid = gameplay.solid
    scenery = [
        solid("Ground", "plane", (0.33, 0.55, 0.3, 1), (0, 0, 0), (900, 1, 900)),
        solid("Ballast", "box", (0.45, 0.42, 0.38, 1), (0, 0.1, 0), (600, 0.2, 5)),
        solid("RailL", "box", (0.6, 0.6, 0.65, 1), (0, 0.35, -0.75), (600, 0.15, 0.15)),
        solid("RailR", "box", (0.6, 0.6, 0.65, 1), (0, 0.35, 0.75), (600, 0.15, 0.15)),
    ]
    for k, (x, z, h) in enumerate([(-60, -40, 14), (-25, -55, 20), (18, -48, 16), (55, -60, 24), (90, -45, 12),
                                   (-95, -58, 18), (35, -90, 30), (-45, -95, 26)]):
        scenery.append(solid(f"Building{k}", "box", (0.7 - 0.04 * (k % 3), 0.68, 0.64 + 0.05 * (k % 2), 1),
                             (x, h / 2, z), (12, h, 12)))
    for k, (x, z) in enumerate([(-70, 14), (-48, 18), (62, 20), (95, 15), (-100, 25),
                                (10, -20), (-30, -18), (70, -22)]):
        scenery.append(obj(f"Tree{k}", [], [
            solid("Trunk", "cylinder", (0.4, 0.28, 0.15, 1), (0, 1.5, 0), (0.6, 3, 0.6)),
            solid("Crown", "sphere", (0.2, 0.5, 0.22, 1), (0, 4.2, 0), (3.6, 4, 3.6))], position=(x, 0, z)))
    # The line runs along x in front of the camera; the loop closes far behind it, out of sight.
    loop = [(-260, 0), (260, 0), (260, 400), (-260, 400)]
    route = obj("Route", [comp("WaypointPath")],
                [obj(f"W{k}", [], position=(z, 0, x)) for k, (z, x) in enumerate(loop)])
    passing = obj("PassingTrain", [
        comp("NavigationAgent", speed=24, acceleration=8, deceleration=8, angularSpeed=120),
        comp("NavWaypointMover", path="Backdrop/Route", startPoint=1, loop=True, arrivalRadius=4)],
        train_model(1, 4), position=(-200, 0, 0), rotation=[0, 90, 0])
    camera = obj("MenuCamera", [comp("Camera", fieldOfView=50, farClipPlane=900)], position=(-8, 9, 46),
                 rotation=[9, 180 - 8, 0])
    return [sun(), obj("World", [comp("RenderSettings", sky="day", ambient=[0.55, 0.55, 0.6, 1])]), camera,
            obj("Backdrop", [], scenery + [route, passing])]


# The hall's edge light, so that a dark train (the Night Hauler) still shows its outline.
SHOWROOM_RIM = [0.5, 0.55, 0.7, 1]


def lamp(o):
    """A lamp is a light, not a solid: it casts no shadow on the floor of the hall."""
    gameplay.component(o, "Shape")["castShadow"] = False
    return o


def showroom():
    """The eight trains on a turntable in a lit hall; only the one on show is active."""
    solid = gameplay.solid
    hall = [
        solid("Floor", "plane", (0.16, 0.17, 0.2, 1), (0, 0, 0), (120, 1, 120)),
        solid("BackWall", "box", (0.12, 0.14, 0.22, 1), (0, 15, -30), (120, 30, 1)),
        solid("Turntable", "cylinder", (0.32, 0.34, 0.4, 1), (0, 0.15, 0), (30, 0.3, 30)),
        solid("TurntableRim", "cylinder", (0.98, 0.6, 0.12, 1), (0, 0.05, 0), (31.5, 0.1, 31.5), emissive=True),
    ]
    for k, x in enumerate((-36, -18, 18, 36)):
        hall.append(lamp(solid(f"Lamp{k}", "sphere", (1, 0.95, 0.8, 1), (x, 24, -20), (2.5, 2.5, 2.5),
                               emissive=True)))
    trains = []
    for n, train in enumerate(CONTENT.trains):
        # Centred on the turntable: two cars, their middle over its axis.
        model = obj("Model", [], train_model(n, 2), position=(0, 0.3, (gameplay.CAR_SIZE + gameplay.CAR_GAP) / 2))
        trains.append(obj(f"Train{n}", [comp("Animator", parameters=["state"]),
                                        comp("TrainSpecs", **{k: train["ratings"][k] for k in content.RATINGS})],
                          [model], active=n == 0))
    # The spinner turns about its own z; tipped over, that axis stands upright.
    spinner = obj("Spinner", [comp("RotateCoin", rotationvalue=0.35)],
                  [obj("Vehicles", [], trains, rotation=[90, 0, 0])], rotation=[-90, 0, 0])
    camera = obj("ShowroomCamera", [comp("Camera", fieldOfView=45, farClipPlane=400)], position=(9, 10, 40),
                 rotation=[12, 180, 0])
    return [sun((40, -20, 0), 1.3),
            obj("World", [comp("RenderSettings", sky="dusk", ambient=[0.5, 0.5, 0.58, 1], rim=SHOWROOM_RIM)]),
            camera, obj("Showroom", [], hall + [spinner])]


# ---- Splash ---------------------------------------------------------------------------------

def splash_scene():
    loader = "Splash"
    canvas = obj("Canvas", [comp("Canvas", referenceResolution=CANVAS_SIZE)], [
        stretch("Background", colour("backdrop"), False),
        icon("train", (0.5, 0.62), (0, 72), (200, 200), "primary", obj_name="Logo"),
        label("Title", "TRACKSIDE", (0.5, 0.5), (0, 0), (1000, 110), "display"),
        label("Subtitle", "Drive the line. Stop at every station.", (0.5, 0.5), (0, -80), (1000, 50), "body",
              "muted"),
        label("LoadingText", "Loading...", (0.5, 0.18), (0, 0), (600, 50), "heading", "muted"),
        button("TapToContinueButton", [bind("TabToContinue", loader)], (0.5, 0.18), (0, 0), (420, 90), "primary",
               caption="TAP TO CONTINUE", font="heading", active=False, click=True),
    ])
    loader_obj = obj(loader, [comp("SplashLoader", tapToContinueBtn="Canvas/TapToContinueButton",
                                   loadingTxt="Canvas/LoadingText")])
    return scene_root([sound_player(), journey_object(), canvas, loader_obj])


# ---- Main menu ------------------------------------------------------------------------------

def settings_panel():
    """The settings card; its switches show one of two pictures each."""
    gs = "Canvas/SettingsPanel"

    def switch(name, y, title, op, on_name, off_name, on_icon, off_icon, on_text="ON", off_text="OFF",
               off_color="danger"):
        row = f"{gs}/Card/{name}"
        return obj(name, [rect((0.5, 1), (0, y), (640, 70))], [
            label("Caption", title, (0, 0.5), (150, 0), (300, 64), "body"),
            button("Switch", [bind(op, gs)], (1, 0.5), (-110, 0), (200, 66), "card", children=[
                obj(on_name, [rect(None, None, None, stretch=True), image(colour("success"), False)],
                    [icon(on_icon, (0, 0.5), (34, 0), (36, 36)), label("Label", on_text, (0.5, 0.5), (20, 0),
                                                                        (120, 66))]),
                obj(off_name, [rect(None, None, None, stretch=True), image(colour(off_color), False)],
                    [icon(off_icon, (0, 0.5), (34, 0), (36, 36)), label("Label", off_text, (0.5, 0.5), (20, 0),
                                                                         (120, 66))], active=False)]),
        ]), row

    rows = []
    refs = {}
    for name, y, title, op, on, off, on_icon, off_icon, texts, off_color in [
        ("Sound", -120, "Sound effects", "soundNext", "SoundOn", "SoundOff", "sound", "sound-off", ("ON", "OFF"),
         "danger"),
        ("Music", -195, "Music", "MusicNext", "MusicOn", "MusicOff", "music", "music-off", ("ON", "OFF"), "danger"),
        ("Transmission", -270, "Transmission", "TransmissionControl", "Auto", "Manual", "settings", "settings",
         ("AUTO", "MANUAL"), "secondary"),
        ("Shadows", -345, "Shadows", "ShadowNext", "ShadowOn", "ShadowOff", "shadow", "shadow", ("ON", "OFF"),
         "danger"),
    ]:
        row, path = switch(name, y, title, op, on, off, on_icon, off_icon, *texts, off_color=off_color)
        rows.append(row)
        refs[on] = f"{path}/Switch/{on}"
        refs[off] = f"{path}/Switch/{off}"
    tilt = obj("Tilt", [rect((0.5, 1), (0, -420), (640, 70))], [
        label("Caption", "Tilt sensitivity", (0, 0.5), (150, 0), (300, 64), "body"),
        obj("Slider", [rect((1, 0.5), (-150, 0), (260, 68)), image(colour("bar_back", 0), True),
                       comp("Slider", minValue=0.2, maxValue=2.0, value=1.0,
                            onValueChanged=[bind("TiltSensitivity", gs)])]),
    ])
    settings = comp("GameSettings", sound="Audio",
                    soundActive=refs["SoundOn"], soundInActive=refs["SoundOff"],
                    musicActive=refs["MusicOn"], musicInActive=refs["MusicOff"],
                    tiltslider=f"{gs}/Card/Tilt/Slider",
                    Automatic=refs["Auto"], Manual=refs["Manual"],
                    ShadowOn=refs["ShadowOn"], ShadowOff=refs["ShadowOff"])
    return panel("SettingsPanel", "SETTINGS", rows + [tilt, close_button("Canvas", "SettingBtnYes")],
                 # Right of the medium rectangle that an advert may leave at the bottom left.
                 size=(700, 500), offset=(110, 0), components=[settings])


# Our other titles, as the house advert draws them; each opens its own configured store page.
PROMOTIONS = [("CITY TRAM RUSH", "promo1"), ("HARBOUR CRANE", "promo2"), ("MOUNTAIN COACH", "promo3")]


def house_advert():
    """The house advert: a picture that opens its title's page, its close control (shown 3 s in)
    and a row of five links to our other titles."""
    links = [button(f"Link{n}", [bind(f"Link{n}", "Canvas/HouseAdvert")], (0.5, 0), (-360 + 180 * (n - 1), 70),
                    (160, 64), "secondary", caption=f"GAME {n}", font="caption") for n in range(1, 6)]
    return stretch("HouseAdvert", colour("dim", 0.97), True, [
        button("Picture", [bind("OpenUrl", "Canvas")], (0.5, 0.55), (0, 0), (900, 460), "primary"),
        button("CrossButton", [bind("Cross", "Canvas")], (1, 1), (-60, -BELOW_BANNER), (72, 72), "danger", icon_name="exit",
               active=False),
    ] + links, active=False, components=[comp("adsLink")])


def main_menu_scene():
    mm = "Canvas"
    menu = obj("MainMenuPanel", [rect(None, None, None, stretch=True)], [
        # Low enough that the standard banner at the top right clears it on a tablet too.
        obj("TitleBand", [rect((0.5, 1), (0, -128), (760, 116)), image(colour("panel", 0.8), False)], [
            label("Title", "TRACKSIDE", size=(760, 110), font="display"),
        ]),
        cash_pill("CashText", (0, 1), (150, -44)),
        button("PlayButton", [bind("Play", mm)], (0.5, 0.3), (0, 0), (360, 110), "primary", caption="PLAY",
               icon_name="play", font="title"),
        # A column down the left: the bottom left is the medium rectangle's.
        button("SoundButton", [bind("SoundBtn", mm)], (0, 1), (60, -150), (84, 84), "secondary", icon_name="music",
               click=True),
        button("SettingsButton", [bind("SettingBtn", mm)], (0, 1), (60, -250), (84, 84), "secondary",
               icon_name="settings"),
        button("RateButton", [bind("OpenLinks", mm, "store")], (0, 1), (60, -350), (84, 84), "secondary",
               icon_name="star"),
        button("FreeCashButton", [bind("Rewardedvideo", mm)], (1, 0), (-170, 70), (240, 84), "video",
               caption="+300", icon_name="video", font="heading", click=True),
        button("ExitButton", [bind("ExitButton", mm)], (1, 1), (-60, -BELOW_BANNER), (72, 72), "danger", icon_name="exit"),
        button("MoreGamesButton", [bind("ShowCustomAds", mm)], (1, 0), (-170, 170), (240, 84), "secondary",
               caption="More games", font="heading", click=True),
    ])
    splash = stretch("Splash", colour("backdrop"), True, [
        label("Title", "TRACKSIDE", (0.5, 0.55), (0, 0), (1000, 110), "display"),
        button("TapToContinueButton", [bind("TapToContinue", mm)], (0.5, 0.25), (0, 0), (420, 90), "primary",
               caption="TAP TO CONTINUE", font="heading", active=False, click=True),
    ], active=False)
    start_img = stretch("StartImg", colour("backdrop"), True, [
        label("Title", "TRACKSIDE", (0.5, 0.5), (0, 0), (1000, 110), "display")])
    exit_panel = panel("ExitPanel", "LEAVE TRACKSIDE?", [
        label("Question", "Your progress is saved.", (0.5, 0.5), (0, 30), (600, 50), "body", "muted"),
        button("CloseButton", [bind("NotNow", mm)], (0.5, 0), (-140, 80), (240, 80), "secondary", caption="STAY"),
        button("OkButton", [bind("OK", mm)], (0.5, 0), (140, 80), (240, 80), "danger", caption="LEAVE",
               icon_name="exit"),
    ], size=(640, 340), offset=(40, 30))  # clear of the medium rectangle the exit's advert brings
    loading = stretch("Loading", colour("backdrop"), True, [
        label("Caption", "Loading...", (0.5, 0.5), (0, 60), (600, 60), "title"),
        fill_bar("LoadingBar", (0.5, 0.5), (0, -20), (640, 30), "primary"),
        label("Percent", "0%", (0.5, 0.5), (0, -80), (300, 50), "heading", "muted"),
    ], active=False, components=[comp("LoadingBar", percentTxt="Canvas/Loading/Percent",
                                      fillImg="Canvas/Loading/LoadingBar/Fill")])
    main_menu = comp("MainMenu", splash="Canvas/Splash", mainmenuPanel="Canvas/MainMenuPanel",
                     startImg="Canvas/StartImg", tapTocontinue="Canvas/Splash/TapToContinueButton",
                     exit_Pannel="Canvas/ExitPanel", setingPanel="Canvas/SettingsPanel", loading="Canvas/Loading",
                     loading_bar="Canvas/Loading/LoadingBar/Fill", totalCash="Canvas/MainMenuPanel/Cash/CashText",
                     btnclics="Audio/Effects", btnclip="buttonclick", onSnd="icon:music", offSnd="icon:music-off",
                     SndImg="Canvas/MainMenuPanel/SoundButton/Icon")
    custom_ads = comp("CustomAdsController", CustomAdsPanel="Canvas/HouseAdvert",
                      CrossBtn="Canvas/HouseAdvert/CrossButton", BannerAdImage="Canvas/HouseAdvert/Picture",
                      AdSprites=[name for name, _ in PROMOTIONS], AdsUrl=[link for _, link in PROMOTIONS])
    canvas = obj("Canvas", [comp("Canvas", referenceResolution=CANVAS_SIZE), main_menu, custom_ads],
                 [menu, settings_panel(), exit_panel, splash, loading, start_img, house_advert()])
    sound = obj("Audio", [comp("SoundManagerMM", source1="Audio/Music"),
                          comp("SoundManager", source1="Audio/Music", source2="Audio/Effects",
                               buttonclick="buttonclick")],
                [audio("Music", "menumusic", loop=True, play_on_awake=True), audio("Effects")])
    return scene_root(menu_backdrop() + [sound, journey_object(), canvas])


# ---- Train and mode selection --------------------------------------------------------------

def spec_row(name, title, y, value):
    return obj(name, [rect((0, 1), (210, y), (380, 40))], [
        label("Caption", title, (0, 0.5), (60, 0), (120, 40), "caption", "muted"),
        fill_bar("Bar", (0, 0.5), (230, 0), (200, 18), "primary", value),
        label("Percent", f"{round(value * 100)}%", (1, 0.5), (-10, 0), (80, 40), "caption"),
    ])


def train_panel():
    """The showroom's controls. Select is the panel's OkButton, so Enter selects the train on show."""
    ts = "Canvas"
    first = CONTENT.trains[0]
    speed, power, brake, accel = (first["ratings"][k] for k in content.RATINGS)
    info = obj("Info", [rect((0, 0.5), (230, -40), (420, 420)), image(colour("panel", 0.9), False)], [
        label("Name", first["name"], (0.5, 1), (0, -40), (400, 60), "heading"),
        spec_row("Speed", "Speed", -100, speed),
        spec_row("Power", "Power", -150, power),
        spec_row("Brake", "Brake", -200, brake),
        spec_row("Accel", "Accel", -250, accel),
        obj("Price", [rect((0.5, 0), (0, 60), (380, 64)), image(colour("card"), False)], [
            icon("cash", (0, 0.5), (40, 0), (40, 40), "cash"),
            label("PriceText", "0", (0.5, 0.5), (0, 0), (200, 64), "heading", "cash")]),
        icon("lock", (1, 0), (-60, 60), (44, 44), "cash", obj_name="Lock", active=False),
    ])
    p = "Canvas/TrainSelection"
    return obj("TrainSelection", [rect(None, None, None, stretch=True)], top_bar(ts, "CHOOSE YOUR TRAIN") + [
        info,
        button("PrevTrain", [bind("PrevBtn", ts)], (0, 0.5), (510, -40), (80, 80), "secondary", icon_name="prev",
               active=False),
        button("NextTrain", [bind("NextBtn", ts)], (1, 0.5), (-60, -40), (80, 80), "secondary", icon_name="next"),
        button("BuyButton", [bind("BuyBtn", ts)], (0.5, 0), (90, 70), (230, 84), "success", caption="BUY",
               icon_name="cash", font="heading", active=False),
        button("WatchVideoButton", [bind("Rewardedvideovehicle", ts)], (0.5, 0), (350, 70), (260, 84), "video",
               caption="0/0", icon_name="video", font="heading", active=False, click=True),
        button("OkButton", [bind("TrainSelectionNext", ts)], (0.5, 0), (220, 70), (300, 90), "primary",
               caption="SELECT", icon_name="check", font="title"),
    ], active=False), p


def mode_panel():
    ts = "Canvas"
    cards = []
    # Mode numbers count the environments from 1, as the store keeps them ("ModeNo").
    for k, environment in enumerate(CONTENT.environments):
        mode = k + 1
        cards.append(obj(f"Mode{mode}", [rect((0.5, 0.5), (-340 + k * 340, -20), (300, 360)),
                                         image(list(environment["cardColor"]), True),
                                         comp("Button", onClick=[bind("ModeSelection", ts, mode)])], [
            icon(environment["icon"], (0.5, 0.5), (0, 40), (150, 150)),
            label("Label", environment["card"], (0.5, 0), (0, 60), (280, 60), "title")]))
    snow = cards[1]
    snow["children"].append(snow_lock())
    snow["components"].append(comp("ModeLock", lockMark="Canvas/ModeSelection/Mode2/Lock"))
    return obj("ModeSelection", [rect(None, None, None, stretch=True), image(colour("backdrop", 0.85), False)], [
        button("BackButton", [bind("ModeSelectionBack", ts)], (0, 1), (60, -44), (72, 72), "secondary",
               icon_name="back"),
        label("Title", "CHOOSE YOUR ROUTE", (0.5, 1), (0, -44), (700, 60), "heading"),
    ] + cards, active=False)


SPARKS = 12


def purchase_burst():
    """Sparks that fly out from the train on show and a star that swells behind them."""
    here = "Canvas/ParticleFire"
    glow = obj("Glow", [rect((0.5, 0.5), (0, 0), (420, 420)), image(colour("cash", 0.8), False, "icon:star")])
    sparks = [obj(f"Spark{k}", [rect((0.5, 0.5), (0, 0), (44, 44)), image(colour("cash"), False, "icon:star")])
              for k in range(SPARKS)]
    # Over the turntable, where the train stands in the showroom camera's view.
    return obj("ParticleFire", [rect((0.5, 0.5), (180, 40), (420, 420)),
                                comp("PurchaseBurst", sparks=[f"{here}/Spark{k}" for k in range(SPARKS)],
                                     glow=f"{here}/Glow")], [glow] + sparks, active=False)


def snow_lock():
    """The snow card's lock while the route is closed: a shade, the lock and what opens it. It
    lets the tap through to the card, which tells how to open the route."""
    return obj("Lock", [rect(None, None, None, stretch=True), image(colour("lock", 0.55), False)], [
        icon("lock", (1, 1), (-44, -44), (56, 56), "cash"),
        label("Caption", "LOCKED", (0.5, 1), (0, -44), (200, 40), "caption", "cash")])


def train_selection_scene():
    ts = "Canvas"
    trains_panel, p = train_panel()
    loading = stretch("LoadingPanel", colour("backdrop", 0.97), True, [
        label("Caption", "Coupling your train...", size=(800, 60), font="title")], active=False)
    no_cash = panel("NoCash", "NOT ENOUGH CASH", [
        label("Text", "Drive levels or watch a video for more cash.", (0.5, 0.5), (0, 20), (680, 50), "body",
              "muted"),
        button("OkButton", [bind("Rewardedvideo", ts), bind("NotNow", ts)], (0.5, 0), (0, 80), (300, 80), "video",
               caption="+300", icon_name="video", font="heading"),
        close_button(ts, "NotNow")], size=(720, 360))
    alert = panel("AlertPanel", "SNOW IS LOCKED", [
        label("Text", "Reach city level 6, or watch one video to open it.", (0.5, 0.5), (0, 20), (700, 50),
              "body", "muted"),
        button("OkButton", [bind("Rewardedvideoindia", ts)], (0.5, 0), (0, 80), (320, 80), "video",
               caption="OPEN", icon_name="video", font="heading", click=True),
        close_button(ts, "crossBtnAds", click=True)], size=(760, 360))
    particles = purchase_burst()
    trains = CONTENT.trains
    selection = comp(
        "trainselection", vehicles="Showroom/Spinner/Vehicles",
        ani=[f"Showroom/Spinner/Vehicles/Train{n}" for n in range(TRAINS)],
        trainName=[t["name"] for t in trains], vehicleprices=[t["price"] for t in trains],
        totalVideoveh=[t["videos"] for t in trains],
        trainSelection="Canvas/TrainSelection", modeSelection="Canvas/ModeSelection",
        loadingPanel="Canvas/LoadingPanel", noCash="Canvas/NoCash", alertPanel="Canvas/AlertPanel",
        buyBtn=f"{p}/BuyButton", watchAdBtn=f"{p}/WatchVideoButton", locksImg=f"{p}/Info/Lock",
        selectBtn=f"{p}/OkButton", prev=f"{p}/PrevTrain", nxt=f"{p}/NextTrain", particlefire="Canvas/ParticleFire",
        nametxt=f"{p}/Info/Name", trainPrice=f"{p}/Info/Price/PriceText", totalCash=f"{p}/Cash/CashText",
        adCounter=f"{p}/WatchVideoButton/Label",
        speed=f"{p}/Info/Speed/Bar/Fill", power=f"{p}/Info/Power/Bar/Fill", brake=f"{p}/Info/Brake/Bar/Fill",
        accel=f"{p}/Info/Accel/Bar/Fill",
        speedTxt=f"{p}/Info/Speed/Percent", powerTxt=f"{p}/Info/Power/Percent", accelTxt=f"{p}/Info/Accel/Percent",
        brakeTxt=f"{p}/Info/Brake/Percent",
        btns="Audio/Effects", btnclik="buttonclick", trainc="blink", opentrain="horn")
    canvas = obj("Canvas", [comp("Canvas", referenceResolution=CANVAS_SIZE), selection],
                 [trains_panel, mode_panel(), particles, loading, no_cash, alert])
    return scene_root(showroom() + [sound_player(), journey_object(), canvas])


# ---- Level selection ----------------------------------------------------------------------

def level_record():
    """A level's stars and best time, on its button; the level selection colours them in and
    shows them on the open levels (a locked one has its video control there)."""
    stars = [obj(f"Star{j}", [rect((0.5, 0), ((j - 1) * 40, 62), (36, 36)), image(colour("text", 0.18), False,
                                                                                 "icon:star")])
             for j in range(3)]
    return [obj("Record", [rect(None, None, None, stretch=True)], [
        obj("Stars", [rect(None, None, None, stretch=True)], stars),
        label("Best", "", (0.5, 0), (0, 24), (180, 30), "caption", "muted")], active=False)]


def route_title():
    """Which route the levels are of, and which of them the page shows."""
    return [obj("Route", [rect((0.5, 1), (-60, -112), (420, 56))], [
                icon("city", (0, 0.5), (28, 0), (48, 48), "primary", obj_name="RouteIcon"),
                label("RouteName", "", (0.5, 0.5), (28, 0), (360, 56), "heading", "primary")]),
            # Under the route's name: the foot of the screen is where the toasts show.
            label("PageText", "", (0.5, 1), (-60, -158), (420, 40), "body", "muted")]


def level_records(paths):
    return comp("LevelRecords", records=[f"{p}/Record" for p in paths],
                starImages=[f"{p}/Record/Stars/Star{j}" for p in paths for j in range(3)],
                bestTimes=[f"{p}/Record/Best" for p in paths], earnedColor=colour("cash"),
                unearnedColor=colour("text", 0.18), routeName="Canvas/Top/Route/RouteName",
                routeIcon="Canvas/Top/Route/RouteIcon", pageText="Canvas/Top/PageText", selection="Canvas",
                routeNames=[e["route"] for e in CONTENT.environments],
                routeIcons=[f"icon:{e['icon']}" for e in CONTENT.environments],
                levelsPerPage=LEVELS_PER_PAGE)


def level_button(k):
    ls = "Canvas"
    page = k // LEVELS_PER_PAGE
    slot = k % LEVELS_PER_PAGE
    lock = obj("Lock", [rect(None, None, None, stretch=True), image(colour("lock"), True),
                        comp("Button", onClick=[bind("LockButton", ls)])], [
        # In the corner and at the foot, so the level's number still reads through the lock.
        icon("lock", (1, 1), (-30, -30), (36, 36), "muted"),
        button("WatchVideo", [bind("LevelWtachVideo_Button", ls, k)], (0.5, 0), (0, 44), (170, 66), "video",
               caption="PLAY", icon_name="video", font="caption", click=True)])
    return obj(f"Level{k}", [rect((0.5, 0.5), (-440 + slot * 220, -10), (190, 260)), image(colour("card"), True),
                             comp("Button", onClick=[bind("LevelSelect", ls, k)])], [
        obj("Mark", [rect(None, None, None, stretch=True), image(colour("primary", 0.55), False)], active=False),
        label("Caption", "LEVEL", (0.5, 1), (0, -36), (180, 40), "caption", "muted"),
        label("Number", str(k + 1), (0.5, 0.5), (0, 0), (180, 100), "display")] + level_record() + [
        lock]), f"Canvas/Pages/Page{page}/Level{k}"


def level_selection_scene():
    ls = "Canvas"
    pages = []
    paths = []
    for page in range(PAGES):
        buttons = []
        for k in range(page * LEVELS_PER_PAGE, min(LEVELS, (page + 1) * LEVELS_PER_PAGE)):
            b, path = level_button(k)
            buttons.append(b)
            paths.append(path)
        pages.append(obj(f"Page{page}", [rect(None, None, None, stretch=True)], buttons, active=page == 0))
    sceneloader = comp("SceneLoader", tapToContinueBtn="Canvas/Loading/TapToContinueButton",
                       loadingtxt="Canvas/Loading/Caption")
    loading = stretch("Loading", colour("backdrop"), True, [
        label("Title", "NEXT STOP: THE LINE", (0.5, 0.6), (0, 0), (1000, 80), "title"),
        label("Caption", "Loading...", (0.5, 0.3), (0, 0), (600, 60), "heading", "muted"),
        button("TapToContinueButton", [bind("TabToContinue", "Canvas/Loading")], (0.5, 0.3), (0, 0), (420, 90),
               "primary", caption="TAP TO CONTINUE", font="heading", active=False, click=True),
    ], active=False, components=[sceneloader])
    lock_dialog = panel("LockDialog", "LEVEL LOCKED", [
        label("Text", "Finish the level before it, or watch a video to play it once.", (0.5, 0.5), (0, 20),
              (720, 50), "caption", "muted"),
        button("OkButton", [bind("Ok", ls)], (0.5, 0), (0, 80), (240, 80), "primary", caption="OK"),
        close_button(ls, "Ok")], size=(780, 360))
    selection = comp("LevelSelection", levelLock=[f"{p}/Lock" for p in paths],
                     levels=[f"Canvas/Pages/Page{k}" for k in range(PAGES)],
                     WatchVideo_levelBtn=[f"{p}/Lock/WatchVideo" for p in paths],
                     lockDialog="Canvas/LockDialog", loading="Canvas/Loading", totalCash="Canvas/Top/Cash/CashText",
                     btns="Audio/Effects", btnc="buttonclick")
    top = obj("Top", [rect(None, None, None, stretch=True)], top_bar(ls, "SELECT LEVEL") + [
        button("PrevPage", [bind("prevButton", ls)], (0, 0), (80, 70), (84, 84), "secondary", icon_name="prev"),
        button("NextPage", [bind("NextButton", ls)], (1, 0), (-80, 70), (84, 84), "secondary", icon_name="next"),
    ] + route_title())
    canvas = obj("Canvas", [comp("Canvas", referenceResolution=CANVAS_SIZE), selection, level_records(paths)], [
        stretch("Background", colour("backdrop"), False),
        top, obj("Pages", [rect(None, None, None, stretch=True)], pages), lock_dialog, loading])
    return scene_root([obj("World", [comp("RenderSettings", sky="day", ambient=[0.55, 0.55, 0.6, 1])]),
                       sound_player(), journey_object(), canvas])


def scene_tables():
    """Each scene's tables with an entry per train, per level or per environment."""
    environments = len(CONTENT.environments)
    return {
        "Trainselection": [("trainselection", field, TRAINS, "one a train")
                           for field in ("ani", "trainName", "vehicleprices", "totalVideoveh")],
        "Levelselection": [("LevelSelection", "levelLock", LEVELS, "one a level"),
                           ("LevelSelection", "WatchVideo_levelBtn", LEVELS, "one a level"),
                           ("LevelSelection", "levels", PAGES, f"a page for each {LEVELS_PER_PAGE} levels"),
                           ("LevelRecords", "records", LEVELS, "one a level"),
                           ("LevelRecords", "bestTimes", LEVELS, "one a level"),
                           ("LevelRecords", "starImages", 3 * LEVELS, "three a level"),
                           ("LevelRecords", "routeNames", environments, "one an environment"),
                           ("LevelRecords", "routeIcons", environments, "one an environment")],
    }


def outputs(data):
    """Every file the generator writes into the data folder `data`: path and text."""
    scenes = {"Splash": splash_scene(), "MainMenu": main_menu_scene(), "Trainselection": train_selection_scene(),
              "Levelselection": level_selection_scene()}
    for name, tables in scene_tables().items():
        content.check_tables(scenes[name], f"{name}.json", tables)
    files = {os.path.join(data, "scenes", f"{name}.json"): scene_json.dumps(scene) + "\n"
             for name, scene in scenes.items()}
    files[os.path.join(data, "resources", "AdNetwork.json")] = scene_json.dumps(ads_resource()) + "\n"
    return files


def main(argv=()):
    parser = argparse.ArgumentParser(description="Writes the front-end scenes and the advert resource.")
    parser.add_argument("--data", default=content.DATA,
                        help="the data folder: its content.json is read, its scenes/ and resources/ written "
                             "(default: data/)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a file differs from what would be written")
    args = parser.parse_args(argv)
    use_content(content.load(content.path_in(args.data)))
    return scene_json.write_all(outputs(args.data), args.check, "tools/make_frontend.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
