#!/usr/bin/env python3
"""Writes the game's web site: the page, the program and the data in packs.

The data a native build made is split in two: the first-load pack (everything but the
stage and shortcut meshes: screens, cars, sounds, sprites, fonts, the stages' recipes)
and one pack per stage and per shortcut piece (its meshes), fetched by the game when a
level first needs it. Each pack is one gzip file, unpacked by the page itself, so any
static file server serves the site as it is.

usage: pack.py ASSET_DIR PROGRAM_DIR PAGE_TEMPLATE SITE_DIR
"""
import gzip
import hashlib
import json
import os
import shutil
import struct
import sys
from concurrent.futures import ProcessPoolExecutor

MESH_PACK_PREFIXES = ("Stage", "Shortcut_")


def pack_of(relative):
    """The pack a file goes in: a stage's or shortcut piece's meshes (a folder of mesh
    files, Meshes/Stage7/..., or one mesh pack file, Meshes/Stage7.meshpack) go in the
    pack named after it, a theme's music track in "Music_<Theme>" (the level load asks for
    it with its stage); everything else, the menu's track with it, is first-load data (None)."""
    parts = relative.split("/")
    if len(parts) == 3 and parts[0] == "Audio" and parts[1] == "Music" and parts[2].endswith(".wav"):
        track = parts[2][: -len(".wav")]
        return None if track == "Menu" else "Music_" + track
    if len(parts) < 2 or parts[0] != "Meshes" or not parts[1].startswith(MESH_PACK_PREFIXES):
        return None
    if len(parts) >= 3:
        return parts[1]
    if parts[1].endswith(".meshpack"):
        return parts[1][: -len(".meshpack")]
    return None


def write_pack(job):
    name, asset_dir, files, out_dir = job
    digest = hashlib.sha256()
    blobs = []
    for rel in files:
        with open(os.path.join(asset_dir, rel), "rb") as f:
            data = f.read()
        digest.update(rel.encode() + b"\0" + struct.pack("<Q", len(data)))
        digest.update(data)
        blobs.append(data)
    tag = digest.hexdigest()[:12]
    target = os.path.join(out_dir, "%s.%s.pack" % (name, tag))
    if not os.path.exists(target):
        index = json.dumps([[rel, len(b)] for rel, b in zip(files, blobs)], separators=(",", ":")).encode()
        raw = struct.pack("<I", len(index)) + index + b"".join(blobs)
        with open(target + ".tmp", "wb") as f:
            f.write(gzip.compress(raw, compresslevel=9, mtime=0))
        os.replace(target + ".tmp", target)
    return name, os.path.basename(target), os.path.getsize(target), sum(len(b) for b in blobs)


def main():
    asset_dir, program_dir, template, site_dir = sys.argv[1:5]
    files = {}
    for root, _dirs, names in os.walk(asset_dir):
        for n in sorted(names):
            if n.startswith("."):
                continue
            rel = os.path.relpath(os.path.join(root, n), asset_dir).replace(os.sep, "/")
            files.setdefault(pack_of(rel) or "core", []).append(rel)
    data_dir = os.path.join(site_dir, "data")
    os.makedirs(data_dir, exist_ok=True)
    jobs = [(name, asset_dir, sorted(rels), data_dir) for name, rels in sorted(files.items())]
    workers = int(os.environ.get("GAME_JOBS", os.cpu_count() or 2))
    with ProcessPoolExecutor(max_workers=max(1, workers)) as pool:
        results = list(pool.map(write_pack, jobs))
    site = {"core": [], "packs": {}}
    keep = set()
    for name, file, size, raw in results:
        keep.add(file)
        entry = {"file": "data/" + file, "bytes": size, "raw": raw}
        if name == "core":
            site["core"].append(entry)
        else:
            site["packs"][name] = entry
    for old in os.listdir(data_dir):
        if old not in keep:
            os.remove(os.path.join(data_dir, old))

    # The program, named after its contents so a browser never mixes two builds.
    program = {}
    for ext in ("js", "wasm"):
        src = os.path.join(program_dir, "downhill." + ext)
        with open(src, "rb") as f:
            program[ext] = hashlib.sha256(f.read()).hexdigest()[:12]
        shutil.copyfile(src, os.path.join(site_dir, "downhill." + ext))
    site["program"] = {"js": "downhill.js?v=" + program["js"], "wasm": "downhill.wasm?v=" + program["wasm"]}
    with open(template, encoding="utf-8") as f:
        page = f.read()
    page = page.replace("@SITE@", json.dumps(site, separators=(",", ":")))
    with open(os.path.join(site_dir, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    first = sum(e["bytes"] for e in site["core"])
    stages = [e["bytes"] for e in site["packs"].values()]
    print("web: site in %s: first-load data %.1f MB, %d stage packs of %.2f MB on average" %
          (site_dir, first / 1e6, len(stages), (sum(stages) / len(stages) / 1e6) if stages else 0))


if __name__ == "__main__":
    main()
