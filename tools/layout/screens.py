#!/usr/bin/env python3
"""Writes the screens' object templates (assets/templates/screens/*.json).

The layouts are kept here, in one place, so that the screens share their colours,
type sizes and controls; edit this file and run it again rather than editing the JSON.
Coordinates are reference pixels of the 1080 x 1920 portrait HUD.
"""
import json
import os
import sys

SKY = "#5CA8FA"
PANEL = "#1E4E8CD9"  # 85 % opaque
GRASS = "#70C24D"
GOLD = "#FFC93C"
ORANGE = "#FF8A3D"
RED = "#E5484D"
DARK = "#1B2A41"
WHITE = "#FFFFFF"
SHADE = "#0B1626A6"
CALM = "#D7E8FF"
UNKNOWN = "#7D8A9C"  # a rival row or pointer before its first report

TITLE, LABEL_BIG, NUMBER, LABEL, SMALL = 110, 72, 64, 44, 36
OUTLINE = 0.08  # of the glyph height, for text over the 3D scene
MARGIN = 48


def rect(anchor="center", pos=(0, 0), size=(100, 100), pivot=None):
    r = {"type": "RectTransform", "anchor": anchor, "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def node(name, r, components=(), children=(), active=None, scale=None, rotation=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    if scale is not None:
        n["scale"] = [scale, scale, 1]
    if rotation is not None:
        n["rotation"] = [0, 0, rotation]
    n["components"] = [r] + list(components)
    if children:
        n["children"] = list(children)
    return n


def stretch(name, components=(), children=(), inset=(0, 0, 0, 0)):
    """A node filling its parent, `inset` (left, bottom, right, top) inside its edges."""
    left, bottom, right, top = inset
    r = {"type": "RectTransform", "anchor": "stretch", "sizeDelta": [0, 0],
         "offsetMin": [left, bottom], "offsetMax": [-right, -top]}
    n = {"name": name, "components": [r] + list(components)}
    if children:
        n["children"] = list(children)
    return n


def image(sprite=None, color=WHITE, sliced=False, border=1.0, raycast=False, enabled=True):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "sliced"
        c["borderScale"] = border
    if not enabled:
        c["enabled"] = False
    return c


def text(value, size, color=WHITE, align="center", outline=OUTLINE, rich=False, enabled=True, valign="middle"):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "align": align, "valign": valign,
         "wrap": False, "richText": rich}
    if outline:
        c["outline"] = outline
        c["outlineColor"] = DARK
    if not enabled:
        c["enabled"] = False
    return c


def label(name, value, size, anchor="center", pos=(0, 0), box=(600, 100), **kw):
    return node(name, rect(anchor, pos, box), [text(value, size, **kw)])


def at(anchor, pos, size):
    """A rectangle whose centre sits at `pos` from the anchor point (presets put the pivot on the edge)."""
    return rect(anchor, pos, size, pivot=(0.5, 0.5))


def icon(name, sprite, anchor="center", pos=(0, 0), size=100, color=WHITE, enabled=True):
    return node(name, at(anchor, pos, (size, size)), [image(sprite, color, enabled=enabled)])


def pill(name, anchor, pos, size, children=(), color=PANEL):
    return node(name, rect(anchor, pos, size), [image("panel", color, sliced=True, border=0.6)], children)


def button(name, anchor, pos, size, caption, color=ORANGE, caption_name=None, caption_size=LABEL_BIG,
           icon_sprite=None):
    """A rounded, pressable button with a caption (and an icon before it)."""
    kids = []
    caption_pos = (0, 6)
    if icon_sprite:
        side = int(size[1] * 0.55)
        kids.append(icon(name + "Icon", icon_sprite, "left", (40 + side / 2, 6), side))
        caption_pos = (side / 2 + 20, 6)
    kids.append(node(caption_name or (name + "Label"), rect("center", caption_pos, (size[0] - 40, size[1] - 30)),
                     [text(caption, caption_size)]))
    return node(name, rect(anchor, pos, size),
                [image("button", color, sliced=True, border=0.9, raycast=True),
                 {"type": "Button", "pressOffset": 10}], kids)


