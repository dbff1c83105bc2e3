#!/usr/bin/env python3
"""Writes scene files from layouts: a layout lists prefab files to place (with a position and optional
renames, a rotation, a scale and field values that replace the prefab's, by component type:
"set": {"Cloud": {"startsOff": true}}) and objects of its own; the scene gets every object with its ids
renumbered so they stay unique.

    python3 tools/compose_scene.py assets/layouts/*.layout.json   (writes assets/scenes/<name>.json)
"""
import json
import pathlib
import sys

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"


def renumber(value, mapping):
    if isinstance(value, dict):
        if set(value) <= {"ref", "component"} and "ref" in value and isinstance(value["ref"], int):
            return {**value, "ref": mapping[value["ref"]]}
        return {k: renumber(v, mapping) for k, v in value.items()}
    if isinstance(value, list):
        return [renumber(v, mapping) for v in value]
    return value


def place(objects, next_id, part):
    mapping = {}
    for o in objects:
        mapping[o["id"]] = next_id
        next_id += 1
    placed = []
    for o in objects:
        copy = renumber(o, mapping)
        copy["id"] = mapping[o["id"]]
        if "parent" in o:
            copy["parent"] = mapping[o["parent"]]
        elif "position" in part:
            transform = copy.setdefault("transform", {})
            transform["position"] = part["position"]
            for key in ("rotation", "scale"):
                if key in part:
                    transform[key] = part[key]
            if "name" in part:
                copy["name"] = part["name"]
        for component in copy.get("components", []):
            component.update(part.get("set", {}).get(component["type"], {}))
        placed.append(copy)
    return placed, next_id


def compose(layout_path):
    layout = json.loads(pathlib.Path(layout_path).read_text())
    objects, next_id = [], 1
    for part in layout["parts"]:
        if "prefab" in part:
            source = json.loads((ASSETS / part["prefab"]).read_text())["objects"]
            placed, next_id = place(source, next_id, part)
        else:
            placed, next_id = place(part["objects"], next_id, {})
        objects += placed
    out = ASSETS / "scenes" / (layout["scene"] + ".json")
    out.write_text(json.dumps({"format": 1, "objects": objects}, indent=1) + "\n")
    print("wrote", out.relative_to(ASSETS.parent))


if __name__ == "__main__":
    for path in sys.argv[1:]:
        compose(path)
