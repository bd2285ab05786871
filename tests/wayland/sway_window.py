#!/usr/bin/env python3
"""Reads `swaymsg -t get_tree` on stdin and prints, for the view with the given app id,
    title      its title
    content    "X Y WIDTH HEIGHT" of its content without sway's frame, in logical layout units
    frame      the same of the view with sway's frame
and nothing when there is no such view.

    swaymsg -t get_tree | sway_window.py APP-ID title|content|frame"""
import json
import sys


def views(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)


def main():
    app_id, field = sys.argv[1], sys.argv[2]
    for node in views(json.load(sys.stdin)):
        if node.get("app_id") != app_id:
            continue
        rect, content = node["rect"], node["window_rect"]
        if field == "title":
            print(node.get("name") or "")
        elif field == "frame":
            title = node["deco_rect"]["height"]
            print(rect["x"], rect["y"] - title, rect["width"], rect["height"] + title)
        else:
            print(rect["x"] + content["x"], rect["y"] + content["y"],
                  content["width"], content["height"])
        return


main()