def icon_button(name, sprite, anchor, pos, size=160, color=SKY, back=True):
    """A round icon button; the button's own picture is the icon (toggles swap it)."""
    kids = []
    comps = [image(sprite, WHITE, raycast=True), {"type": "Button", "pressOffset": 6}]
    if back:
        return node(name + "Back", rect(anchor, pos, (size, size)), [image("circle", color)],
                    [node(name, rect("center", (0, 4), (size * 0.72, size * 0.72)), comps)])
    return node(name, rect(anchor, pos, (size, size)), comps, kids)


def toggle(name, sprite, pos):
    """A round toggle: a sky circle with the button, whose own picture is the icon, on it."""
    return node(name + "Back", at("left", pos, (150, 150)), [image("circle", SKY)],
                [node(name, at("center", (0, 4), (124, 124)),
                      [image(sprite, WHITE, raycast=True), {"type": "Button", "pressOffset": 6}])])


def screen(cls, children, factory, shade=False, extra=None):
    # No group alpha of its own: the screen manager adds a transparent one, so the screen fades in.
    comps = [dict({"type": cls}, **(extra or {}))]
    kids = []
    if shade:
        kids.append(stretch("Shade", [image(None, SHADE, raycast=True)]))
    kids.append(stretch("Safe", [{"type": "SafeArea"}], children))
    root = {"name": cls,
            "components": [{"type": "RectTransform", "anchor": "stretch", "sizeDelta": [0, 0]}] + comps,
            "children": kids}
    return factory, root


# The in-game display ------------------------------------------------------------------

PLACES = [(10.59, 162.5, 506.87, 95), (32.13, 40.0946, 463.79, 92.2), (60.63, -69.60431, 406.79, 69.59),
          (80.87, -167.4882, 366.31, 68.57), (95.83, -273.3, 338.95, 61.2)]
TABLE_SCALE = 0.68
# Bot i wears mark i (circle, triangle, square, star) in the arena; its row and pointers show it.
MARKS = ["mark_circle", "mark_triangle", "mark_square", "mark_star"]
NAME_LEFT = 70


def table_row(i):
    x, y, w, h = PLACES[i]
    n = i + 1
    player = i == 0
    name_color = DARK if player else WHITE
    # Fixed-size texts: while a row's size is tweened to its new place nothing in it is re-laid out.
    # A dead rival's count is hidden and its skull takes the count's place.
    return node("Player%dNameImg" % n,
                {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0, 0.5],
                 "anchoredPosition": [x, y], "sizeDelta": [w, h]},
                [image("button", WHITE if player else UNKNOWN, sliced=True, border=0.45)],
                [icon("Player%dMark" % n, "crown" if player else MARKS[i - 1], "left", (38, 4), 46),
                 node("Player%dNameText" % n, rect("left", (NAME_LEFT, 3), (330, 64), pivot=(0, 0.5)),
                      [text("", 54, name_color, "left",
                            outline=0 if player else 0.1)]),
                 node("Player%dScoreText" % n, rect("right", (-20, 3), (80, 64), pivot=(1, 0.5)),
                      [text("0", 58, name_color, "right", outline=0 if player else 0.1)]),
                 icon("Skulls%d" % i, "skull", "right", (-52, 3), 56, enabled=False)])


def marker(side, i):
    base = {"left": "Left", "right": "Right", "bottom": "Bottom"}[side]
    arrow_pos, arrow_rot = {"left": ((-68, 0), 180), "right": ((68, 0), 0), "bottom": ((0, -68), -90)}[side]
    spots = {"left": (-400, 0), "right": (400, 0), "bottom": (0, 150)}
    text_y = -10 if MARKS[i] == "mark_triangle" else 2
    return node("%s%d" % (base, i), rect("bottom" if side == "bottom" else "center", spots[side], (116, 116),
                                          pivot=(0.5, 0.5)),
                [image(MARKS[i], UNKNOWN)],
                [node("%sArrow%d" % (base, i), rect("center", arrow_pos, (56, 56)), [image("pointer", UNKNOWN)],
                      rotation=arrow_rot),
                 node("%sText%d" % (base, i), rect("center", (0, text_y), (110, 80)),
                      [text("0", 52, WHITE, outline=0.12)])])


