#!/usr/bin/env python3
"""Writes assets/layouts/menu.layout.json: the menu scene's front screen on an overlay canvas and the level map
(60 level nodes in two rows of six per page, the dotted path to each, the page marks) on a world-space canvas
seen by a perspective camera, so the map's z is its zoom. Then run tools/compose_scene.py on it.

    python3 tools/make_menu_layout.py && python3 tools/compose_scene.py assets/layouts/menu.layout.json
"""
import csv
import json
import math
import pathlib

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
LEVELS = 60
PER_PAGE = 12
PAGE_WIDTH = 852
PAGES = 5
# Per second, of the way left to the page: a page settles in under half a second, as a phone's paging does.
SNAP_SPEED = 12
CONTENT_WIDTH = PAGE_WIDTH * PAGES
VIEW_WIDTH = 1280
COLUMN_WIDTH = 125
# The first column's distance from a page's left edge: the six columns sit in the middle of the view, and a
# level centred on the map stays inside the window in which the page marks show its page.
FIRST_COLUMN = (VIEW_WIDTH - COLUMN_WIDTH * (PER_PAGE // 2 - 1)) / 2
ORIGIN_X = 2.4 * PAGE_WIDTH  # page 1, where the page-mark rule shows the first mark
# The content is anchored at the view's centre, the point the centring places it from; this pivot keeps the
# content's left edge on the view's left edge on page 1. The level nodes are placed from the pivot.
PIVOT_FROM_LEFT = ORIGIN_X + VIEW_WIDTH / 2
PIVOT_X = PIVOT_FROM_LEFT / CONTENT_WIDTH
FONT = "fonts/DejaVuSans.ttf"
NODE = "sprites/menu_node.sprite.json"
NODE_OPEN = [0.95, 0.8, 0.3, 1]
NODE_PRESSED = [0.8, 0.66, 0.24, 1]
NODE_LOCKED = [0.62, 0.64, 0.68, 1]
LOCK_BADGE = [0.16, 0.17, 0.22, 1]
LOCK_METAL = [0.88, 0.9, 0.94, 1]
# The row of switches under Play: wide enough for the longest caption ("Таблица лидеров") with room to spare.
SWITCH_SIZE = (250, 70)
SWITCH_STEP = 270
# The language buttons, in the order of MenuLogic's five mark lists: caption and language number.
LANGUAGES = [("EN", 0), ("FR", 1), ("IT", 2), ("ES", 4), ("RU", 7)]
with open(ASSETS / "tables" / "translations.csv", newline="", encoding="utf-8") as table:
    ROWS = [row["rowName"] for row in csv.DictReader(table)]
CAMERA_DISTANCE = 360 / math.tan(math.radians(30))
PAGE_MARKS = [(f"Page{i}", f"Page{i}Current") for i in range(1, 6)]

objects = []


def add(name, parent=None, components=(), active=True, **extra):
    o = {"id": len(objects) + 1, "name": name, "components": list(components), **extra}
    if parent is not None:
        o["parent"] = parent
    if not active:
        o["active"] = False
    objects.append(o)
    return o["id"]


def rect(pos=(0, 0), size=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


FILL = rect(anchor=(0, 0), anchor_max=(1, 1))


def image(color, sprite=None, raycast=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size, color=(1, 1, 1, 1), align="MiddleCenter"):
    return {"type": "Text", "text": value, "font": FONT, "fontSize": size, "alignment": align, "color": list(color),
            "raycastTarget": False, "horizontalOverflow": "Overflow"}


def localised(row):
    """The label shows this row of the translation table in the interface language."""
    return {"type": "TranslateObject", "id": ROWS.index(row)}


def call(target, method, argument=None):
    c = {"target": {"ref": target, "component": "MenuLogic"}, "methodName": method}
    if argument is not None:
        c["mode"] = "Int"
        c["intArgument"] = argument
    return {"type": "Button", "onClick": {"persistentCalls": [c]}}


def lock_badge(button):
    """A padlock on a dark badge at the node's upper right corner, clear of the number."""
    lock = add("Lock", button, [rect((36, 36), (40, 40)), image(LOCK_BADGE, NODE, False)])
    add("Shackle", lock, [rect((0, 4), (20, 20)), image(LOCK_METAL, NODE, False)])
    add("ShackleHole", lock, [rect((0, 4), (10, 10)), image(LOCK_BADGE, NODE, False)])
    add("Body", lock, [rect((0, -5), (24, 16)), image(LOCK_METAL, raycast=False)])


def node_position(n):
    page, i = divmod(n - 1, PER_PAGE)
    row, column = divmod(i, PER_PAGE // 2)
    if row == 1:
        column = PER_PAGE // 2 - 1 - column  # the path snakes back along the lower row
    x = page * PAGE_WIDTH + FIRST_COLUMN + column * COLUMN_WIDTH - PIVOT_FROM_LEFT
    return [x, 140 - row * 280]


def map_part():
    the_map = add("Map", components=[
        {"type": "RectTransform", "sizeDelta": [VIEW_WIDTH, 720]},
        {"type": "Canvas", "renderMode": "WorldSpace", "worldCamera": {"ref": 2, "component": "Camera"}},
        {"type": "MapController", "minZ": 0, "maxZ": 600, "zoomSpeed": 2, "tiltYFactor": 4, "tiltXFactor": 4,
         "tiltRate": 2},
    ])
    # Clear, so the terrains and the path dots the camera draws before the canvas show; it still takes touches.
    view = add("ScrollView", the_map, [FILL, image([1, 1, 1, 0])])
    add("Centre", view, [rect()])
    content = add("Content", view, [rect((ORIGIN_X, 0), (CONTENT_WIDTH, 720), pivot=(PIVOT_X, 0.5))])
    levels = add("Levels", content, [rect(anchor=(PIVOT_X, 0.5))])
    previous = [node_position(1)[0] - 140, node_position(1)[1] + 120]
    for n in range(1, LEVELS + 1):
        at = node_position(n)
        node = add(f"Level{n}", levels, [
            rect(at, (120, 120)),
            {"type": "Ferr2DT_PathTerrain", "pathVerts": [[-58, -52], [58, -52]], "width": 14,
             "vertexColor": [0.85, 0.75, 0.35, 1]},
        ])
        # The node's colour is the button's tint: gold while open, pale grey while locked, so the dark number
        # reads on both.
        button = add("Button", node, [rect(size=(92, 92)), image([1, 1, 1, 1], NODE),
                                      {"type": "Button", "colors": {"normalColor": NODE_OPEN, "pressedColor": NODE_PRESSED,
                                                                    "disabledColor": NODE_LOCKED}},
                                      {"type": "LevelButtonLogic"}])
        add("Number", button, [rect(size=(92, 92)), text(str(n), 38, (0.15, 0.12, 0.1, 1))])
        add("Caption", button, [rect((0, 66), (160, 30)), text(f"Level {n}", 18)])
        for s in range(3):
            add(f"Star{s + 1}", button, [rect(((s - 1) * 26, -62), (24, 24)),
                                         image([1, 0.85, 0.2, 1], "sprites/hud_star.sprite.json", False)])
        add("Deaths", button, [rect((0, -86), (120, 24)), text("", 16)])
        add("PerfectBadge", button, [rect((40, 40), (30, 30)), image([0.5, 1, 0.6, 1], "sprites/hud_star.sprite.json", False)])
        lock_badge(button)
        # The path's control points in the nodes' space: from the level before (or the map's start) to this one.
        a, b = previous, at
        mid = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + (40 if a[1] == b[1] else 0)]
        add(f"MapPath{n}", levels, [
            rect(anchor=(0.5, 0.5)),
            {"type": "PolyBezier", "path": {"points": [[a[0], a[1], 0], [b[0], b[1], 0]],
                                            "inHandles": [[a[0], a[1], 0], mid + [0]],
                                            "outHandles": [mid + [0], [b[0], b[1], 0]]}},
            {"type": "MapPathRenderer", "dotCount": 36, "dotSize": 7, "dotsPerDash": 3, "dashSpacing": 3.0},
        ])
        previous = at
    return the_map, view, content


def front_part(menu):
    front = add("FrontPanel", menu, [FILL, image([0.1, 0.14, 0.3, 1])])
    add("Title", front, [rect((0, 210), (800, 140)), text("Ambrix", 110, (1, 0.85, 0.2, 1)), localised("GameTitle")])
    play = add("PlayButton", front, [rect((0, 20), (300, 110)), image([0.95, 0.55, 0.2, 1]), call(menu, "Play")])
    add("Label", play, [FILL, text("Play", 48), localised("Play")])
    music = add("MusicButton", front, [rect((-SWITCH_STEP, -130), SWITCH_SIZE), image([0.2, 0.45, 0.8, 1]), call(menu, "ToggleMusic")])
    add("Label", music, [FILL, text("Music", 26), localised("Music")])
    sound = add("SoundButton", front, [rect((0, -130), SWITCH_SIZE), image([0.2, 0.45, 0.8, 1]), call(menu, "ToggleSound")])
    add("Label", sound, [FILL, text("Sound", 26), localised("Sound")])
    social = add("SocialButton", front, [rect((SWITCH_STEP, -130), SWITCH_SIZE), image([0.2, 0.45, 0.8, 1]),
                                         call(menu, "ShowGameCenter")])
    add("Label", social, [FILL, text("Leaderboard", 22), localised("Leaderboard")])
    add("LanguageCaption", front, [rect((0, -200), (400, 30)), text("Language", 22), localised("Language")])
    marks, clicks = [], []
    for i, (code, language) in enumerate(LANGUAGES):
        click = call(menu, "SetLanguage", language)
        add(f"Language{code}", front, [rect(((i - 2) * 100, -250), (84, 50)), image([0.25, 0.3, 0.5, 1]), click])
        button = objects[-1]["id"]
        add("Label", button, [FILL, text(code, 22)])
        marks.append(add("Mark", button, [rect((0, -32), (60, 6)), image([1, 0.85, 0.2, 1], raycast=False)],
                         active=i == 0))
        clicks.append(click)
    # Each button shows its own mark and hides the others'; at start the menu marks the stored language's button.
    for own, click in zip(marks, clicks):
        click["onClick"]["persistentCalls"] += [
            {"target": {"ref": mark}, "methodName": "SetActive", "mode": "Bool", "boolArgument": mark == own}
            for mark in marks]
    version = add("Version", front, [rect((-20, 16), (300, 30), (1, 0), pivot=(1, 0)), text("", 18, align="LowerRight")])
    emblem = add("Emblem", front, [rect((-40, -40), (90, 90), (1, 1), pivot=(1, 1)),
                                   image([0.6, 0.6, 0.65, 1], "sprites/hud_star.sprite.json", False)])
    return front, music, sound, social, version, emblem, marks


def secondary_part(menu):
    secondary = add("SecondaryPanel", menu, [FILL])
    marks = add("PageMarks", secondary, [rect((0, 30), (400, 30), (0.5, 0), pivot=(0.5, 0))])
    for i, (idle, current) in enumerate(PAGE_MARKS):
        x = (i - 2) * 40
        add(idle, marks, [rect((x, 0), (14, 14)), image([1, 1, 1, 0.4], raycast=False)])
        add(current, marks, [rect((x, 0), (22, 22)), image([1, 1, 1, 1], raycast=False)], active=False)
    return marks


def main():
    # The main camera only clears the screen and turns touches into world points at the scale the paging's
    # distances are made for. The map is in canvas units, unscaled (the centring works in the scroll view's own
    # units), and seen by its own camera standing back so that its 720 units fill the view's height.
    add("Main Camera", tag="MainCamera", transform={"position": [0, 0, -10]},
        components=[{"type": "Camera", "orthographic": True, "orthographicSize": 5, "cullingMask": 0,
                     "backgroundColor": [0.12, 0.3, 0.22, 1]}])
    add("Map Camera", transform={"position": [0, 0, -CAMERA_DISTANCE]},
        components=[{"type": "Camera", "orthographic": False, "fieldOfView": 60, "farClipPlane": 5000, "depth": 1,
                     "clearFlags": "Nothing"}])
    add("Scene", components=[{"type": "Scene"}])
    the_map, view, content = map_part()
    menu = add("Menu", components=[
        {"type": "RectTransform"},
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5, "sortingOrder": 5},
        {"type": "Animator", "controller": "animations/menu.controller.json"},
    ])
    add("EventSystem", menu, [{"type": "EventSystem", "pixelDragThreshold": 10}])
    marks = secondary_part(menu)
    front, music, sound, social, version, emblem, language_marks = front_part(menu)
    levels = next(o["id"] for o in objects if o["name"] == "Levels")
    objects[menu - 1]["components"].append({
        "type": "MenuLogic", "clickSound": "sounds/click.wav", "levelButtonsRoot": {"ref": levels},
        "mapPanel": {"ref": the_map}, "soundButton": {"ref": sound, "component": "Image"},
        "musicButton": {"ref": music, "component": "Image"}, "gameCenterButton": {"ref": social, "component": "Image"},
        "onColor": [1, 1, 1, 1], "offColor": [1, 1, 1, 0.35], "versionText": {"ref": version, "component": "Text"},
        "emblem": {"ref": emblem, "component": "Image"},
        "perfectEmblemSprite": "sprites/goal_core.sprite.json", "completedEmblemSprite": "sprites/hud_star.sprite.json",
        **{f"languageMarks{k}": [{"ref": mark}] for k, mark in enumerate(language_marks, 1)},
        "markLanguages": [language for _, language in LANGUAGES],
    })
    view_object = objects[view - 1]
    view_object["components"] += [
        {"type": "ScrollRect", "content": {"ref": content, "component": "RectTransform"}, "horizontal": False,
         "vertical": False, "movementType": "Unrestricted"},
        {"type": "ScrollCenter", "centerMarker": {"ref": view + 1}, "mapController": {"ref": the_map, "component": "MapController"}},
        {"type": "ScrollDisabler"},
    ]
    objects[content - 1]["components"] += [
        {"type": "SwipeController", "pageCount": PAGES, "snapSpeed": SNAP_SPEED, "indicatorRoot": {"ref": marks}},
        {"type": "ContainerScaler", "mapController": {"ref": the_map, "component": "MapController"},
         "sizeAtMinZ": [CONTENT_WIDTH, 720], "sizeAtMaxZ": [CONTENT_WIDTH, 720]},
    ]
    objects[the_map - 1]["components"][2].update({
        "mapObject": {"ref": the_map}, "scaler": {"ref": content, "component": "ContainerScaler"}})
    layout = {"scene": "menu", "parts": [
        {"prefab": "prefabs/hub.json"},
        {"prefab": "prefabs/menu_music.json"},
        {"objects": objects},
    ]}
    out = ASSETS / "layouts" / "menu.layout.json"
    out.write_text(json.dumps(layout, indent=1) + "\n")
    print("wrote", out.relative_to(ASSETS.parent))


if __name__ == "__main__":
    main()
