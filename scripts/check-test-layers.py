#!/usr/bin/env python3
"""Keeps the tests in the layers of src/: a folder of tests/ includes only its own layer's folders
and below (of src/, of tests/ and of the tools by the layer tools/CMakeLists.txt names), and of
tests/support only what stands at or below its layer. A support file stands at the highest layer
it includes. The fuzz targets and the tools' tests include what their targets need."""

import pathlib
import re
import sys

LAYERS = ["platform", "core", "net", "data", "faces", "ui", "engine", "world", "interface", "windows", "handlers",
          "app"]
RANK = {layer: rank for rank, layer in enumerate(LAYERS)}
# The support library links the engine (tests/CMakeLists.txt); the test main's pieces go into the
# programs of the layers they bind.
SUPPORT_LIBRARY_LAYER = "engine"
PROGRAM_PIECES = {"TestMain.cpp", "TestWindowMaker.cpp", "TestLoadingScreenHost.cpp"}
# Folders whose tests still run the whole client or the game's real windows, with the higher
# folders they still reach: none may be added, and each goes once its tests stand on fakes.
STILL_ABOVE = {
    "world": {"interface", "windows", "handlers", "app"},
    "interface": {"windows"},
    "windows": {"handlers", "app"},
    "handlers": {"app"},
}
EXEMPT = {"fuzz", "tools"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def includes(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace"))


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    tests = root / "tests"
    # The tools' libraries by the game's library each links (gamedata is src/data).
    tool_layer = {name: "data" if layer == "gamedata" else layer
                  for name, layer in re.findall(r"set\(ORV_TOOL_LAYER_(\w+) (\w+)\)",
                                                (root / "tools/CMakeLists.txt").read_text())}

    support = {p.name: includes(p) for p in (tests / "support").iterdir() if p.suffix in (".h", ".cpp")}
    support_rank = dict.fromkeys(support, 0)

    def rank_of(target):
        folder, _, rest = target.partition("/")
        if not rest:
            return None  # a file of the includer's own folder
        if folder == "support":
            return support_rank.get(rest, 0)
        if folder in RANK:
            return RANK[folder]
        if folder in tool_layer:
            return RANK[tool_layer[folder]]
        return None

    changed = True
    while changed:
        changed = False
        for name, targets in support.items():
            rank = max([support_rank[name]] + [r for r in map(rank_of, targets) if r is not None])
            if rank != support_rank[name]:
                support_rank[name], changed = rank, True

    status = 0
    for name, rank in sorted(support_rank.items()):
        if name.endswith(".cpp") and name not in PROGRAM_PIECES and rank > RANK[SUPPORT_LIBRARY_LAYER]:
            print(f"check-test-layers: tests/support/{name} reaches {LAYERS[rank]}/, above the support library's "
                  f"{SUPPORT_LIBRARY_LAYER}/", file=sys.stderr)
            status = 1

    for folder in sorted(p for p in tests.iterdir() if p.is_dir()):
        layer = folder.name
        if layer in EXEMPT or layer == "support":
            continue
        if layer not in RANK:
            print(f"check-test-layers: tests/{layer}/ mirrors no folder of src/", file=sys.stderr)
            status = 1
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".h", ".cpp", ".inc"):
                continue
            for target in includes(path):
                rank = rank_of(target)
                if rank is None or rank <= RANK[layer]:
                    continue
                reached = target.split("/")[0] if not target.startswith("support/") else LAYERS[rank]
                if reached in STILL_ABOVE.get(layer, ()):
                    continue
                what = f"{target}, at {reached}/" if target.startswith("support/") else target
                print(f"check-test-layers: {path.relative_to(root)} includes {what}, a layer above {layer}/",
                      file=sys.stderr)
                status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