def gameplay():
    # The rows hang from the table's centre, which is their left edge (the places' x).
    table = node("Table", {"type": "RectTransform", "anchor": "top-left", "pivot": [0, 1],
                           "anchoredPosition": [36, -36], "sizeDelta": [20, 620]},
                 [], [table_row(i) for i in range(5)], scale=TABLE_SCALE)
    clock = pill("ClockPill", "top", (0, -36), (268, 124),
                 [label("TimerText", "1 : 30", NUMBER, box=(250, 110), pos=(0, 4), outline=0)])
    kills = pill("KillsPill", "top-right", (-36, -36), (236, 124),
                 [icon("KillsSkull", "skull", "left", (62, 2), 84),
                  node("KillsText", rect("right", (-26, 4), (110, 110), pivot=(1, 0.5)),
                       [text("0", NUMBER, WHITE, "right", outline=0)])])
    # A light card, so that the rival's own colour reads on it whatever it is.
    kill_box = node("KillTransform", rect("center", (-1057, 338), (720, 160)),
                    [image("button", "#FFFFFFF2", sliced=True, border=0.8)],
                    [icon("KillSkull", "skull", "left", (82, 4), 104),
                     node("KilledPlayerNameText", rect("top-left", (160, -18), (530, 50), pivot=(0, 1)),
                          [text("KNOCKED OUT", 40, DARK, "left", outline=0)]),
                     node("KillNick", rect("bottom-left", (160, 22), (530, 80), pivot=(0, 0)),
                          [text("", 68, DARK, "left", outline=0)])])
    sides = node("SidePointers", {"type": "RectTransform", "anchor": "stretch", "sizeDelta": [0, 0],
                                  "anchoredPosition": [0, -200]}, [],
                 [marker("left", i) for i in range(4)] + [marker("right", i) for i in range(4)])
    bottom = node("BottomPointers", {"type": "RectTransform", "anchor": "stretch-bottom", "sizeDelta": [0, 0],
                                     "anchoredPosition": [0, 0]}, [], [marker("bottom", i) for i in range(4)])
    # The message's path is fixed in the lane's own space; the lane sits a little high, clear of
    # the player's name label above the character.
    lane = node("KillLane", {"type": "RectTransform", "anchor": "stretch", "sizeDelta": [0, 0],
                             "anchoredPosition": [0, 60]}, [], [kill_box])
    return screen("GameplayPanel", [table, sides, bottom, clock, kills, lane], "NewGameplayPanel")


def game_panel():
    score = pill("ScorePill", "top-left", (36, -36), (280, 124),
                 [icon("ScoreCoin", "coin", "left", (62, 2), 84),
                  node("ScoreText", rect("right", (-26, 4), (150, 110), pivot=(1, 0.5)),
                       [text("0", NUMBER, GOLD, "right", outline=0)])])
    clock = pill("ClockPill", "top", (0, -36), (240, 124),
                 [label("TimerText", "90", NUMBER, box=(220, 110), pos=(0, 4), outline=0)])
    pause = icon_button("PauseBtn", "pause", "top-right", (-36 - 80, -36 - 80), 160)
    pause["components"][0]["pivot"] = [0.5, 0.5]
    return screen("GamePanel", [score, clock, pause], "GameUIPanel")


# Menu screens ---------------------------------------------------------------------------

def home():
    top = node("TopPanel", {"type": "RectTransform", "anchor": "stretch-top", "anchoredPosition": [0, -MARGIN],
                            "sizeDelta": [-2 * MARGIN, 180]},
               [image("panel", PANEL, sliced=True, border=0.6)],
               [icon("CoinIcon", "coin", "left", (70, 0), 100),
                node("Coins", rect("left", (130, 2), (170, 100), pivot=(0, 0.5)),
                     [text("0", NUMBER, GOLD, "left", outline=0)]),
                icon("LevelStar", "star", "left", (370, 4), 140),
                node("Level", at("left", (370, -4), (120, 80)), [text("1", 50, DARK, outline=0)]),
                node("LevelSlider", at("left", (545, 0), (180, 44)),
                     [{"type": "Slider", "min": 0, "max": 100, "value": 0, "interactable": False}],
                     [stretch("Background", [image("panel", "#0E2A52", sliced=True, border=0.3)]),
                      stretch("Fill", [image("panel", GRASS, sliced=True, border=0.3)])]),
                toggle("MusicButton", "music_on", (760, 0)),
                toggle("VibroButton", "vibration_on", (915, 0))])
    # The name field leaves room at its right for the controls button, under the vibration toggle.
    nick = node("NicknameTextbox", rect("top", (-70, -270), (720, 136)),
                [image("button", WHITE, sliced=True, border=0.9, raycast=True),
                 {"type": "InputField", "characterLimit": 16, "caretColor": DARK}],
                [stretch("Text", [text("", 58, DARK, "left", outline=0)], inset=(44, 14, 120, 0)),
                 stretch("Placeholder", [text("Your name", 58, "#8A97A8", "left", outline=0)], inset=(44, 14, 120, 0)),
                 icon("Pencil", "pencil", "right", (-64, 5), 84)])
    # Beside the field on any width (under the vibration toggle on the reference one).
    controls = node("ControlsButtonBack", at("top", (423, -270 - 68), (150, 150)),
                    [image("circle", SKY)],
                    [node("ControlsButton", at("center", (0, 4), (116, 116)),
                          [image("gear", WHITE, raycast=True), {"type": "Button", "pressOffset": 6}])])
    customize = button("CustomizeButton", "bottom", (0, 320), (580, 170), "SKINS", SKY, icon_sprite="knife_lit")
    play = button("PlayButton", "bottom", (0, 72), (700, 220), "PLAY", ORANGE, caption_size=96)
    return screen("HomeScreenPanel", [top, nick, controls, customize, play], "NewHomeScreenPanel")


def step_button(name, caption, anchor, pos):
    """A round sky button with a one-character caption, a step of a slider beside it; at the
    slider's end it fades to show there is no further step."""
    return node(name, at(anchor, pos, (124, 124)),
                [image("circle", SKY, raycast=True),
                 {"type": "Button", "pressOffset": 6, "disabledColor": "#FFFFFF59"}],
                [node(name + "Label", rect("center", (0, 7), (110, 110)), [text(caption, 78, WHITE, outline=0.1)])])


def control_settings():
    title = label("Title", "CONTROLS", TITLE, "top", (0, -40), (860, 150), color=WHITE, outline=0.1)
    # The joystick's threshold: its name and value, the slider between its two steps, a hint.
    threshold_name = node("ThresholdCaption", rect("top-left", (60, -215), (560, 90), pivot=(0, 1)),
                          [text("Joystick threshold", 52, WHITE, "left", outline=0)])
    threshold_value = node("ThresholdText", rect("top-right", (-60, -215), (240, 90), pivot=(1, 1)),
                           [text("20 px", NUMBER, GOLD, "right", outline=0)])
    # The handle reaches 48 past either end of the bar and stays clear of the steps.
    slider = node("ThresholdSlider", at("top", (0, -385), (460, 120)),
                  [{"type": "Slider", "min": 10, "max": 40, "value": 20, "wholeNumbers": True,
                    "handle": "Handle"}, image(None, "#00000000", raycast=True)],
                  [stretch("Background", [image("panel", "#0E2A52", sliced=True, border=0.3)], inset=(0, 36, 0, 36)),
                   stretch("Fill", [image("panel", SKY, sliced=True, border=0.3)], inset=(0, 36, 0, 36)),
                   node("Handle", at("left", (0, 0), (96, 96)), [image("circle", WHITE)])])
    down = step_button("ThresholdDownButton", "\u2212", "top", (-350, -385))
    up = step_button("ThresholdUpButton", "+", "top", (350, -385))
    hint = node("ThresholdHint", rect("top-left", (60, -470), (780, 60), pivot=(0, 1)),
                [text("How far you drag before you walk", SMALL, CALM, "left", outline=0)])
    # The camera's shake: its name and a switch whose knob and caption the screen moves.
    shake_name = node("CameraShakeCaption", rect("top-left", (60, -600), (560, 90), pivot=(0, 1)),
                      [text("Camera shake", 52, WHITE, "left", outline=0)])
    switch = node("CameraShakeButton", at("top-right", (-60 - 120, -645), (240, 120)),
                  [image("panel", GRASS, sliced=True, border=0.9, raycast=True),
                   {"type": "Button", "pressOffset": 0, "popScale": 1.0}],
                  [node("CameraShakeText", at("center", (-48, 2), (120, 80)), [text("ON", LABEL, WHITE, outline=0)]),
                   node("CameraShakeKnob", at("center", (60, 0), (100, 100)), [image("circle", WHITE)])])
    shake_hint = node("CameraShakeHint", rect("top-left", (60, -690), (560, 60), pivot=(0, 1)),
                      [text("When you lose a knife", SMALL, CALM, "left", outline=0)])
    close = button("CloseButton", "bottom", (0, 50), (640, 180), "CLOSE", ORANGE)
    # Opaque: the home screen's buttons right behind the card do not show through it.
    kids = [title, threshold_name, threshold_value, down, slider, up, hint, shake_name, switch, shake_hint, close]
    card = pill("Card", "bottom", (0, 200), (900, 1040), kids, color=PANEL[:7])
    return screen("ControlSettingsPanel", [card], "ControlSettingsPanel")


def enter_app():
    title = label("Title", "TAMBERLOK", TITLE, "top", (0, -220), (1000, 160), color=GOLD, outline=0.1)
    skins = button("SkinsButton", "bottom", (0, 320), (580, 170), "SKINS", SKY, icon_sprite="knife_lit")
    play = button("PlayButton", "bottom", (0, 72), (700, 220), "PLAY", ORANGE, caption_size=96)
    return screen("EnterAppPanel", [title, skins, play], "EnterAppPanel")


def loading():
    # Above the middle, where the player's character and its name stand once the match begins:
    # the status line, the calm offline notice under it, then the row of knives.
    icons = [icon("Images%d" % i, "knife_unlit", "center", ((i - 2) * 170, 480), 140) for i in range(5)]
    match = label("Match", "Connecting...", LABEL_BIG, "center", (0, 700), (1000, 120))
    note = label("Connection", "No network: your rivals are bots this time", SMALL, "center", (0, 610), (1000, 70),
                 color=CALM, outline=0)
    return screen("LoadingPanel", [match] + icons + [note], "NewLoadingPanel", shade=True)


def skins():
    back = icon_button("GoBackButton", "back", "top-left", (MARGIN + 80, -MARGIN - 80), 160)
    back["components"][0]["pivot"] = [0.5, 0.5]
    coins = pill("CoinsPill", "top-right", (-MARGIN, -MARGIN - 18), (300, 124),
                 [icon("CoinIcon", "coin", "left", (62, 2), 84),
                  node("Coins", rect("right", (-26, 4), (180, 110), pivot=(1, 0.5)),
                       [text("0", NUMBER, GOLD, "right", outline=0)])])
    left = icon_button("ShowLeftButton", "chevron_left", "left", (MARGIN + 90, 120), 180)
    left["components"][0]["pivot"] = [0.5, 0.5]
    right = icon_button("ShowRightButton", "chevron_right", "right", (-MARGIN - 90, 120), 180)
    right["components"][0]["pivot"] = [0.5, 0.5]
    plate = pill("Plate", "bottom", (0, 330), (640, 210),
                 [label("ItemName", "Classic", NUMBER, "top", (0, -16), (600, 90), outline=0),
                  icon("PriceCoin", "coin", "bottom", (-70, 56), 64),
                  node("ItemPrice", at("bottom", (90, 56), (220, 72)), [text("", 56, GOLD, "left", outline=0)]),
                  node("ItemStatus", at("bottom", (0, 56), (560, 72)), [text("", 52, "#A6E38A", outline=0)])])
    # Orange in its own picture, so that disabled it turns a plain grey instead of a tinted orange.
    # Disabled (the selected skin), the button turns green rather than a dead grey.
    buy = button("BuyButton", "bottom", (0, 72), (640, 200), "Buy", WHITE, caption_name="BuyButtonText")
    buy["components"][1]["sprite"] = "button_orange"
    buy["components"][2].update({"disabledSprite": "button", "disabledColor": GRASS})
    return screen("SkinScreenPanel", [back, coins, left, right, plate, buy], "NewSkinScreenPanel")


# Results and the older screens -----------------------------------------------------------

def result(cls, factory, title, color, recap=False):
    # Opaque: the character's name label, right behind the card, does not show through its numbers.
    # The recap's two lines make the lose card taller, downwards: its top stays where the win card's is.
    height = 740 + RECAP_ROOM if recap else 740
    card = pill("Card", "center", (0, 540 - height // 2), (900, height), color=PANEL[:7], children=[
        label("Title", title, TITLE, "top", (0, -40), (860, 150), color=color, outline=0.1),
        icon("CoinIcon", "coin", "top", (-150, -250), 130),
        node("Coins", at("top", (80, -250), (300, 130)), [text("0", 96, GOLD, "left", outline=0)]),
        icon("KillsIcon", "skull", "top", (-150, -420), 110),
        node("Kills", at("top", (80, -420), (300, 110)), [text("0", LABEL_BIG, WHITE, "left", outline=0)]),
        icon("LevelStar", "star", "top", (-250, -600), 150),
        node("Level", at("top", (-250, -606), (130, 90)), [text("1", 54, DARK, outline=0)]),
        node("LevelSlider", at("top", (90, -600), (420, 56)),
             [{"type": "Slider", "min": 0, "max": 100, "value": 0, "interactable": False}],
             [stretch("Background", [image("panel", "#0E2A52", sliced=True, border=0.35)]),
              stretch("Fill", [image("panel", GRASS, sliced=True, border=0.35)])]),
        node("EarnedCaption", at("top", (80, -335), (300, 50)), [text("coins earned", SMALL, CALM, "left", outline=0)]),
    ])
    if recap:
        # Under the fields: who ended the match (the rival's mark before it; the screen centres the
        # two together and shrinks a long name to fit), then the knives and the time, calmer.
        card["children"] += [icon("RecapMark", "mark_circle", "top", (-400, -735), 64),
                             node("RecapText", at("top", (0, -735), (RECAP_WIDTH, 64)),
                                  [text("", LABEL, WHITE, outline=0, rich=True)]),
                             node("RecapDetail", at("top", (0, -800), (RECAP_WIDTH, 56)),
                                  [text("", SMALL + 4, CALM, outline=0)])]
    earn = button("Earn2xButton", "bottom", (-250, 72), (460, 210), "x2", GRASS, icon_sprite="video")
    cont = button("ContinueButton", "bottom", (250, 72), (460, 210), "CONTINUE", ORANGE, caption_size=64)
    return screen(cls, [card, earn, cont], factory, shade=True)


RECAP_ROOM = 120  # the lose card's extra height for the recap
RECAP_WIDTH = 820


def menu_card(cls, factory, title, color, buttons, timer=False):
    kids = [label("Title", title, TITLE, "top", (0, -40), (860, 150), color=color, outline=0.1)]
    if timer:
        kids.append(label("TimerText", "0", 96, "top", (0, -210), (400, 120), outline=0))
    height = 330 + 210 * len(buttons) if timer else 230 + 210 * len(buttons)
    y = -(height - 210 * len(buttons)) - 20
    for name, caption, col, sprite in buttons:
        kids.append(button(name, "top", (0, y), (640, 180), caption, col, icon_sprite=sprite))
        y -= 210
    # Low on the screen, where the thumb is.
    card = pill("Card", "bottom", (0, 200), (900, height + 40), kids)
    return screen(cls, [card], factory, shade=True)


def target():
    # Well above the character's name label.
    line = label("TargetText", "KILL <color=red>0</color> ENEMIES", 96, "center", (0, 480), (1000, 140), rich=True,
                 outline=0.1)
    return screen("TargetPanel", [line], "ObjectivePanel")


def all_screens():
    return [gameplay(), game_panel(), home(), enter_app(), loading(), skins(),
            result("LosePanel", "NewLosePanel", "DEFEAT", RED, recap=True),
            result("WinPanel", "NewWinPanel", "VICTORY!", GOLD),
            menu_card("PausePanel", "PausePanel", "PAUSED", WHITE,
                      [("ContinueBtn", "CONTINUE", ORANGE, "play"), ("RestartBtn", "RESTART", SKY, "restart"),
                       ("HomeBtn", "HOME", SKY, "home")], timer=True),
            menu_card("GameOverPanel", "GameOverPanel", "GAME OVER", RED,
                      [("RestartBtn", "RESTART", ORANGE, "restart"), ("HomeBtn", "HOME", SKY, "home")], timer=True),
            menu_card("WaveCompletePanel", "WaveCompletePanel", "WAVE CLEAR", GOLD,
                      [("NextBtn", "NEXT", ORANGE, "play"), ("HomeBtn", "HOME", SKY, "home")]),
            target(), control_settings()]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "templates", "screens")
    os.makedirs(out, exist_ok=True)
    for factory, root in all_screens():
        with open(os.path.join(out, factory + ".json"), "w", encoding="utf-8") as f:
            json.dump(root, f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
